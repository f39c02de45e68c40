// Starting the next program of the suite, and picking up the block at start.
//
// A program hands over by writing its SharedBlock to the block file and
// replacing itself with the next program, which reads the block back: the
// process stays the same, only the program changes, as the original run
// time did it.
//
// StartProgram(name, ...), in this order:
//   1. `name` must be a plain program name, ASCII letters and digits only
//      ("RIRORUZ"); anything else (a path, "..", a blank, an empty name) is
//      RuntimeError 64, so no value from a block or a parameter can make it
//      run another file.
//   2. Unless SUITE_NO_CHAIN is set: the successor is the lower-cased name
//      in the directory of the running executable; if it is not there, not
//      a regular file or not executable, that is RuntimeError 53 and
//      nothing has been written or replaced.
//   3. The block is written (atomically) to SUITE_BLOCK. Without SUITE_BLOCK
//      a fresh private file "suite-block-<pid>-XXXXXX" is made in $TMPDIR
//      (else /tmp), and its path goes on to the successor in SUITE_BLOCK.
//   4. With SUITE_NO_CHAIN set (to anything): "CHAIN NAME" (upper case) and
//      a newline go to `out`, and the result tells the caller to exit with
//      status 0. The successor need not exist then.
//   5. Otherwise the launcher replaces the process with the successor, the
//      environment kept (SUITE_BLOCK added when it was made in step 3). If
//      that fails, RuntimeError 53; the running program goes on.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/handover/shared_block.h"

namespace suite::handover {

// What the process environment says about the hand-over. Tests build one by
// hand; programs take FromProcess().
struct ChainEnvironment {
  std::filesystem::path program_dir;                // directory of the running executable
  std::optional<std::filesystem::path> block_path;  // SUITE_BLOCK, when set and not empty
  bool no_chain = false;                            // SUITE_NO_CHAIN is set
  std::filesystem::path temp_dir = "/tmp";          // $TMPDIR when set, for a fresh block
  std::vector<std::string> variables;               // "NAME=value", handed to the successor

  // Reads /proc/self/exe, SUITE_BLOCK, SUITE_NO_CHAIN, TMPDIR and the
  // environment.
  // program_dir stays empty if the executable's path cannot be read, and
  // then every real start fails with 53.
  static ChainEnvironment FromProcess();
};

// What would replace the running process.
struct LaunchRequest {
  std::filesystem::path program;       // absolute path of the successor
  std::vector<std::string> arguments;  // argv; [0] is the lower-cased name
  std::vector<std::string> variables;  // the environment, "NAME=value"
};

// The step that replaces the process, swappable so that tests can see what
// would be started without losing the test process.
class Launcher {
 public:
  virtual ~Launcher() = default;
  // Replaces the running process. Returns only if that failed (with the
  // host's errno) or, in a test launcher, 0 for "would have started".
  virtual int Replace(const LaunchRequest& request) = 0;
};

// The real one: execve, after flushing standard output.
class ExecLauncher final : public Launcher {
 public:
  int Replace(const LaunchRequest& request) override;
};

enum class ChainResult {
  kExitNow,  // SUITE_NO_CHAIN: block written, the caller exits with status 0
  kStarted,  // the launcher started the successor (seen only with a test launcher)
};

// True for a name StartProgram accepts: one or more ASCII letters or digits.
bool IsPlainProgramName(std::string_view name);

// Hands over to the program `name` (see the steps at the top).
ChainResult StartProgram(std::string_view name, const SharedBlock& block,
                         const ChainEnvironment& env, Launcher& launcher, std::ostream& out);

// The block at program start: the file SUITE_BLOCK names. No SUITE_BLOCK,
// or a SUITE_BLOCK naming a file that does not exist yet (the menu starting
// a fresh session), gives an empty block; an unreadable or bad file is a
// BlockFileError.
SharedBlock LoadBlock(const ChainEnvironment& env);
SharedBlock LoadBlockFromEnvironment();

}  // namespace suite::handover
