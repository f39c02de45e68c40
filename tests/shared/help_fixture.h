// What the help must give back when its window closes: every cell of the
// screen with its attribute, the cursor (place, visibility, shape), the
// selected colours and the stack of saved areas.
#pragma once

#include <cstddef>
#include <vector>

#include "runtime/screen/screen.h"

namespace suite::shared {

struct ScreenState {
  explicit ScreenState(const screen::Screen& s)
      : row(s.CursorRow()),
        column(s.CursorColumn()),
        visible(s.CursorVisible()),
        block(s.CursorBlock()),
        text(s.TextColour()),
        back(s.BackColour()),
        saved(s.SavedAreas()) {
    for (int r = 1; r <= screen::kRows; ++r)
      for (int c = 1; c <= screen::kColumns; ++c) cells.push_back(s.At(r, c));
  }
  bool operator==(const ScreenState&) const = default;

  std::vector<screen::Cell> cells;
  int row, column;
  bool visible, block;
  int text, back;
  std::size_t saved;
};

}  // namespace suite::shared
