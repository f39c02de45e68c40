// A pass's hold on a company table it reads (the VAT codes of TABIVA.SYS),
// so that it works on one whole version of the table from its first lookup
// to its last.
//
// The company tables program locks a table file whole, its whole lock space,
// from the opening of the table for editing until its save is done
// (tables/setupco_archives.h). A pass (DAVUZARE, VATCLOSE, VATCOMM) takes
// one of kTableHoldSlots slots at the far end of the same lock space
// (shared/hold_slots.h), on the file number it has the table open on,
// before it counts the codes or looks one up, and keeps it until it has
// used the table for the last time:
//  1. While a pass holds a slot, the table cannot be locked whole: the
//     company tables program waits at its opening in the error box
//     ("Accesso Impedito ... Attendere", tried again every 3 seconds), and
//     Esc there edits and saves nothing.
//  2. While the company tables program holds the table, no slot can be
//     taken: the pass waits at its start in the same box, and Esc gives the
//     pass up before it has read the table.
//  3. Passes do not stand in each other's way: each takes a slot of its own,
//     and the slots lie past every record, so no read meets them.
// So no save falls between a pass's lookup of a code and its reading of the
// record found, nor between two lookups of one pass: a record number found
// under the hold stays the code's until the hold goes.
//  4. After a wait the pass reads the table as the save left it. A save that
//     puts a new file in the old one's place would leave the pass holding
//     the old file: when the table's name names another file than the one
//     open (before the slot is taken, or after), the table and its index are
//     opened again on their numbers and the slot taken on the new file. For
//     this to hold, such a save keeps the old file locked whole until the
//     new file and its index are both in place: the new file takes no lock
//     of its own, so a pass may hold it as soon as it has its name.
//  5. No deadlock: the company tables program holds nothing while it waits
//     for a table, and waits for nothing while it holds one; a pass waits
//     for the table only while taking its hold.
//  6. The slot goes with ReleaseTableHold, or with the close of the table.
// Whoever else changes a held table (the archive utility) locks it whole as
// the company tables program does, for the change alone.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "ledger/catalogue.h"
#include "runtime/core/runtime.h"
#include "shared/given_up.h"
#include "shared/hold_slots.h"

namespace suite::ledger {

inline constexpr std::int64_t kTableHoldSlots = 64;

// The tables the passes hold.
inline constexpr std::array kHeldTables{Archive::kVatCodes};

// The held table the data file `data_name` ("F:TABIVA.SYS", a path of the
// drive allowed) is for the block's company: the same host file as its
// DataFileName. Nothing for any other file, or a name that names none.
std::optional<Archive> HeldTableNamed(const core::Runtime& rt, std::string_view data_name);

struct TableHold {
  Archive archive = Archive::kVatCodes;
  std::int64_t slot = 0;  // the record locked
};

// The slots of a table's holds.
shared::HoldSlots TableHoldSlots(Archive archive);

// Takes the hold on `archive`, open (or opened here) on its catalogue
// number with its index on its channel; GivenUp when the user gave it up in
// the box, with nothing held.
shared::Result<TableHold> TakeTableHold(core::Runtime& rt, Archive archive);

// Lets the hold go; a table closed meanwhile is passed over.
void ReleaseTableHold(core::Runtime& rt, const TableHold& hold);

}  // namespace suite::ledger
