// What arcfix opens: the archive a layout describes, in the one slot of the
// archive library it works in, and the record helpers its screen and its
// scripts use there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "shared/archive/archive_library.h"

namespace suite::arcfix {

// The one slot arcfix works in.
inline constexpr int kSlot = 1;

// The record now in the slot as a line for a script: its number and every
// field's text, each converted to UTF-8, joined by tabs. (Converted one by
// one: a tab byte inside a field shows as its glyph and cannot be taken
// for a separator.)
std::string RecordLine(archive::ArchiveLibrary& library, int slot);

// The field a command names: a field number 1..count, or a field's name
// (trimmed, without regard to case of a..z). 0 when it names none.
int FieldOf(const archive::Slot& slot, std::string_view nameOrNumber);

// Makes the slot's record a new, empty one: the data file opened again
// (so nothing of the record read last, a dBASE III deletion mark included,
// is left) and every field set to empty text.
void BlankRecord(archive::ArchiveLibrary& library, int slot);

}  // namespace suite::arcfix
