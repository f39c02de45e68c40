// The window of the selection list (select_list.h) from the slot's
// ListWidth and the block's ScreenRows: right column 79, left column
// L = 79 - ListWidth, top row 4, bottom row B = ScreenRows - 3, N = B - 8
// lines per page, W = 79 - L - 3 characters of text per line.
//
// A ListWidth outside 4..78 (no window would fit) counts as 78, and a
// ScreenRows outside 12..25 (a block that never set it) as 25, so that
// every window has at least one line of at least one character.
//
// What row 5 and row B - 1 hold must stay inside the frame: the title in
// the first W - 6 columns inside it, a blank, then the page text
// ("Pag." and three digits) in the last seven (columns 72 to 78); the
// footer in W columns. A window too narrow for its title or footer is
// widened to the left until they fit, up to the widest window (L = 1,
// W = 75); a title longer than even that room (more than 69 characters)
// is cut at its end, so the page text always stays whole.
#pragma once

#include <cstddef>
#include <string>

namespace suite::select {

struct ListGeometry {
  int left = 0;         // L, the left frame column
  int right = 79;       // the right frame column
  int top = 4;          // the top frame row
  int bottom = 0;       // B, the bottom frame row
  int lines = 0;        // N, lines per page
  int text_width = 0;   // W, characters of text per line
  int page_column = 0;  // where "Pag." starts: the page text ends inside the frame
  int title_room = 0;   // W - 6: the columns the title is centred in, from L + 1
};

inline constexpr int kMinListWidth = 4;
inline constexpr int kMaxListWidth = 78;
inline constexpr int kMinScreenRows = 12;
inline constexpr int kMaxScreenRows = 25;
inline constexpr int kPageTextLength = 7;  // "Pag." and the page number in three

// The footer: arrows up and down, " PgUp PgDn Enter Esc".
std::string ListFooter();

// The window for a title of `title_length` characters.
ListGeometry GeometryOf(int list_width, int screen_rows, std::size_t title_length = 0);

// Half a count of blanks as the run time rounded it (to the even
// neighbour), never below 0.
int CentringBlanks(int room, std::size_t length);

}  // namespace suite::select
