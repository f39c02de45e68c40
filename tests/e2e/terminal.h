// A real terminal for the end-to-end tests: a private tmux server runs a
// command in an 80x25 window; the test types keys and reads the window back.
#pragma once

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "common/host_files.h"

namespace suite {

// Runs a shell command and gives its standard output.
inline std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  std::array<char, 4096> buffer{};
  size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  pclose(pipe);
  return out;
}

inline std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

using testkit::ReadFile;

class Terminal {
 public:
  Terminal() : socket_("suite-e2e-" + std::to_string(getpid())) {}
  ~Terminal() { Output(Tmux("kill-server") + " 2>/dev/null"); }

  bool Start(const std::string& command) {
    return std::system((Tmux("new-session -d -s e2e -x 80 -y 25 " + Quoted(command))).c_str()) == 0;
  }
  void Keys(const std::string& keys) { std::system(Tmux("send-keys -t e2e " + keys).c_str()); }
  std::string Screen() { return Output(Tmux("capture-pane -p -t e2e")); }
  // The window at a new size, as a user dragging its corner makes it.
  bool Resize(int columns, int rows) {
    return std::system(Tmux("resize-window -t e2e -x " + std::to_string(columns) + " -y " +
                            std::to_string(rows))
                           .c_str()) == 0;
  }

  // Waits for `text` on the screen; the limit only keeps a broken run
  // from hanging.
  bool WaitFor(const std::string& text, bool present = true) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < limit) {
      if ((Screen().find(text) != std::string::npos) == present) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  bool WaitForFile(const std::filesystem::path& path) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < limit) {
      if (std::filesystem::exists(path) && !ReadFile(path).empty()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

 private:
  // A private server, whatever tmux the test itself may run in.
  std::string Tmux(const std::string& args) const {
    return "env -u TMUX tmux -L " + socket_ + " " + args;
  }
  std::string socket_;
};

}  // namespace suite
