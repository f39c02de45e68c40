// VATCLOSE, the annual VAT closing: the year's totals that the annex
// update left in the progressive files and the summary record, printed as
// the annual VAT summary (closing_report.h), and on a final closing the
// pro-rata value recomputed from the journal and stored (pro_rata.h).
//
// The run, in the frame of shared/frame.h (ProgramName "VATCLOSE"):
//  1. TABIVA opened on file and channel 2; the title bar; at row 8, column
//     13, in PromptColour, "Assicuratevi di aver eseguito l'Aggiornamento
//     Davuzare".
//  2. The journal, the VAT lines, PROGA, PROGV, PROGC, the summary (record
//     1 read) and the settings (record 14, ProRataSetting, read) opened
//     (vatclose_archives.h).
//  3. ProRataSetting not 0: at row 10, column 20 "chiusura (D)efinitiva o
//     (P)rovvisoria ?", keys polled and upper-cased until one is "D" or
//     "P"; at row 20, column 20, in PromptColour, "Lettura dati in corso,
//     Attendere...    ". "D" is the final closing: the pro-rata pass and
//     record 14. ProRataSetting 0 asks nothing: the closing is provisional
//     and the settings file is not written. After the pass, at row 21,
//     column 20, what record 14 held and what it holds now: "Pro-rata: 80
//     -> 75" (the same value twice when it was kept).
//  4. At row 23, column 17 "Seleziona Dispositivo di Stampa...Premi
//     Enter", keys polled until Enter.
//  5. The printer channel (print_route.h), the summary on it, the print
//     finish.
//  6. ProgramExit to RIRORUZ, which closes every file and index.
// Nothing can be cancelled once the closing type is chosen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "closing/closing_report.h"
#include "ledger/totals.h"
#include "runtime/core/runtime.h"

namespace suite::closing {

inline constexpr std::string_view kReminderText =
    "Assicuratevi di aver eseguito l'Aggiornamento Davuzare";
inline constexpr int kReminderRow = 8, kReminderColumn = 13;
inline constexpr std::string_view kQuestionText = "chiusura (D)efinitiva o (P)rovvisoria ?";
inline constexpr int kQuestionRow = 10, kQuestionColumn = 20;
inline constexpr std::string_view kReadingText = "Lettura dati in corso, Attendere...    ";
inline constexpr int kReadingRow = 20, kReadingColumn = 20;
inline constexpr int kProRataRow = 21, kProRataColumn = 20;
inline constexpr std::string_view kDeviceText = "Seleziona Dispositivo di Stampa...Premi Enter";
inline constexpr int kDeviceRow = 23, kDeviceColumn = 17;
inline constexpr std::string_view kSuccessor = "RIRORUZ";

// "Pro-rata: " + the setting before + " -> " + the setting after.
std::string ProRataChangeText(std::int16_t before, std::int16_t after);

// The report's settings from the shared block and the summary record. A
// CurrentPrinter outside 0..8 has no page length: 9 for the box, and 0 on
// Esc.
ReportSetup SetupFrom(core::Runtime& rt, const ledger::AnnexSummary& summary);

// The whole program body; ends through ProgramExit.
void RunVatClose(core::Runtime& rt);

// The executable's main: RunProgram of shared/program_main.h.
int VatCloseMain();

}  // namespace suite::closing
