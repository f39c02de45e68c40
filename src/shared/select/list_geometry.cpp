/*
 * Works out the selection window's position and size from the layout's width, the screen's rows
 * and the title's length, and the blanks that centre a text in it.
 */
#include "shared/select/list_geometry.h"

#include <algorithm>

#include "runtime/basic/numbers.h"

namespace suite::select {

std::string ListFooter() { return std::string("\x18 \x19") + " PgUp PgDn Enter Esc"; }

ListGeometry GeometryOf(int list_width, int screen_rows, std::size_t title_length) {
  if (list_width < kMinListWidth || list_width > kMaxListWidth) list_width = kMaxListWidth;
  if (screen_rows < kMinScreenRows || screen_rows > kMaxScreenRows) screen_rows = kMaxScreenRows;
  // W = ListWidth - 3 must hold the footer, and W - 6 the title.
  const std::size_t needed = std::max(ListFooter().size(), title_length + 6);
  // The cap is applied before the cast, so a huge length cannot overflow int. A title of 69 needs
  // 75 + 3 = 78, exactly the widest window.
  const int needed_width = static_cast<int>(std::min<std::size_t>(needed + 3, kMaxListWidth));
  list_width = std::max(list_width, needed_width);
  ListGeometry g;
  g.left = g.right - list_width;
  g.bottom = screen_rows - 3;
  g.lines = g.bottom - 4 - 4;
  g.text_width = g.right - g.left - 3;
  g.page_column = g.right - kPageTextLength;
  g.title_room = g.text_width - 6;
  return g;
}

int CentringBlanks(int room, std::size_t length) {
  const double half = (room - static_cast<double>(length)) / 2.0;
  if (half <= 0) return 0;
  // A room of 69 and a length of 64 give 2.5, which becomes 2.
  return basic::RoundInt16(std::min(half, 32767.0));
}

}  // namespace suite::select
