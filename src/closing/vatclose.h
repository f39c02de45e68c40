// VATCLOSE, the annual VAT closing: the year's totals that the annex
// update left in the progressive files and the summary record, printed as
// the annual VAT summary (closing_report.h), and on a final closing the
// pro-rata value recomputed from the journal and stored (pro_rata.h).
//
// The run, in the frame of shared/frame.h (ProgramName "VATCLOSE"); the
// texts and their places are those of screen.h:
//  1. TABIVA opened on file and channel 2; the title bar; the reminder,
//     "Assicuratevi di aver eseguito l'Aggiornamento Davuzare".
//  2. The journal, the VAT lines, PROGA, PROGV, PROGC, the summary (record
//     1 read) and the settings (record 14, ProRataSetting, read) opened
//     (vatclose_archives.h).
//  3. ProRataSetting not 0: the question "chiusura (D)efinitiva o
//     (P)rovvisoria ?", keys polled and upper-cased until one is "D", "P"
//     or Esc (any other says on the status row which keys the question
//     takes). Esc goes back to the menu with nothing written or printed.
//     Then the reading notice, "Lettura dati in corso, Attendere...".
//     ProRataSetting 0 asks nothing: the closing is provisional and the
//     settings file is not written.
//  4. The run's hold on the VAT codes (ledger/table_hold.h), so that the
//     company tables program cannot save them between the pass and the
//     summary: while it holds them the closing waits here, and Esc in the
//     box goes back to the menu with nothing done.
//  5. "D" is the final closing: the pro-rata pass and record 14. After the
//     pass, what record 14 held and what it holds now: "Pro-rata: 80 -> 75"
//     (the same value twice when it was kept).
//  6. The device prompt, "Seleziona Dispositivo di Stampa...Premi Enter",
//     keys polled until Enter.
//  7. The printer channel (print_route.h); the codes and their totals read,
//     and the hold on the codes let go; the summary on the channel, the
//     print finish.
//  8. ProgramExit to the program table's successor, RIRORUZ, which closes
//     every file and index.
// Nothing can be cancelled once the hold is taken.
#pragma once

#include "closing/closing_report.h"
#include "ledger/totals.h"
#include "runtime/core/runtime.h"
#include "runtime/handover/shared_block.h"

namespace suite::closing {

// The page length of CurrentPrinter; a CurrentPrinter outside 0..8 has
// none: 9, raised.
int PageLengthOf(const handover::SharedBlock& block);

// The report's settings from the shared block and the summary record,
// with `page_length`.
ReportSetup SetupFrom(const handover::SharedBlock& block, const ledger::AnnexSummary& summary,
                      int page_length);

// The same with the page length of CurrentPrinter, under the trap: 9 for
// the box, and 0 on Esc.
ReportSetup SetupFrom(core::Runtime& rt, const ledger::AnnexSummary& summary);

// The whole program body; ends through ProgramExit.
void RunVatClose(core::Runtime& rt);

// The executable's main: RunProgram of shared/program_main.h (VATCLOSE
// takes no arguments).
int Main(int argc, char** argv);

}  // namespace suite::closing
