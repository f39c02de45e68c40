// VATCOMM: the annual VAT communication of one company for the working
// year, computed from the journal and appended to the communication
// archive, then handed to the form program.
//
// The run, in the frame of shared/frame.h (its texts and keys: screen.h;
// the files it opens: vatcomm_archives.h):
//  1. Title bar " GENERAZIONE MODELLO COMUNICAZIONE ANNUALE DATI IVA"; at
//     row 22, column 10, "Confermi (S/N) ". Keys are read and upper-cased
//     until one is "S" or "N"; "N" abandons: ProgramExit to RIRORUZ.
//  2. TABIVA opened on file and channel 2 ("T\2" sent, its count unused)
//     and held for the computation (ledger/table_hold.h): while the company
//     tables program holds it, the run waits here, and Esc in the box
//     abandons it; the settings read (ledger/communication_settings.h); at row 10, column 20 the
//     waiting text "Lettura dati in corso, Attendere...    " in
//     PromptColour, then NormalColour again.
//  3. The scans (ledger/communication_scan.h), then the flat rate (RegimeCode
//     3) and the pro-rata rule (ledger/communication_rules.h); the hold on TABIVA goes with its close.
//     TABIVA, or a journal or VAT-line file, whose index the user gave up
//     on in the error box abandons the run: nothing is appended, RIRORUZ is
//     started, as a run answered "N" ends.
//  4. The record appended (append.h). Appended: NextProgramParam =
//     "VATCOMM.DBG\!NR" + the record number as text, and ZIDUZO is started.
//     Not appended (the write abandoned in the error box): RIRORUZ.
// ZIDUZO missing is the frame's: "Programma non Disponibile" (53), Enter
// tries again, Esc ends the program; the record stays appended.
#pragma once

#include "ledger/communication_rules.h"
#include "ledger/communication_scan.h"
#include "ledger/communication_settings.h"
#include "runtime/core/runtime.h"

namespace suite::communication {

using ledger::CommunicationTotals;
using ledger::ScanCounts;
using ledger::VatCommSettings;

// What one computation found.
struct Computation {
  VatCommSettings settings;
  CommunicationTotals totals;  // after the flat-rate and pro-rata rules
  ScanCounts counts;           // summed over the scans
  // A step the totals need was given up in the error box: they are
  // incomplete and nothing is to be stored.
  bool abandoned = false;
};

// Steps 2 and 3 on the runtime's data drive (no screen output but the
// waiting text); the files it opened are closed again.
Computation ComputeCommunication(core::Runtime& rt);

// The whole program body, steps 1 to 4; ends through ProgramExit.
void RunVatComm(core::Runtime& rt);

// The executable's main: RunVatComm in the frame (shared/program_main.h).
int Main(int argc, char** argv);

}  // namespace suite::communication
