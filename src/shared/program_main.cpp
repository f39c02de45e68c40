/*
 * Runs a program in its frame and turns every outcome into an exit status and a message.
 * RunProgramIn keeps output and error text in strings while the terminal is in use and prints them
 * after releasing it. RunProgram adds the building of the Runtime, where a failure ends with
 * status 2.
 */
#include "shared/program_main.h"

#include <iostream>
#include <string>

#include "runtime/basic/cp437.h"
#include "runtime/handover/block_file.h"
#include "runtime/input/script_keys.h"
#include "runtime/input/terminal_keys.h"
#include "runtime/screen/terminal_backend.h"
#include "shared/block_check.h"
#include "shared/frame.h"

namespace suite::shared {
namespace {

std::string LowerName(Program program) {
  std::string name(ProgramName(program));
  for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return name;
}

// A screen file that cannot be written is only reported; the exit status stays as it was.
void WriteExitScreen(const core::Runtime& rt) {
  if (!rt.Headless() || rt.ScreenDir().empty()) return;
  try {
    screen::WriteScreenFile(rt.console.screen, rt.ScreenDir() + "/exit.txt");
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
  }
}

}  // namespace

namespace {

// A block the program cannot work on ends it before anything is opened.
void CheckBlockAtStart(const core::Runtime& rt, Program program) {
  // The block file is checked before the block's contents, so a fault in the file is the one
  // reported.
  if (const std::string fault = BlockFileFault(rt.chain, program); !fault.empty())
    throw StartFailure(fault);
  if (const std::string fault = SharedBlockFault(rt.block, program); !fault.empty())
    throw StartFailure(fault);
}

}  // namespace

int RunProgramIn(core::Runtime& rt, Program program,
                 const std::function<void(core::Runtime&)>& body) {
  int status = 0;
  std::string out;
  std::string err;
  try {
    CheckBlockAtStart(rt, program);
    const ProgramEnded ended = RunFrame(rt, program, body);
    status = ended.status;
    out = ended.output;
  } catch (const input::KeyScriptExhausted&) {
    // This path returns early, past the common ending below, so it releases the terminal itself
    // and leaves the screen file to FinishExhausted.
    rt.ReleaseTerminal();
    return input::FinishExhausted(rt.console.screen, rt.ScreenDir());
  } catch (const StartFailure& e) {
    status = 2;
    err = e.what();
  } catch (const RuntimeError& e) {
    status = 1;
    // The table's text is code page 437 and is converted for standard error; what() follows in
    // brackets.
    err = basic::Cp437ToUtf8(ErrorMessage(program, e.number(), e.index_text())) + " (" + e.what() +
          ")";
  } catch (const input::TerminalClosed&) {
    status = 1;
    err = "il terminale è stato chiuso";
  } catch (const std::exception& e) {
    status = 1;
    err = e.what();
  }
  WriteExitScreen(rt);
  rt.ReleaseTerminal();
  std::cout << out << std::flush;
  if (!err.empty()) std::cerr << LowerName(program) << ": " << err << '\n';
  return status;
}

int RunProgram(Program program, const std::function<void(core::Runtime&)>& body) {
  const std::string name = LowerName(program);
  try {
    core::Runtime rt = core::Runtime::FromEnvironment();
    return RunProgramIn(rt, program, body);
  } catch (const input::KeyScriptError& e) {
    std::cerr << name << ": " << e.what() << '\n';
  } catch (const handover::BlockFileError& e) {
    std::cerr << name << ": " << e.what() << '\n';
  } catch (const screen::TerminalError& e) {
    std::cerr << name << ": " << e.what() << '\n';
  } catch (const std::exception& e) {
    std::cerr << name << ": " << e.what() << '\n';
  }
  // Reached only through one of the handlers above.
  return 2;
}

}  // namespace suite::shared
