// Writing labels, numbers and codes on DAVUZARE's screen.
//
// ShowNumber prints a number as the run time prints one (a blank for its
// sign, then the digits), blank-padded to layout::kNumberWidth; ShowText
// prints a text blank-padded or cut to a width. Both write in the colours
// selected.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/core/runtime.h"

namespace suite::annex {

void ShowLabel(core::Runtime& rt, int row, int column, std::string_view text);
void ShowNumber(core::Runtime& rt, int row, int column, std::int64_t value);
void ShowText(core::Runtime& rt, int row, int column, std::string_view text, int width);

// A label followed by a number, as PRINT "label"; n prints them.
void ShowCounter(core::Runtime& rt, int row, int column, std::string_view label,
                 std::int64_t value);

}  // namespace suite::annex
