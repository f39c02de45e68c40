// Holds between workstations made of lock slots: records at the far end of
// a random file's lock space, past any record the file will ever hold, that
// nobody reads or writes. A holder locks one free slot of its own, so that
// many holders stand side by side; whoever locks the file whole (or the
// whole slot range) can do so only while no slot is held, and while it
// holds that lock no slot can be taken. The locks are the file number's:
// they go with its close.
#pragma once

#include <cstdint>

#include "runtime/core/runtime.h"
#include "runtime/dos/share.h"

namespace suite::shared {

// Slots last, last - 1, ... last - count + 1 (record numbers).
struct HoldSlots {
  std::int64_t last = 0;
  std::int64_t count = 0;
};

// The `count` slots at the end of the lock space of a file of
// `record_length`-byte records.
constexpr HoldSlots SlotsAtEnd(int record_length, std::int64_t count) {
  return {dos::kDataLimit / record_length, count};
}

// Locks the first free slot, from the last one down, on file `number` and
// gives its record number; 70 when every slot is held, or when the file is
// locked whole by another open. A piece of a statement (it raises).
std::int64_t LockFreeSlot(core::Runtime& rt, int number, HoldSlots slots);

// Lets slot `slot` of file `number` go; one not held any more (or the file
// closed) is passed over.
void UnlockSlot(core::Runtime& rt, int number, std::int64_t slot);

}  // namespace suite::shared
