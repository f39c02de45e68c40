// The window of the selection list (select_list.h) from the slot's
// ListWidth and the block's ScreenRows: right column 79, left column
// L = 79 - ListWidth, top row 4, bottom row B = ScreenRows - 3, N = B - 8
// lines per page, W = 79 - L - 3 characters of text per line.
//
// A ListWidth outside 4..78 (no window would fit) counts as 78, and a
// ScreenRows outside 12..25 (a block that never set it) as 25, so that
// every window has at least one line of at least one character.
#pragma once

#include <cstddef>

namespace suite::select {

struct ListGeometry {
  int left = 0;        // L, the left frame column
  int right = 79;      // the right frame column
  int top = 4;         // the top frame row
  int bottom = 0;      // B, the bottom frame row
  int lines = 0;       // N, lines per page
  int text_width = 0;  // W, characters of text per line
};

inline constexpr int kMinListWidth = 4;
inline constexpr int kMaxListWidth = 78;
inline constexpr int kMinScreenRows = 12;
inline constexpr int kMaxScreenRows = 25;

ListGeometry GeometryOf(int list_width, int screen_rows);

// Half a count of blanks as the run time rounded it (to the even
// neighbour), never below 0.
int CentringBlanks(int room, std::size_t length);

}  // namespace suite::select
