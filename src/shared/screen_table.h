// A program's screen as a table: every fixed text it shows, at its row and
// column (from 1), drawn by one function, so that the screen is read in
// one place and a test can hold the program to it.
//
//   inline constexpr shared::ScreenText kStartDate{7, 6, "Data Iniziale"};
//   inline constexpr shared::ScreenText kScreen[] = {kStartDate, ...};
//   shared::DrawScreen(rt.console.screen, kScreen);
//
// What a program writes there besides (a field's value, a counter) is
// placed from the same rows: kStartDate.row, kStartDate.EndColumn().
// Texts are code page 437.
#pragma once

#include <span>
#include <string_view>

#include "runtime/screen/screen.h"

namespace suite::shared {

struct ScreenText {
  int row = 0;
  int column = 0;
  std::string_view text;

  // The column just past the text.
  constexpr int EndColumn() const { return column + static_cast<int>(text.size()); }
};

// Prints each text at its place in the selected colours, in table order
// (a later text over an earlier one where they meet). What lies past
// column 80 is dropped, as PrintAt drops it. The cursor is left after the
// last text.
void DrawScreen(screen::Screen& screen, std::span<const ScreenText> texts);

// The text of the table at `row`, `column`; nullptr when none starts there.
const ScreenText* TextAt(std::span<const ScreenText> texts, int row, int column);

}  // namespace suite::shared
