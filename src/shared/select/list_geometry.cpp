#include "shared/select/list_geometry.h"

#include <algorithm>

#include "runtime/basic/numbers.h"

namespace suite::select {

std::string ListFooter() { return std::string("\x18 \x19") + " PgUp PgDn Enter Esc"; }

ListGeometry GeometryOf(int listWidth, int screenRows, std::size_t titleLength) {
  if (listWidth < kMinListWidth || listWidth > kMaxListWidth) listWidth = kMaxListWidth;
  if (screenRows < kMinScreenRows || screenRows > kMaxScreenRows) screenRows = kMaxScreenRows;
  // W = ListWidth - 3 must hold the footer, and W - 6 the title.
  const std::size_t needed = std::max(ListFooter().size(), titleLength + 6);
  const int neededWidth = static_cast<int>(std::min<std::size_t>(needed + 3, kMaxListWidth));
  listWidth = std::max(listWidth, neededWidth);
  ListGeometry g;
  g.left = g.right - listWidth;
  g.bottom = screenRows - 3;
  g.lines = g.bottom - 4 - 4;
  g.textWidth = g.right - g.left - 3;
  g.pageColumn = g.right - kPageTextLength;
  g.titleRoom = g.textWidth - 6;
  return g;
}

int CentringBlanks(int room, std::size_t length) {
  const double half = (room - static_cast<double>(length)) / 2.0;
  if (half <= 0) return 0;
  return basic::RoundInt16(std::min(half, 32767.0));
}

}  // namespace suite::select
