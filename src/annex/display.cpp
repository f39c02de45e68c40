#include "annex/display.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "annex/screen.h"
#include "runtime/basic/codec.h"
#include "runtime/basic/numbers.h"
#include "runtime/input/console.h"

namespace suite::annex {

void ShowLabel(core::Runtime& rt, const shared::ScreenText& text) {
  shared::DrawScreen(rt.console.screen, {&text, 1});
}

// Both build their text in place: the pass shows a number for every entry
// and a code for every line it reads.
void ShowNumber(core::Runtime& rt, int row, int column, std::int64_t value) {
  // As IntegerText gives it: the blank of the sign, or the minus.
  char text[24];
  char* end = text;
  if (value >= 0) *end++ = ' ';
  end = std::to_chars(end, std::end(text), value).ptr;
  ShowText(rt, row, column, std::string_view(text, static_cast<std::size_t>(end - text)),
           layout::kNumberWidth);
}

void ShowText(core::Runtime& rt, int row, int column, std::string_view text, int width) {
  // As FitText gives it: cut, or blank-padded, to the width.
  const auto cells = static_cast<std::size_t>(std::max(width, 0));
  char padded[screen::kColumns];
  if (text.size() >= cells || cells > sizeof padded) {
    rt.console.screen.PrintAt(row, column, basic::FitText(text, cells));
    return;
  }
  std::copy(text.begin(), text.end(), padded);
  std::fill(padded + text.size(), padded + cells, ' ');
  rt.console.screen.PrintAt(row, column, std::string_view(padded, cells));
}

void ShowCounter(core::Runtime& rt, const shared::ScreenText& label, std::int64_t value) {
  ShowLabel(rt, label);
  ShowNumber(rt, label.row, label.EndColumn(), value);
}

void ScreenPacer::Tick() {
  if (++ticks_ % kTicksPerLook != 0) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - shown_ < kShowEvery) return;
  shown_ = now;
  input::ConsoleRefresh(rt_.console);
}

}  // namespace suite::annex
