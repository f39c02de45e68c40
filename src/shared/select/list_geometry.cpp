#include "shared/select/list_geometry.h"

#include <algorithm>

#include "runtime/basic/numbers.h"

namespace suite::select {

ListGeometry GeometryOf(int list_width, int screen_rows) {
  if (list_width < kMinListWidth || list_width > kMaxListWidth) list_width = kMaxListWidth;
  if (screen_rows < kMinScreenRows || screen_rows > kMaxScreenRows) screen_rows = kMaxScreenRows;
  ListGeometry g;
  g.left = g.right - list_width;
  g.bottom = screen_rows - 3;
  g.lines = g.bottom - 4 - 4;
  g.text_width = g.right - g.left - 3;
  return g;
}

int CentringBlanks(int room, std::size_t length) {
  const double half = (room - static_cast<double>(length)) / 2.0;
  if (half <= 0) return 0;
  return basic::RoundInt16(std::min(half, 32767.0));
}

}  // namespace suite::select
