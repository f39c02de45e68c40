#include "runtime/input/console.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "runtime/input/keys.h"

namespace suite::input {
namespace {

using screen::Cell;
using screen::kColumns;
using screen::kRows;

// Double-line frame glyphs of code page 437.
constexpr unsigned char kTopLeft = 201, kTopRight = 187, kBottomLeft = 200, kBottomRight = 188;
constexpr unsigned char kHorizontal = 205, kVertical = 186;

KeySource& Keys(Console& console) {
  if (console.keys == nullptr) throw std::logic_error("console without a key source");
  return *console.keys;
}

void Show(Console& console, bool always) {
  if (!always && console.shown_version == console.screen.Version()) return;
  if (console.backend != nullptr) console.backend->Present(console.screen);
  console.shown_version = console.screen.Version();
}

}  // namespace

void DrawFrame(screen::Screen& screen, int top, int left, int bottom, int right) {
  if (top > bottom) std::swap(top, bottom);
  if (left > right) std::swap(left, right);
  const unsigned char attr = screen.SelectedAttribute();
  for (int c = left + 1; c < right; ++c) {
    screen.Put(top, c, Cell{kHorizontal, attr});
    screen.Put(bottom, c, Cell{kHorizontal, attr});
  }
  for (int r = top + 1; r < bottom; ++r) {
    screen.Put(r, left, Cell{kVertical, attr});
    screen.Put(r, right, Cell{kVertical, attr});
  }
  screen.Put(top, left, Cell{kTopLeft, attr});
  screen.Put(top, right, Cell{kTopRight, attr});
  screen.Put(bottom, left, Cell{kBottomLeft, attr});
  screen.Put(bottom, right, Cell{kBottomRight, attr});
}

void DrawTitle(Console& console, std::string_view title, int colour) {
  screen::Screen& s = console.screen;
  const int text = s.TextColour(), back = s.BackColour();
  s.SetTextColour(colour);
  DrawFrame(s, 1, 1, 3, kColumns);
  s.SetBackColour(back);
  s.SetTextColour(text);
  s.Fill(2, 2, 2, kColumns - 1, Cell{' ', s.SelectedAttribute()});
  title = title.substr(0, kColumns - 2);
  s.PrintAt(2, 2 + (kColumns - 2 - static_cast<int>(title.size())) / 2, title);
  s.Locate(4, 1);
}

void SetTextColour(Console& console, int colour) { console.screen.SetTextColour(colour); }

void SetBackColour(Console& console, int colour) { console.screen.SetBackColour(colour); }

void ConsoleRefresh(Console& console) { Show(console, true); }

void RejectBeep(Console& console) {
  if (console.backend != nullptr) console.backend->Beep();
}

void SaveArea(Console& console, int top, int left, int bottom, int right) {
  console.screen.SaveArea(top, left, bottom, right);
}

void RestoreArea(Console& console, int, int, int, int) { console.screen.RestoreArea(); }

void DrawBox(Console& console, int top, int left, int bottom, int right, int frame, int fill,
             int text) {
  screen::Screen& s = console.screen;
  if (top > bottom) std::swap(top, bottom);
  if (left > right) std::swap(left, right);
  s.SetBackColour(fill);
  const Cell blank{' ', s.SelectedAttribute()};
  s.SetTextColour(frame);
  DrawFrame(s, top, left, bottom, right);
  if (bottom - top >= 2 && right - left >= 2)
    s.Fill(top + 1, left + 1, bottom - 1, right - 1, blank);
  s.SetBackColour(fill);
  s.SetTextColour(text);
}

namespace {

std::string TypedAhead(Console& console) {
  std::string key = std::move(console.typed_ahead.front());
  console.typed_ahead.pop_front();
  return key;
}

// F1 goes to the installed help, unless the help itself is reading keys;
// true when it did.
bool Helped(Console& console, const std::string& key) {
  if (console.helping || !console.help || key != key::Function(1)) return false;
  console.helping = true;
  struct Done {
    Console& console;
    ~Done() { console.helping = false; }
  } done{console};
  console.help();
  return true;
}

}  // namespace

std::string PollKey(Console& console) {
  KeySource& keys = Keys(console);
  Show(console, false);
  std::string key;
  if (!console.typed_ahead.empty()) {
    key = TypedAhead(console);
  } else {
    key = keys.Poll();
    if (key.empty()) keys.Idle();
  }
  if (Helped(console, key)) return {};
  return key;
}

std::string WaitKey(Console& console) {
  KeySource& keys = Keys(console);
  for (;;) {
    Show(console, false);
    std::string key = console.typed_ahead.empty() ? keys.Wait() : TypedAhead(console);
    if (!Helped(console, key)) return key;
  }
}

void StatusLine(Console& console, std::string_view text, int row) {
  screen::Screen& s = console.screen;
  if (row < 1 || row > kRows) return;
  const int cursor_row = s.CursorRow(), cursor_col = s.CursorColumn();
  s.Fill(row, 1, row, kColumns, Cell{' ', s.SelectedAttribute()});
  s.PrintAt(row, 1, text.substr(0, kColumns));
  s.Locate(cursor_row, cursor_col);
}

void ClearFrom(Console& console, int row) { console.screen.ClearFrom(row); }

}  // namespace suite::input
