// How a run holds the company's annex data (PROGA, PROGV, PROGC, PROGS, the
// party totals of CLI and FOR, and IMPAL) against the other workstations,
// from the answer to the initialisation question to its last update.
//
//  1. Every run takes one hold on IMPAL cc .SYS, the summary that every run
//     writes at its end: after the initialisation question and before it
//     changes anything. A run that initialises takes it exclusive (one
//     run's clearing must not wipe another's additions, nor another's
//     additions fall half before and half after it); the others shared.
//  2. Shared: the first of the kHoldSlots records at the far end of
//     IMPAL's lock space (kHoldRecord, kHoldRecord - 1, ...) that no one
//     holds, locked on IMPAL's own file number. Each run that only adds
//     takes a slot of its own, so up to kHoldSlots of them stand side by
//     side; with every slot taken, the next one waits as in 4. Nobody reads
//     or writes those records (IMPAL uses record 1 only), so the locks are
//     in the way of an exclusive hold alone.
//  3. Exclusive: IMPAL locked whole on its own file number (its whole lock
//     space, the slots with it), which no other hold, shared or exclusive,
//     can stand beside, and which no slot can be taken beside; then PROGA, PROGV,
//     PROGC, PROGS, CLI and FOR locked whole, in this order.
//  4. A hold that meets another is 70, "Accesso Impedito ... Attendere":
//     the error box, retried every 3 seconds by itself until the other run
//     has ended. Esc there gives the run up before it has changed anything,
//     what it had taken of the hold let go.
//  5. No deadlock: a run waits for a lock only while taking its hold, and
//     once IMPAL is its own, in step 3, only for a file whose records
//     someone locks for one statement. Such a record lock is held either by
//     a run with a shared hold, which cannot exist beside IMPAL locked
//     whole, or by a program that waits for no lock while it holds one.
//     So no two runs ever wait for each other, and a run never waits for
//     itself (each lock is taken once, on a number that holds no other).
//  6. Under the exclusive hold the files are the run's own: their records
//     are read and written without a lock of their own, and reading them
//     needs no look at the locks of others (ChangeHeldRecord). Under a
//     shared hold, every record is changed by one locked read-change-write
//     (shared/statements.h), as other shared holders add to it too.
//  7. ReleaseHold lets the hold go once the pass has written its last
//     total; a run that ends any other way closes its files, which lets
//     the locks go with them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ledger/records.h"
#include "runtime/core/runtime.h"
#include "shared/given_up.h"
#include "shared/hold_slots.h"

namespace suite::annex {

enum class HoldKind {
  kShared,     // a run that only adds
  kExclusive,  // a run that clears first
};

// The slots of the shared holds (shared/hold_slots.h): IMPAL records
// kHoldRecord - kHoldSlots + 1 to kHoldRecord, the last the lock space has.
inline constexpr std::int64_t kHoldSlots = 64;
inline constexpr std::int64_t kHoldRecord =
    shared::SlotsAtEnd(ledger::AnnexSummary::kLength, kHoldSlots).last;

struct AnnexHold {
  HoldKind kind = HoldKind::kShared;
  std::int64_t slot = 0;  // shared: the IMPAL record locked
};

// Takes the hold (1-4); GivenUp when the user gave it up with Esc, with
// nothing held.
shared::Result<AnnexHold> TakeHold(core::Runtime& rt, HoldKind kind);

// Lets the hold go (7); what is not held any more is passed over.
void ReleaseHold(core::Runtime& rt, const AnnexHold& hold);

// One change of record `record` of file `number` (6): `change` gets its
// bytes and changes them in place. Raises as the statements do; the caller
// runs it inside RunStatement.
void ChangeHeldRecord(core::Runtime& rt, HoldKind kind, int number, std::int64_t record,
                      const std::function<void(std::string&)>& change);

// The same for a record of the ledger: `change` gets it decoded, and what
// it leaves is encoded in its place.
template <class Record, class Change>
void ChangeHeldAs(core::Runtime& rt, HoldKind kind, int number, std::int64_t record,
                  Change&& change) {
  ChangeHeldRecord(rt, kind, number, record, [&](std::string& bytes) {
    Record decoded = Record::Decode(bytes);
    change(decoded);
    decoded.Encode(bytes);
  });
}

}  // namespace suite::annex
