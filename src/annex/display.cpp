#include "annex/display.h"

#include "annex/screen_layout.h"
#include "runtime/basic/codec.h"
#include "runtime/basic/numbers.h"

namespace suite::annex {

void ShowLabel(core::Runtime& rt, int row, int column, std::string_view text) {
  rt.console.screen.PrintAt(row, column, text);
}

void ShowNumber(core::Runtime& rt, int row, int column, std::int64_t value) {
  rt.console.screen.PrintAt(row, column,
                            basic::FitText(basic::IntegerText(value), layout::kNumberWidth));
}

void ShowText(core::Runtime& rt, int row, int column, std::string_view text, int width) {
  rt.console.screen.PrintAt(row, column, basic::FitText(text, static_cast<std::size_t>(width)));
}

void ShowCounter(core::Runtime& rt, int row, int column, std::string_view label,
                 std::int64_t value) {
  ShowLabel(rt, row, column, label);
  ShowNumber(rt, row, column + static_cast<int>(label.size()), value);
}

}  // namespace suite::annex
