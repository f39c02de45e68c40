// Layout files (".TRK"): what an archive slot is made of.
//
// A layout is read item by item as INPUT # reads a text file: items are
// separated by commas or line ends, and an item may be a text in double
// quotes (key parts such as "@3,5" must be, for their comma). In order:
//  1. the data file name pattern (name_pattern.h);
//  2. five whole numbers: field count (0..150), key count (0..10), key
//     length (1..250 when there are keys, else 0..250), list column count
//     (0..10), list width;
//  3. for each field: its name, its type (the item's first character, a
//     blank for an empty item) and its width (0..32767);
//  4. for each key: four key part definitions (key_text.h; empty items are
//     allowed and end the key);
//  5. for each list column: its definition, a field number optionally
//     followed by "," and a width.
// Items after these are not read.
//
// A layout with too few items is Input past end (62); a number item that is
// not a whole number in its range ("12x", "-1", "3.5", a width of 40000) is
// Illegal function call (5). Either way nothing of the layout is kept.
#pragma once

#include <functional>
#include <string>

#include "runtime/dos/files.h"
#include "shared/archive/slot.h"

namespace suite::archive {

// The next item of the layout file; raises 62 when there is none.
using ItemReader = std::function<std::string()>;

// Fills layout items 1-5 into `slot` (data_name holds the pattern, not yet
// expanded) and maps the fields (MapFields). On a failure `slot` is left
// as it was.
void ReadLayout(const ItemReader& next, Slot& slot);

// ReadLayout from the layout file `path` (a DOS name), opened for input as
// file LayoutFileNumber and closed again however the read ends. Raises as
// the open, the read and the close do.
void ReadLayoutFile(dos::FileTable& files, const std::string& path, Slot& slot);

}  // namespace suite::archive
