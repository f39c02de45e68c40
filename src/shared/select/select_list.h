// The selection list: the user picks a record of an archive slot from a
// paged list in key order, optionally only the records that pass the
// active filter (FilterText, kept in select_state.h; filter.h reads it).
//
// SelectRecord(rt, library, slot, key_number) -> the record chosen with
// Enter, the record negated when chosen with Tab, 0 for Esc or when
// nothing is listed.
//
// Geometry: columns L..79, rows 4..B, N lines of W characters
// (list_geometry.h). Line i lies at row 6 + i, column L + 1; the last one
// shares row B - 2 with the lower rule.
//
// Steps:
//  1. Rows 4..B, columns L..79 saved; DrawBox there (frame TitleColour,
//     inside WindowColour, text AccentColour); cursor hidden.
//  2. Row 5, column L + 1: (W - len - 6) / 2 blanks and "SELEZIONE " +
//     LayoutName. Row B - 1: (W - len) / 2 blanks and the footer (arrows up
//     and down, " PgUp PgDn Enter Esc"). Halves go to the even neighbour.
//     A window too narrow for them is widened (list_geometry.h), so they
//     never run over the frame or into the page text.
//  3. Rows 6 and B - 2 from column L + 1: W + 2 characters 205, AccentColour.
//  4. The start key: InputField at column L + 2, row 7, length W, kind " ".
//     A leaving key (Esc, a cursor key) closes the list: 0.
//  5. "G\" key "\" slot "\" + the key in upper case; 15 counts as found.
//  6. The page is filled: records in key order from the position, each
//     listed when the filter passes it ("N\" slot steps on), until N are
//     listed or the index ends. An empty first page closes the list: 0.
//     Line texts: for each list column "field[,width]", a blank and the
//     field's text (padded or cut to the width when one is given), the
//     whole padded or cut to W. The page: "Pag." and the page number in
//     three characters at row 5, column 72 (it ends inside the frame), then
//     every line as a blank, its text and a blank (W + 2 blanks where there
//     is no line), NormalColour on WindowColour. On a short page the row
//     of line N keeps the lower rule.
//  7. The current line is painted WindowColour on NormalColour between
//     characters 16 and 17; the line it leaves goes back to normal.
//  8. Keys: Esc 0; Enter the line's record; Tab the record negated; Up and
//     Down move, wrapping round the page; PgDn (only on a full page) the
//     next page, continuing the scan; PgUp (only past page 1) the page
//     before; any other key does nothing.
//  9. Closing puts the saved rectangle back.
//
// Paging rules:
//  - PgDn on a full page whose continuation holds no line (the index ends
//    right after it, or no further record passes the filter) leaves the
//    page as it is: an empty page would offer a line whose record is not
//    shown.
//  - PgUp back to page 1 positions again with the typed key. Without a
//    filter, to another page it steps back N + (lines on the page) entries
//    with "P\" slot "\" key. With a filter that would count hidden records
//    as lines, so the list positions again with the typed key and scans
//    forward to the page wanted: the page shows exactly what it showed.
//
// Failures of reading a record go to the program's error trap (Attempt);
// Esc there leaves the slot's record as it was.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/core/runtime.h"
#include "shared/archive/archive_library.h"
#include "shared/select/list_geometry.h"
#include "shared/select/select_state.h"

namespace suite::select {

std::int32_t SelectRecord(core::Runtime& rt, archive::ArchiveLibrary& library, int slot,
                          int key_number);

}  // namespace suite::select
