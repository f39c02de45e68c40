#include "runtime/input/choice_box.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/input/keys.h"

namespace suite::input {
namespace {

using screen::Cell;
using screen::kColumns;
using screen::kRows;

constexpr int kMaxInner = kColumns - 2;
constexpr unsigned char kRuleLeft = 199, kRule = 196, kRuleRight = 182;  // ╟ ─ ╢
constexpr unsigned char kMoreAbove = 30, kMoreBelow = 31;                // ▲ ▼
constexpr unsigned char kVertical = 186;                                 // ║

// The first frame position of a box `size` cells long: `wanted` when it
// fits, centred when `wanted` is 0 or less, moved back to fit otherwise.
int Place(int wanted, int size, int limit) {
  if (wanted <= 0) wanted = (limit - size) / 2 + 1;
  wanted = std::min(wanted, limit - size + 1);
  return std::max(wanted, 1);
}

// Text cut or padded with blanks to `width`.
std::string Fit(std::string_view text, int width) {
  std::string out(text.substr(0, static_cast<std::size_t>(std::max(width, 0))));
  out.resize(static_cast<std::size_t>(std::max(width, 0)), ' ');
  return out;
}

unsigned char Swapped(unsigned char attr) {
  return static_cast<unsigned char>(((attr & 15) << 4) | (attr >> 4));
}

char FirstLetter(std::string_view text) {
  const std::size_t at = text.find_first_not_of(' ');
  if (at == std::string_view::npos) return 0;
  const char c = text[at];
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Draws frame and blank inside in the selected colours.
void DrawPanel(screen::Screen& s, int top, int left, int bottom, int right) {
  DrawFrame(s, top, left, bottom, right);
  if (bottom - top >= 2 && right - left >= 2)
    s.Fill(top + 1, left + 1, bottom - 1, right - 1, Cell{' ', s.SelectedAttribute()});
}

}  // namespace

int ChoiceBox(Console& console, const std::vector<std::string>& items, int count, int current,
              int width, int top, int rows, int left, std::string_view title) {
  const int n = std::min(count, static_cast<int>(items.size()));
  if (n <= 0) return 0;
  screen::Screen& s = console.screen;

  int inner = width;
  if (inner <= 0)
    for (int i = 0; i < n; ++i) inner = std::max(inner, static_cast<int>(items[i].size()) + 1);
  if (!title.empty()) inner = std::max(inner, static_cast<int>(title.size()) + 2);
  inner = std::clamp(inner, 1, kMaxInner);
  const int title_rows = title.empty() ? 0 : 2;
  int visible = rows > 0 ? std::min(rows, n) : n;
  visible = std::min(visible, kRows - 2 - title_rows);
  const int box_left = Place(left, inner + 2, kColumns);
  const int box_top = Place(top, visible + 2 + title_rows, kRows);
  const int right = box_left + inner + 1;
  const int bottom = box_top + visible + 1 + title_rows;
  const int first_row = box_top + 1 + title_rows;

  SaveArea(console, box_top, box_left, bottom, right);
  s.ShowCursor(false);
  const unsigned char attr = s.SelectedAttribute();
  DrawPanel(s, box_top, box_left, bottom, right);
  if (!title.empty()) {
    const std::string_view shown = title.substr(0, static_cast<std::size_t>(inner));
    s.PrintAt(box_top + 1, box_left + 1 + (inner - static_cast<int>(shown.size())) / 2, shown);
    s.Put(box_top + 2, box_left, Cell{kRuleLeft, attr});
    for (int c = box_left + 1; c < right; ++c) s.Put(box_top + 2, c, Cell{kRule, attr});
    s.Put(box_top + 2, right, Cell{kRuleRight, attr});
  }

  int cur = std::clamp(current, 1, n);
  int first = 1;  // item shown on the first row
  int result = 0;
  for (;;) {
    if (cur < first) first = cur;
    if (cur >= first + visible) first = cur - visible + 1;
    for (int r = 0; r < visible; ++r) {
      const int item = first + r;
      const std::string text = Fit(" " + items[static_cast<std::size_t>(item - 1)], inner);
      const unsigned char a = item == cur ? Swapped(attr) : attr;
      for (int c = 0; c < inner; ++c)
        s.Put(first_row + r, box_left + 1 + c,
              Cell{static_cast<unsigned char>(text[static_cast<std::size_t>(c)]), a});
    }
    for (int r = 0; r < visible; ++r) s.Put(first_row + r, right, Cell{kVertical, attr});
    if (first > 1) s.Put(first_row, right, Cell{kMoreAbove, attr});
    if (first + visible <= n) s.Put(first_row + visible - 1, right, Cell{kMoreBelow, attr});

    const std::string key = WaitKey(console);
    if (key == key::kEnter) {
      result = cur;
      break;
    }
    if (key == key::kEsc) break;
    if (key == key::kUp) {
      cur = cur > 1 ? cur - 1 : n;
    } else if (key == key::kDown) {
      cur = cur < n ? cur + 1 : 1;
    } else if (key == key::kHome) {
      cur = 1;
    } else if (key == key::kEnd) {
      cur = n;
    } else if (key == key::kPgUp) {
      cur = std::max(1, cur - visible);
    } else if (key == key::kPgDn) {
      cur = std::min(n, cur + visible);
    } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) > 32) {
      const char wanted = FirstLetter(key);
      int found = 0;
      for (int step = 1; step <= n && found == 0; ++step) {
        const int i = (cur - 1 + step) % n + 1;
        if (FirstLetter(items[static_cast<std::size_t>(i - 1)]) == wanted) found = i;
      }
      if (found == 0)
        RejectBeep(console);
      else
        cur = found;
    } else {
      RejectBeep(console);
    }
  }
  RestoreArea(console, box_top, box_left, bottom, right);
  return result;
}

std::string MessageBox(Console& console, const std::vector<std::string>& lines, int count, int left,
                       int top, int seconds) {
  const int n = std::clamp(count, 0, static_cast<int>(lines.size()));
  screen::Screen& s = console.screen;
  int inner = 2;
  for (int i = 0; i < n; ++i) inner = std::max(inner, static_cast<int>(lines[i].size()) + 2);
  inner = std::min(inner, kMaxInner);
  const int text_rows = std::clamp(n, 1, kRows - 2);
  const int box_left = Place(left, inner + 2, kColumns);
  const int box_top = Place(top, text_rows + 2, kRows);
  const int right = box_left + inner + 1;
  const int bottom = box_top + text_rows + 1;

  SaveArea(console, box_top, box_left, bottom, right);
  s.ShowCursor(false);
  DrawPanel(s, box_top, box_left, bottom, right);
  for (int i = 0; i < std::min(n, text_rows); ++i) {
    const std::string_view line = std::string_view(lines[static_cast<std::size_t>(i)])
                                      .substr(0, static_cast<std::size_t>(inner));
    s.PrintAt(box_top + 1 + i, box_left + 1 + (inner - static_cast<int>(line.size())) / 2, line);
  }

  std::string key;
  if (seconds <= 0) {
    key = WaitKey(console);
  } else {
    if (console.keys == nullptr) throw std::logic_error("console without a key source");
    KeySource& keys = *console.keys;
    const double start = keys.Now();
    for (;;) {
      key = PollKey(console);
      if (!key.empty()) break;
      double elapsed = keys.Now() - start;
      if (elapsed < 0) elapsed += 24 * 3600;  // the clock passed midnight
      if (elapsed >= seconds) break;
    }
  }
  RestoreArea(console, box_top, box_left, bottom, right);
  return key;
}

}  // namespace suite::input
