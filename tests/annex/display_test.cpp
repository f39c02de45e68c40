/*
 * Checks that numbers and texts shown on the screen are fitted to their width and touch no cell
 * beyond it. Each case starts a fresh runtime, fills the row with '#', shows one value and
 * compares the cells with what FitText gives, followed by the '#' that must survive.
 */
#include "annex/display.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "annex/screen.h"
#include "runtime/basic/codec.h"
#include "runtime/basic/numbers.h"
#include "runtime/core/runtime.h"

namespace suite::annex {
namespace {

// What a row holds from `column` on, `width` cells.
std::string CellsAt(core::Runtime& rt, int row, int column, int width) {
  // Screen columns count from 1 and string positions from 0.
  return rt.console.screen.RowText(row).substr(static_cast<std::size_t>(column - 1),
                                               static_cast<std::size_t>(width));
}

// The counters and codes are written as the run time's texts give them:
// IntegerText, then FitText to the width, over whatever the row held.
TEST(Display, NumbersAndTextsAsTheRunTimeWritesThem) {
  // Both signs and growing lengths, up to the 64-bit limits, whose 19 digits test the fitting of
  // long values.
  const std::int64_t numbers[] = {0,
                                  7,
                                  -7,
                                  1234567,
                                  -123456,
                                  12345678,
                                  -1234567,
                                  std::numeric_limits<std::int64_t>::max(),
                                  std::numeric_limits<std::int64_t>::min()};
  for (const std::int64_t n : numbers) {
    core::Runtime rt(core::DriveMap{}, "");
    rt.console.screen.PrintAt(13, 35, std::string(20, '#'));
    ShowNumber(rt, 13, 35, n);
    // The subtraction needs kNumberWidth to be at most 20, the length of the fill.
    EXPECT_EQ(CellsAt(rt, 13, 35, 20), basic::FitText(basic::IntegerText(n), layout::kNumberWidth) +
                                           std::string(20 - layout::kNumberWidth, '#'))
        << n;
  }
  struct Case {
    std::string text;
    int width;
  };
  // Empty, shorter, exact and overlong texts, then the extremes: width 0 must leave the row
  // untouched, and 90 letters in width 80 must fill it and stop there.
  const Case texts[] = {{"", 2},      {"A", 2},
                        {"AB", 2},    {"ABC", 2},
                        {"C001", 10}, {"C00123456789", 10},
                        {"X", 0},     {std::string(90, 'Z'), 80}};
  for (const Case& c : texts) {
    core::Runtime rt(core::DriveMap{}, "");
    rt.console.screen.PrintAt(15, 1, std::string(80, '#'));
    ShowText(rt, 15, 1, c.text, c.width);
    const std::string fitted = basic::FitText(c.text, static_cast<std::size_t>(c.width));
    EXPECT_EQ(rt.console.screen.RowText(15), fitted + std::string(80 - fitted.size(), '#'))
        << '"' << c.text << "\" in " << c.width;
  }
}

}  // namespace
}  // namespace suite::annex
