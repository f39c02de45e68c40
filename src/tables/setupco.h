// SETUPCO, the company tables program.
//
// The run, in the frame of shared/frame.h (ProgramName "SETUPCO", its nine
// HeaderTexts read at start):
//  1. The screen cleared and the title "     T A B E L L E     A Z I E N D A L I"
//     drawn in TitleColour; help context 39, step 1.
//  2. TableChoice is the numeric value of NextProgramParam. A whole number
//     from 1 to 10 runs that table (company_tables.h); anything else (text
//     that is no number, 0, 11, 2.5) runs nothing.
//  3. File 1 closed; ProgramExit to RIRORUZ ("K\0", every file closed).
#pragma once

#include <string_view>

#include "runtime/core/runtime.h"
#include "runtime/dos/host_files.h"

namespace suite::tables {

inline constexpr int kTitleHelpContext = 39;

// TableChoice from NextProgramParam; 0 when it names no table.
int TableChoiceOf(std::string_view next_program_param);

// The whole program body; ends through ProgramExit. The text-file tables
// are written through `host` (the real host calls in the first form).
void RunSetupCo(core::Runtime& rt);
void RunSetupCoOnHost(core::Runtime& rt, dos::HostFiles& host);

// The executable's main: RunProgram of shared/program_main.h (SETUPCO
// takes no arguments).
int Main(int argc, char** argv);

}  // namespace suite::tables
