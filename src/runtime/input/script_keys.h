// Keys from a key script, for headless runs (SUITE_KEYS).
//
// The script is a UTF-8 text file, parsed whole when it is opened:
//  - line ends are ignored; a line whose first character is "#" is a
//    comment;
//  - every other character is typed as one key, converted to code page 437
//    (a character the code page lacks is an error);
//  - a name in angle brackets is one key (keys.h gives the codes):
//      <Enter> <Esc> <Tab> <Backspace> <Up> <Down> <Left> <Right> <Home>
//      <End> <PgUp> <PgDn> <Ins> <Del> <F1>..<F10> <Ctrl+A>..<Ctrl+Z>
//      <Ctrl+Left> <Ctrl+Right> <Ctrl+PgUp> <Ctrl+PgDn>
//    <Lt> types "<". Names are matched without regard to case;
//  - <Snap NAME> types nothing: when the program reaches it (at its next
//    poll) the screen as it stands is written to SCREEN_DIR/NAME.txt
//    (nothing is written when no screen folder is given). NAME is letters,
//    digits, "-", "_" and ".", not starting with "." so that a script can
//    only write inside the screen folder.
// An unknown name, an unclosed "<", a bad snapshot name or an unmappable
// character is a KeyScriptError naming the line, raised before the program
// reads a single key.
//
// A script may hold at most kMaxScriptBytes; a larger one (or /dev/zero,
// or a pipe that never ends) is a KeyScriptError before anything is read
// past the limit. Parsed, a script costs two bytes per key or snapshot, so
// a large script takes at most about twice its size in memory.
//
// Time is virtual: Now() starts at the given time of day and each poll that
// finds no key moves it on by 0.05 s (it does not wrap at midnight, so a
// waiting loop never sees time run backwards). Once the keys are used up,
// Wait() and the 10 000th poll in a row that finds no key raise
// KeyScriptExhausted; FinishExhausted is the program's last step then.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/input/key_source.h"
#include "runtime/screen/screen.h"

namespace suite::input {

// A key script that cannot be used; what() names the script and the line.
class KeyScriptError : public std::runtime_error {
 public:
  // what() reads "key script PATH line N: MESSAGE" (PATH when known).
  KeyScriptError(int line, const std::string& message, const std::string& path = {});
  int line() const { return line_; }  // 0 when not about one line
  const std::string& message() const { return message_; }

 private:
  int line_;
  std::string message_;
};

// The program wanted a key after the script ran out.
class KeyScriptExhausted : public std::runtime_error {
 public:
  KeyScriptExhausted() : std::runtime_error("key script exhausted") {}
};

class ScriptKeys : public KeySource {
 public:
  static constexpr int kMaxEmptyPolls = 10000;
  static constexpr double kPollStep = 0.05;
  // The largest script FromFile reads: far more keys than any run of the
  // suite types (a whole year's entries by hand is a few megabytes).
  static constexpr std::size_t kMaxScriptBytes = std::size_t{64} << 20;

  // Parses `script`. `screen` is what snapshots write; it must outlive this.
  ScriptKeys(std::string_view script, const screen::Screen& screen, std::string screen_dir,
             double start_time);
  // Reads and parses the script file; the clock starts at the time of day.
  static std::unique_ptr<ScriptKeys> FromFile(const std::string& path, const screen::Screen& screen,
                                              std::string screen_dir);

  std::string Poll() override;
  double Now() override;
  std::string Wait() override;

  // Keys not yet delivered (snapshots not counted).
  std::size_t KeysLeft() const;

  // How far the script has been read, counted in its events (keys and
  // snapshots). A program that starts the next one headless hands this on
  // in SUITE_KEYS_AT, and the next one goes on from there with SkipTo, so
  // one script drives a whole chain of programs.
  std::size_t Position() const { return next_; }
  void SkipTo(std::size_t position);

 private:
  // One event in two bytes: a character key is its byte (0..255), an
  // extended key kExtended plus its scan code, a snapshot kSnapshot (its
  // name is the next one in snap_names_). A std::string per key would cost
  // some fifty times the script's size.
  static constexpr std::uint16_t kExtended = 0x100;
  static constexpr std::uint16_t kSnapshot = 0x200;

  // Takes the snapshots standing before the next key.
  void TakeSnapshots();

  std::vector<std::uint16_t> events_;
  std::string snap_names_;    // the snapshots' names in script order, each ended by '\0'
  std::size_t snap_next_{0};  // where in snap_names_ the next snapshot's name starts
  std::size_t next_{0};
  const screen::Screen& screen_;
  std::string screen_dir_;
  double start_{0};
  long long empty_polls_{0};  // all polls that found nothing: the clock
  int empty_in_a_row_{0};
};

// The end of a headless run whose script ran out: writes the screen as
// SCREEN_DIR/exit.txt (when a folder is given), prints "key script
// exhausted" on standard error and returns the exit status, 3.
int FinishExhausted(const screen::Screen& screen, const std::string& screen_dir);

}  // namespace suite::input
