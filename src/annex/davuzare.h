// DAVUZARE, the annex data update: from the journal entries of a date range
// to the year's VAT progressives, the customers' and suppliers' annex
// totals and the summary record.
//
// Life of a run:
//  1. ProgramStart (shared/frame.h), ProgramName "DAVUZARE".
//  2. The archives opened (davuzare_archives.h).
//  3. The title bar; HelpContext 94, HelpStep 1.
//  4. The dialogue (dialogue.h); "N" to the update question leaves here.
//  5. The run's hold on the VAT codes (ledger/table_hold.h), before the
//     codes are counted, so that the company tables program cannot save
//     them under the pass; AnnexInitialisation (initialisation.h), which
//     takes the run's hold on the annex data (annex_hold.h), then
//     AnnexUpdate (update_pass.h), which writes its totals by the codes'
//     record numbers; then the hold on the codes is let go. A hold given
//     up leaves for the menu with nothing changed.
//  6. ProgramExit to its successor (RIRORUZ, from the program table), with
//     no closing message.
// RunDavuzare is the body RunFrame runs between 1 and ProgramExit: a test
// runs the whole program in-process with shared::RunFrame(rt,
// Program::kDavuzare, RunDavuzare).
#pragma once

#include "runtime/core/runtime.h"

namespace suite::annex {

void RunDavuzare(core::Runtime& rt);

// The executable's main: RunProgram of shared/program_main.h. The program
// takes no arguments.
int Main(int argc, char** argv);

}  // namespace suite::annex
