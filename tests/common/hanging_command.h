// A print command that hangs, for the tests of the printer's wait: the shell
// and a child of its own never end until they are killed, and they write
// their process numbers to a file first, so a test can see that none of
// them outlives the wait.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace suite::testkit {

// The shell text of a command that, the first time it runs, writes its
// shell's and a sleeping child's numbers to `pids` and then waits for the
// child for ever. With `deaf` the shell and the child ignore SIGTERM, so
// only SIGKILL ends them. When `print` is given, every later run (once
// `pids` is there) copies its standard input to `print` and ends.
inline std::string HangingCommand(const std::filesystem::path& pids, bool deaf,
                                  const std::filesystem::path& print = {}) {
  std::string text = deaf ? "trap '' TERM; " : "";
  if (!print.empty())
    text += "if [ -e '" + pids.string() + "' ]; then exec cat > '" + print.string() + "'; fi; ";
  text += "echo $$ > '" + pids.string() + ".new'; sleep 1000 & echo $! >> '" + pids.string() +
          ".new'; mv '" + pids.string() + ".new' '" + pids.string() + "'; wait";
  return text;
}

// The numbers the command wrote: empty until both are there.
inline std::vector<pid_t> HangingPids(const std::filesystem::path& pids) {
  std::ifstream in(pids);
  std::vector<pid_t> numbers;
  for (pid_t pid = 0; in >> pid;) numbers.push_back(pid);
  if (numbers.size() != 2) numbers.clear();
  return numbers;
}

// No such process, or only a zombie that waits for a parent other than
// the test.
inline bool ProcessGone(pid_t pid) {
  if (::kill(pid, 0) != 0) return errno == ESRCH;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  const std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t paren = all.rfind(')');
  return paren != std::string::npos && paren + 2 < all.size() && all[paren + 2] == 'Z';
}

// A killed process takes a moment to be gone: true once it is, false if it
// is still there after some seconds.
inline bool EventuallyGone(pid_t pid) {
  for (int i = 0; i < 500; ++i) {
    if (ProcessGone(pid)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

}  // namespace suite::testkit
