// The Runtime: one object per process holding what the original kept in the
// run time and in the library's variables.
//
// Contract:
// - A program receives its Runtime by reference; nothing here is global, so
//   a test can run a whole program headless in-process against temporary
//   drives and a key script of its own.
// - Members: the DOS drives, the file table on them, the index engine
//   (names resolved through the same drives), DbStatus, the shared block,
//   the console (screen, back end, key source), the chain environment with
//   its launcher, the library modules' states and the installed error
//   trap. The clock is the key source's Now(): the time of day on a
//   terminal, virtual time in a headless run.
// - Runtime::FromEnvironment() builds the program's runtime: drives from
//   SUITE_DRIVE_X, the block from SUITE_BLOCK, the printer from
//   SUITE_PRINTER (dos/printer.h), the export folder from SUITE_EXPORT
//   (shared/printer/report_export.h), and either headless (SUITE_KEYS
//   set: script keys, the do-nothing back end, snapshots and exit.txt into
//   SUITE_SCREEN_DIR) or the terminal (ncursesw back end and terminal keys).
//   It raises input::KeyScriptError, handover::BlockFileError and
//   screen::TerminalError for what makes a start impossible; the terminal
//   is taken over last, so none of those leaves it changed.
// - The test constructor is headless and in memory: drives from a map, keys
//   from a script text, the virtual clock starting at 10:00:00, no block
//   file, no export folder, no printer (a print is 68 until the test names one, so no test
//   prints on the host's printer by chance), an empty chain environment,
//   and a launcher that refuses every start (53) until the test sets its
//   own, so a test process is never replaced.
// - The terminal is given back by ReleaseTerminal() (the hand-over does it
//   just before the process is replaced) and by the destructor, whatever
//   way the program ends.
// - A Runtime is neither copied nor moved: the file table and the index
//   engine keep references to its drives, the script keys to its screen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/core/module_states.h"
#include "runtime/dos/drives.h"
#include "runtime/dos/files.h"
#include "runtime/dos/printer.h"
#include "runtime/error.h"
#include "runtime/handover/chain.h"
#include "runtime/handover/shared_block.h"
#include "runtime/index/engine.h"
#include "runtime/input/console.h"
#include "runtime/input/key_source.h"
#include "runtime/screen/backend.h"

namespace suite::screen {
class TerminalBackend;
}

namespace suite::core {

struct Runtime;

// What a program installs at start to answer a failed statement (the
// program-wide error trap). The shared library provides the one the
// programs use; see shared/error_trap.h.
class ErrorTrap {
 public:
  virtual ~ErrorTrap() = default;
  // Shows the failure to the user and tells whether the failed statement
  // is to be run again (true) or abandoned (false). `repeats` counts the
  // failures with this same number in a row of the same statement, from 1.
  virtual bool Retry(Runtime& rt, const RuntimeError& error, int repeats) = 0;
};

using DriveMap = std::map<char, std::filesystem::path>;

struct Runtime {
  // Headless, for tests: drives from the map, keys from `key_script` (key
  // script syntax), snapshots into `screen_dir` (none when empty).
  Runtime(const DriveMap& drive_map, std::string_view key_script, std::string screen_dir = {});
  // The program's runtime, from the process environment (see the top).
  static Runtime FromEnvironment();

  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;
  Runtime(Runtime&&) = delete;
  Runtime& operator=(Runtime&&) = delete;

  dos::Drives drives;
  dos::FileTable files{drives};
  index::Engine index;
  std::int16_t db_status = 0;  // DbStatus: status of the last DbCommand
  handover::SharedBlock block;
  input::Console console;
  // The library modules' own variables (the archive library's, the
  // selection list's, the frame's ...), each declared by its module.
  ModuleStates modules;
  std::unique_ptr<ErrorTrap> trap;  // installed by ProgramStart
  // Where the next program is found and how it is started; tests fill it.
  handover::ChainEnvironment chain;
  // What the frame puts behind the printer channel, file 6; tests set it.
  dos::PrinterPort printer;
  // The host folder the reports' CSV copies go to ("" for none) and the
  // host calls that write them; tests set both.
  std::string export_folder;
  dos::HostFiles* export_files = &dos::RealHostFiles();

  // True when keys come from a script and the screen is kept in memory.
  bool Headless() const { return headless_; }
  // SUITE_SCREEN_DIR of a headless run ("" when none).
  const std::string& ScreenDir() const { return screen_dir_; }

  // Seconds since midnight by the key source's clock.
  double Now() { return console.keys->Now(); }

  // Replaces the key source (a test's own clock or keys).
  void UseKeys(std::unique_ptr<input::KeySource> keys);

  // The launcher that replaces the process; the real one unless a test set
  // its own. The runtime keeps no ownership of a launcher set here.
  handover::Launcher& Launcher() { return *launcher_; }
  void SetLauncher(handover::Launcher& launcher) { launcher_ = &launcher; }

  // Gives the terminal back (nothing in a headless run, or when given back
  // already); the screen is no longer shown afterwards.
  void ReleaseTerminal();
  // Takes the terminal over again after ReleaseTerminal (a start that
  // failed after all) and shows the whole screen at the next refresh.
  void ReclaimTerminal();

 private:
  struct Setup;
  explicit Runtime(Setup setup);
  void StartTerminal();

  bool headless_ = true;
  std::string screen_dir_;
  std::unique_ptr<screen::Backend> backend_;
  screen::TerminalBackend* terminal_ = nullptr;  // backend_ when it is the terminal
  std::unique_ptr<input::KeySource> keys_;
  std::unique_ptr<handover::Launcher> own_launcher_;
  handover::Launcher* launcher_ = nullptr;
};

// Runs one index engine command; sets rt.db_status and returns it. The
// texts are built by runtime/index/command_text.h.
std::int16_t DbCommand(Runtime& rt, std::string_view text, float& number);
// The same for a command whose number is not wanted.
std::int16_t DbCommand(Runtime& rt, std::string_view text);

}  // namespace suite::core
