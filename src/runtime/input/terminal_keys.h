// Keys from the terminal, for interactive runs.
//
// Reads the raw bytes of standard input (put in raw mode by
// screen::TerminalBackend) and turns them into key codes with DecodeKey
// (key_decoder.h). An Esc that may start a sequence is held back for at
// most kEscapeWaitMs; if nothing follows it is the Esc key. A character the
// code page cannot show is dropped with the back end's beep.
//
// The back end follows the terminal's size while keys are awaited
// (screen::Backend::FollowTerminal): before each poll, and when a resize
// interrupts a wait. A resize is never a key.
//
// When the terminal goes away (end of input) Poll/Wait raise
// TerminalClosed, as nothing more can be typed.
#pragma once

#include <stdexcept>
#include <string>

#include "runtime/input/key_source.h"
#include "runtime/screen/backend.h"

namespace suite::input {

class TerminalClosed : public std::runtime_error {
 public:
  TerminalClosed() : std::runtime_error("the terminal was closed") {}
};

class TerminalKeys : public KeySource {
 public:
  static constexpr int kEscapeWaitMs = 50;
  static constexpr int kIdleMs = 10;

  explicit TerminalKeys(screen::Backend& beeper, int fd = 0);

  std::string Poll() override;
  double Now() override;
  // Waits up to kIdleMs, returning early when input arrives.
  void Idle() override;
  // Blocks until a key arrives.
  std::string Wait() override;

 private:
  // Reads whatever is waiting, first waiting up to timeout_ms (-1: no limit)
  // for it; true when bytes were read.
  bool Read(int timeout_ms);

  screen::Backend& beeper_;
  int fd_;
  std::string pending_;  // bytes read but not decoded yet
};

}  // namespace suite::input
