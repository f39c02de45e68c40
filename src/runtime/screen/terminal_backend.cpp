#include "runtime/screen/terminal_backend.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include "runtime/basic/cp437.h"

namespace suite::screen {
namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGTERM, SIGHUP, SIGINT,
                                 SIGQUIT, SIGBUS,  SIGFPE,  SIGILL};
constexpr int kSignalCount = sizeof kFatalSignals / sizeof kFatalSignals[0];

// What a signal handler needs to give the terminal back. It is the one
// piece of process-wide state here: a handler can reach nothing else. It
// is filled before `armed` is set and only read while it is.
struct RestoreState {
  volatile std::sig_atomic_t armed;
  bool exists;  // a TerminalBackend is alive
  bool have_modes;
  termios modes;
  char reset[160];
  std::size_t reset_length;
  bool handled[kSignalCount];
  struct sigaction previous[kSignalCount];
  bool atexit_hooked;
  bool resize_handled;
  struct sigaction previous_resize;
};
RestoreState restore_state{};

// Async-signal-safe: only tcsetattr and write.
void RestoreTerminal() {
  if (!restore_state.armed) return;
  restore_state.armed = 0;
  if (restore_state.have_modes) tcsetattr(STDOUT_FILENO, TCSANOW, &restore_state.modes);
  if (write(STDOUT_FILENO, restore_state.reset, restore_state.reset_length) < 0) {
    // nothing more can be done from here
  }
}

void OnFatalSignal(int sig) {
  RestoreTerminal();
  for (int i = 0; i < kSignalCount; ++i)
    if (kFatalSignals[i] == sig && restore_state.handled[i])
      sigaction(sig, &restore_state.previous[i], nullptr);
  raise(sig);  // delivered with the old disposition once this handler returns
}

void RestoreAtExit() { RestoreTerminal(); }

// A resize only has to wake the key source's wait (poll returns EINTR);
// the size itself is read afterwards.
void OnResize(int) {}

void InstallResizeHandler() {
  struct sigaction act {};
  act.sa_handler = OnResize;
  sigemptyset(&act.sa_mask);
  restore_state.resize_handled = sigaction(SIGWINCH, &act, &restore_state.previous_resize) == 0;
}

void RemoveResizeHandler() {
  if (restore_state.resize_handled) sigaction(SIGWINCH, &restore_state.previous_resize, nullptr);
  restore_state.resize_handled = false;
}

// The terminal's size now; ncurses' idea of it when the terminal will not
// say.
void TerminalSize(int& columns, int& rows) {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    columns = size.ws_col;
    rows = size.ws_row;
  } else {
    columns = COLS;
    rows = LINES;
  }
}

// kWindowTooSmall alone on the terminal, cut into lines of its width.
void ShowTooSmall(int columns, int rows) {
  erase();
  const std::string text = kWindowTooSmall;
  const std::size_t width = static_cast<std::size_t>(std::max(columns, 1));
  for (std::size_t at = 0, row = 0; at < text.size() && static_cast<int>(row) < rows;
       at += width, ++row)
    mvaddnstr(static_cast<int>(row), 0, text.c_str() + at, static_cast<int>(width));
  curs_set(0);
  wrefresh(stdscr);
}

void InstallHandlers() {
  for (int i = 0; i < kSignalCount; ++i) {
    struct sigaction old {};
    sigaction(kFatalSignals[i], nullptr, &old);
    restore_state.handled[i] = false;
    if (old.sa_handler == SIG_IGN) continue;  // an ignored signal stays ignored
    struct sigaction act {};
    act.sa_handler = OnFatalSignal;
    sigemptyset(&act.sa_mask);
    if (sigaction(kFatalSignals[i], &act, &restore_state.previous[i]) == 0)
      restore_state.handled[i] = true;
  }
}

void RemoveHandlers() {
  for (int i = 0; i < kSignalCount; ++i)
    if (restore_state.handled[i]) sigaction(kFatalSignals[i], &restore_state.previous[i], nullptr);
  for (bool& h : restore_state.handled) h = false;
}

void AppendCapability(const char* name) {
  const char* cap = tigetstr(name);
  if (cap == nullptr || cap == reinterpret_cast<const char*>(-1)) return;
  const std::size_t length = std::strlen(cap);
  if (restore_state.reset_length + length >= sizeof restore_state.reset) return;
  std::memcpy(restore_state.reset + restore_state.reset_length, cap, length);
  restore_state.reset_length += length;
}

// The reset sequence from the terminal's own description; the xterm one
// when the description has none.
void BuildResetSequence() {
  restore_state.reset_length = 0;
  AppendCapability("sgr0");
  AppendCapability("cnorm");
  AppendCapability("rmcup");
  if (restore_state.reset_length == 0) {
    static constexpr char kFallback[] = "\033[0m\033[?25h\033[?1049l";
    std::memcpy(restore_state.reset, kFallback, sizeof kFallback - 1);
    restore_state.reset_length = sizeof kFallback - 1;
  }
}

// ncursesw needs a UTF-8 character type to draw box glyphs and accents.
void SelectUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

constexpr int kSizePollMs = 100;  // how often a too small terminal is looked at again

void CheckSize(int columns, int rows) {
  if (columns < kColumns || rows < kRows) throw TerminalError(TooSmallMessage(columns, rows));
}

}  // namespace

TerminalColour MapDosColour(int dos, int terminal_colours, bool background) {
  static constexpr short kBase[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                     COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  dos &= 15;
  const short base = kBase[dos & 7];
  if (dos < 8) return {base, false};
  if (terminal_colours >= 16) return {static_cast<short>(base + 8), false};
  return {base, !background};
}

SizeAction SizeWatch::Observe(int columns, int rows) {
  if (columns == columns_ && rows == rows_) return SizeAction::kNone;
  columns_ = columns;
  rows_ = rows;
  return Fits() ? SizeAction::kRepaint : SizeAction::kTooSmall;
}

std::string TooSmallMessage(int columns, int rows) {
  return "Il terminale deve avere almeno 80 colonne e 25 righe: questo ne ha " +
         std::to_string(columns) + " colonne e " + std::to_string(rows) + " righe.";
}

TerminalBackend::TerminalBackend() {
  if (restore_state.exists) throw std::logic_error("a TerminalBackend is already active");
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    throw TerminalError("Il programma va avviato da un terminale (standard input e output).");
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0)
    CheckSize(size.ws_col, size.ws_row);

  SelectUtf8Locale();
  restore_state.have_modes = tcgetattr(STDOUT_FILENO, &restore_state.modes) == 0;
  BuildResetSequence();  // the fallback until the terminal is known
  // Before ncurses starts, so that it leaves these signals to us.
  InstallHandlers();
  InstallResizeHandler();
  if (!restore_state.atexit_hooked) restore_state.atexit_hooked = std::atexit(RestoreAtExit) == 0;

  SCREEN* terminal = newterm(nullptr, stdout, stdin);
  if (terminal == nullptr) {
    RemoveHandlers();
    RemoveResizeHandler();
    const char* term = std::getenv("TERM");
    throw TerminalError(std::string("Tipo di terminale sconosciuto: TERM=") + (term ? term : ""));
  }
  set_term(terminal);
  terminal_ = terminal;
  BuildResetSequence();
  restore_state.exists = true;
  restore_state.armed = 1;
  active_ = true;

  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  const char* cup = tigetstr("cup");
  if (cup == nullptr || cup == reinterpret_cast<const char*>(-1)) {
    End();
    const char* term = std::getenv("TERM");
    throw TerminalError(std::string("Il terminale non sa posizionare il cursore: TERM=") +
                        (term ? term : ""));
  }
  if (COLS < kColumns || LINES < kRows) {
    const int columns = COLS, rows = LINES;
    End();
    CheckSize(columns, rows);
  }
  if (has_colors()) {
    start_color();
    colour_ = true;
    colours_ = COLORS;
  }
  curs_set(1);
  watch_ = SizeWatch(COLS, LINES);
}

TerminalBackend::~TerminalBackend() { End(); }

void TerminalBackend::End() {
  if (!active_) return;
  active_ = false;
  endwin();
  delscreen(static_cast<SCREEN*>(terminal_));
  terminal_ = nullptr;
  restore_state.armed = 0;
  RemoveHandlers();
  RemoveResizeHandler();
  restore_state.exists = false;
}

int TerminalBackend::PairFor(int text, int back) {
  const TerminalColour fg = MapDosColour(text, colours_, false);
  const TerminalColour bg = MapDosColour(back, colours_, true);
  const int pair = alloc_pair(fg.colour, bg.colour);
  return pair < 0 ? 0 : pair;
}

bool TerminalBackend::FollowSize() {
  int columns = 0, rows = 0;
  TerminalSize(columns, rows);
  if (watch_.Observe(columns, rows) == SizeAction::kNone) return false;
  resizeterm(rows, columns);
  while (!watch_.Fits()) {
    ShowTooSmall(columns, rows);
    poll(nullptr, 0, kSizePollMs);
    TerminalSize(columns, rows);
    if (watch_.Observe(columns, rows) != SizeAction::kNone) resizeterm(rows, columns);
  }
  clearok(curscr, TRUE);  // what the terminal holds now is not what was drawn
  erase();
  full_ = true;
  return true;
}

void TerminalBackend::FollowTerminal() {
  if (active_ && FollowSize()) Draw(last_);
}

void TerminalBackend::Present(const Screen& screen) {
  if (!active_) return;
  last_ = screen;
  FollowSize();
  Draw(screen);
}

void TerminalBackend::Draw(const Screen& screen) {
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kColumns; ++col) {
      const Cell cell = screen.At(row, col);
      Cell& shown = shown_[(row - 1) * kColumns + (col - 1)];
      if (!full_ && cell == shown) continue;
      shown = cell;
      const int text = cell.attr & 15, back = cell.attr >> 4;
      attr_t attrs = A_NORMAL;
      int pair = 0;
      if (colour_) {
        pair = PairFor(text, back);
        if (MapDosColour(text, colours_, false).bold) attrs |= A_BOLD;
      } else {
        if (text >= 8) attrs |= A_BOLD;
        if (back != 0) attrs |= A_REVERSE;
      }
      const wchar_t glyph[2] = {static_cast<wchar_t>(basic::Cp437ToUnicode(cell.ch)), L'\0'};
      cchar_t cc{};
      setcchar(&cc, glyph, attrs, static_cast<short>(pair), nullptr);
      mvadd_wch(row - 1, col - 1, &cc);  // the bottom-right cell reports ERR but is drawn
    }
  }
  full_ = false;
  curs_set(screen.CursorVisible() ? (screen.CursorBlock() ? 2 : 1) : 0);
  wmove(stdscr, screen.CursorRow() - 1, screen.CursorColumn() - 1);
  wrefresh(stdscr);
}

void TerminalBackend::Beep() {
  if (active_) beep();
}

}  // namespace suite::screen
