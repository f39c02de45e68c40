// What arcfix opens: the archive a layout describes, in the one slot of the
// archive library it works in, and the record helpers its screen and its
// scripts use there.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/core/runtime.h"
#include "shared/archive/archive_library.h"
#include "shared/given_up.h"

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

// Runs `change`, a write of the slot's archive (a record and its keys, or
// the index rebuilt), as one statement of the error trap. A company table
// that the passes hold (ledger/table_hold.h) is changed only under its
// whole-file lock, taken as the company tables program takes it: a pass
// holding the table, or the company tables program editing it, shows
// "Accesso Impedito ... Attendere", tried again every 3 seconds, and Esc
// there gives the change up with nothing written. Under the lock a save
// another run left half done is finished first (shared/table_save.h), so
// the change lands on the whole table; the lock goes as soon as the change
// is done, so the table is never held while the user types. Reading needs
// no lock. `change` must not open the archive again (a close would let the
// lock go). GivenUp when the user gave the lock or the change up.
shared::Result<> ChangeArchive(core::Runtime& rt, archive::ArchiveLibrary& library, int slot,
                               const std::function<void()>& change);

}  // namespace suite::arcfix
