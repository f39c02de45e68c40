/*
 * Takes and frees single lock slots; the slot number LockFreeSlot returns is the one to hand to
 * UnlockSlot.
 */
#include "shared/hold_slots.h"

#include "runtime/error.h"

namespace suite::shared {

std::int64_t LockFreeSlot(core::Runtime& rt, int number, HoldSlots slots) {
  for (std::int64_t slot = slots.last; slot > slots.last - slots.count; --slot) {
    try {
      rt.files.LockRecord(number, slot, slot);
      return slot;
    } catch (const RuntimeError& e) {
      // This slot is taken, so the next one down is tried; other errors go to the caller.
      if (e.number() != kPermissionDenied) throw;
    }
  }
  Raise(kPermissionDenied, "every hold slot taken");
}

void UnlockSlot(core::Runtime& rt, int number, std::int64_t slot) {
  if (!rt.files.IsOpen(number)) return;
  try {
    rt.files.UnlockRecord(number, slot, slot);
  } catch (const RuntimeError&) {
    // not held any more: nothing to let go
  }
}

}  // namespace suite::shared
