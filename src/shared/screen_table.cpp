/*
 * Prints a program's table of fixed texts in table order and looks entries up by exact start
 * position, first match winning.
 */
#include "shared/screen_table.h"

namespace suite::shared {

void DrawScreen(screen::Screen& screen, std::span<const ScreenText> texts) {
  for (const ScreenText& t : texts) screen.PrintAt(t.row, t.column, t.text);
}

const ScreenText* TextAt(std::span<const ScreenText> texts, int row, int column) {
  for (const ScreenText& t : texts)
    if (t.row == row && t.column == column) return &t;
  return nullptr;
}

}  // namespace suite::shared
