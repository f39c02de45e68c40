// Writing texts, numbers and codes on DAVUZARE's screen (screen.h).
//
// ShowNumber prints a number as the run time prints one (a blank for its
// sign, then the digits), blank-padded to layout::kNumberWidth; ShowText
// prints a text blank-padded or cut to a width. Both write in the colours
// selected.
#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

#include "runtime/core/runtime.h"
#include "shared/screen_table.h"

namespace suite::annex {

// One text of the screen's table, drawn by itself.
void ShowLabel(core::Runtime& rt, const shared::ScreenText& text);
void ShowNumber(core::Runtime& rt, int row, int column, std::int64_t value);
void ShowText(core::Runtime& rt, int row, int column, std::string_view text, int width);

// A text followed by a number, as PRINT "label"; n prints them.
void ShowCounter(core::Runtime& rt, const shared::ScreenText& label, std::int64_t value);

// A long pass writes its counters without reading a key, so nothing would
// show them on a terminal: Tick() presents the screen when kShowEvery has
// passed since it last did. It looks at the clock on every kTicksPerLook-th
// tick only: ticks (an entry, a record) come microseconds apart, and a look
// at the clock for each would be a cost of its own.
class ScreenPacer {
 public:
  static constexpr std::chrono::milliseconds kShowEvery{100};
  static constexpr unsigned kTicksPerLook = 64;
  explicit ScreenPacer(core::Runtime& rt) : rt_(rt) {}
  void Tick();

 private:
  core::Runtime& rt_;
  unsigned ticks_ = 0;
  std::chrono::steady_clock::time_point shown_ = std::chrono::steady_clock::now();
};

}  // namespace suite::annex
