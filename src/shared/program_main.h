// The main of every executable: RunProgram builds the Runtime from the
// environment and runs the program in its frame.
//
//   int main() { return suite::shared::RunProgram(Program::kVatClose, RunVatClose); }
//
// Exit statuses and what goes where:
//   0  the program handed over under SUITE_NO_CHAIN ("CHAIN NAME" on
//      standard output) or ended normally;
//   1  the next program could not be started and the user gave up, or a
//      failure reached the top outside every Attempt (its message on
//      standard error), or the terminal went away;
//   2  the program cannot start: a key script that does not parse, a bad
//      block file, a terminal that cannot be used, a StartFailure of the
//      program's own (bad configuration), a block file SUITE_BLOCK names
//      that is not there or a shared block the program cannot work on
//      (block_check.h, checked before the frame starts); the message on
//      standard error;
//   3  the key script ran out while the program wanted a key: exit.txt is
//      written and "key script exhausted" goes to standard error.
// A headless run with SUITE_SCREEN_DIR writes the screen as exit.txt there
// at its end, whichever way it ends. The terminal is given back on every
// path before anything is printed.
#pragma once

#include <functional>
#include <stdexcept>

#include "runtime/core/runtime.h"
#include "shared/error_messages.h"

namespace suite::shared {

// The program cannot run as set up; what() is the message for the user
// (UTF-8). RunProgram prints it and ends with status 2.
class StartFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The body is the program's own work, between ProgramStart and
// ProgramExit (frame.h, RunFrame).
int RunProgram(Program program, const std::function<void(core::Runtime&)>& body);

// What RunProgram does once the runtime exists; for tests that run a
// program in-process as its main would.
int RunProgramIn(core::Runtime& rt, Program program,
                 const std::function<void(core::Runtime&)>& body);

}  // namespace suite::shared
