// The terminal back end: shows the Screen on a real terminal with ncursesw.
//
// Contract:
//  - The constructor takes over the terminal on standard input and output:
//    raw mode (so Ctrl+S, Ctrl+Y and Ctrl+C arrive as keys), no echo, the
//    alternate screen. It refuses, with a TerminalError whose text is meant
//    for the user, when either stream is not a terminal, the terminal type
//    is unknown or cannot place the cursor, or the terminal is smaller than
//    80 columns by 25 rows; the terminal is then left as it was.
//  - Code page 437 bytes are drawn as their Unicode characters; the 16 DOS
//    colours go through MapDosColour. Only cells that changed since the last
//    Present are drawn again.
//  - The terminal is given back on every way out: End() or the destructor
//    (normal end, exception unwinding), exit() (an atexit hook), and the
//    fatal signals SIGSEGV, SIGABRT, SIGTERM, SIGHUP, SIGINT, SIGQUIT,
//    SIGBUS, SIGFPE and SIGILL: the handler puts back the saved terminal
//    modes and writes the terminal's reset sequence with async-signal-safe
//    calls only, then re-raises the signal with the disposition it had
//    before, so the process still dies of it.
//  - A resized terminal is followed: on every Present and whenever the key
//    source waits (FollowTerminal), the terminal's size is read. A new size
//    of at least 80x25 draws the whole screen again, as cells the terminal
//    lost while it was smaller are never drawn otherwise. While it is
//    smaller, the terminal shows kWindowTooSmall alone and the program
//    waits (nothing is drawn, keys stay unread) until it is large enough.
//  - Call End() before replacing the process with another program: the next
//    program takes the terminal over afresh.
//  - At most one TerminalBackend exists at a time (ncurses is one per
//    process); a second one is refused with std::logic_error.
//
// Keys are read by runtime/input/terminal_keys.h straight from standard
// input; this class only draws.
#pragma once

#include <array>
#include <stdexcept>
#include <string>

#include "runtime/screen/backend.h"

namespace suite::screen {

// The terminal cannot be used; what() is the message for the user.
class TerminalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A DOS colour as the terminal shows it.
struct TerminalColour {
  short colour{};  // curses colour number
  bool bold{};     // brighten with bold (foreground on 8-colour terminals)
};

// DOS colour order: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
// 6 brown, 7 light grey, 8-15 the bright forms. Terminals with at least 16
// colours get their bright colours (8 + base); on fewer, a bright
// foreground is the base colour in bold and a bright background the base
// colour (brown shows as the terminal's yellow either way).
TerminalColour MapDosColour(int dos, int terminal_colours, bool background);

// The refusal text for a terminal of the given size.
std::string TooSmallMessage(int columns, int rows);

// What the terminal shows while a running program waits for it to be
// large enough again.
inline constexpr const char* kWindowTooSmall =
    "Finestra troppo piccola: servono 80 colonne per 25 righe";

// What a size read from the terminal asks of the back end.
enum class SizeAction {
  kNone,      // the size the screen was drawn for
  kTooSmall,  // show kWindowTooSmall and wait
  kRepaint,   // large enough at a new size: draw every cell again
};

// Follows the terminal's size from the one the screen was first drawn at.
class SizeWatch {
 public:
  SizeWatch(int columns, int rows) : columns_(columns), rows_(rows) {}
  SizeAction Observe(int columns, int rows);
  bool Fits() const { return columns_ >= kColumns && rows_ >= kRows; }

 private:
  int columns_;
  int rows_;
};

class TerminalBackend : public Backend {
 public:
  TerminalBackend();
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  void Present(const Screen& screen) override;
  void Beep() override;
  void FollowTerminal() override;
  // Gives the terminal back; Present and Beep do nothing afterwards.
  void End();

 private:
  int PairFor(int text, int back);
  void Draw(const Screen& screen);
  // Reads the size; true when the screen is to be drawn again whole. Waits
  // while the terminal is too small.
  bool FollowSize();

  void* terminal_{nullptr};  // the ncurses SCREEN
  bool active_{false};
  bool full_{true};  // the next Present draws every cell
  bool colour_{false};
  int colours_{0};
  std::array<Cell, kRows * kColumns> shown_{};
  Screen last_;  // the screen last presented, drawn again after a resize
  SizeWatch watch_{kColumns, kRows};
};

}  // namespace suite::screen
