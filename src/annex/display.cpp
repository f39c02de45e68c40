#include "annex/display.h"

#include "annex/screen.h"
#include "runtime/basic/codec.h"
#include "runtime/basic/numbers.h"
#include "runtime/input/console.h"

namespace suite::annex {

void ShowLabel(core::Runtime& rt, const shared::ScreenText& text) {
  shared::DrawScreen(rt.console.screen, {&text, 1});
}

void ShowNumber(core::Runtime& rt, int row, int column, std::int64_t value) {
  rt.console.screen.PrintAt(row, column,
                            basic::FitText(basic::IntegerText(value), layout::kNumberWidth));
}

void ShowText(core::Runtime& rt, int row, int column, std::string_view text, int width) {
  rt.console.screen.PrintAt(row, column, basic::FitText(text, static_cast<std::size_t>(width)));
}

void ShowCounter(core::Runtime& rt, const shared::ScreenText& label, std::int64_t value) {
  ShowLabel(rt, label);
  ShowNumber(rt, label.row, label.EndColumn(), value);
}

void ScreenPacer::Tick() {
  const auto now = std::chrono::steady_clock::now();
  if (now - shown_ < kShowEvery) return;
  shown_ = now;
  input::ConsoleRefresh(rt_.console);
}

}  // namespace suite::annex
