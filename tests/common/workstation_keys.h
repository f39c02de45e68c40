// The keys of one workstation in a test of several at once: key scripts
// typed one after another, as a user types who waits for the error box to
// go away.
//  - While the error box is up, nothing is typed: a box that waits out a
//    lock ("Accesso Impedito ... Attendere") closes by itself and the
//    statement is tried again. The first time the box is seen, the screen
//    is written to `first_box_screen` (when given) and a byte goes down
//    `box_fd` (when given), so that the test knows the workstation waits.
//  - Between one script and the next nothing is typed until a byte comes
//    on `gate_fd`.
// Every poll that finds no key moves the clock on by 0.05 s, as a key
// script's does. Once the last script is used up, the 10 000th poll in a row
// that finds nothing raises KeyScriptExhausted, and so does a box or a gate
// that stays for a minute, so that no test hangs.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "runtime/input/key_source.h"
#include "runtime/input/script_keys.h"
#include "runtime/screen/screen.h"
#include "shared/error_trap.h"

namespace suite::testkit {

class WorkstationKeys : public input::KeySource {
 public:
  struct Options {
    int gate_fd = -1;
    int box_fd = -1;
    std::string first_box_screen;
  };

  WorkstationKeys(const screen::Screen& screen, std::vector<std::string> scripts, Options options)
      : screen_(screen), scripts_(std::move(scripts)), options_(std::move(options)) {
    NextScript();
  }

  std::string Poll() override {
    if (BoxShown()) {
      if (!box_told_) {
        box_told_ = true;
        if (!options_.first_box_screen.empty())
          screen::WriteScreenFile(screen_, options_.first_box_screen);
        if (options_.box_fd >= 0 && write(options_.box_fd, "b", 1) != 1)
          throw std::runtime_error("box pipe");
      }
      return Waiting();
    }
    while (script_->KeysLeft() == 0) {
      if (next_ == scripts_.size()) return Exhausted();
      if (!GateOpen()) return Waiting();
      NextScript();
    }
    since_ = Clock::now();
    vain_in_a_row_ = 0;
    return script_->Poll();
  }

  double Now() override {
    return start_ + input::ScriptKeys::kPollStep * static_cast<double>(vain_);
  }

  void Idle() override { std::this_thread::sleep_for(std::chrono::microseconds(200)); }

  std::string Wait() override {
    for (;;) {
      std::string key = Poll();
      if (!key.empty()) return key;
      Idle();
    }
  }

 private:
  using Clock = std::chrono::steady_clock;

  bool BoxShown() const {
    return screen_.RowText(shared::kBoxTop + 3).find(shared::kBoxPrompt) != std::string::npos;
  }

  bool GateOpen() const {
    if (options_.gate_fd < 0) return true;
    pollfd ready{options_.gate_fd, POLLIN, 0};
    if (::poll(&ready, 1, 0) != 1) return false;
    char byte = 0;
    return read(options_.gate_fd, &byte, 1) == 1;
  }

  void NextScript() {
    script_ = std::make_unique<input::ScriptKeys>(scripts_[next_++], screen_, "", start_);
  }

  std::string Waiting() {
    ++vain_;
    if (Clock::now() - since_ > std::chrono::minutes(1)) throw input::KeyScriptExhausted();
    return {};
  }

  std::string Exhausted() {
    ++vain_;
    if (++vain_in_a_row_ >= input::ScriptKeys::kMaxEmptyPolls) throw input::KeyScriptExhausted();
    return {};
  }

  const screen::Screen& screen_;
  std::vector<std::string> scripts_;
  Options options_;
  std::unique_ptr<input::ScriptKeys> script_;
  std::size_t next_ = 0;
  bool box_told_ = false;
  double start_ = 36000.0;  // 10 o'clock
  long long vain_ = 0;
  int vain_in_a_row_ = 0;
  Clock::time_point since_ = Clock::now();
};

}  // namespace suite::testkit
