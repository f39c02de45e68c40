#include "annex/annex_hold.h"

#include <array>
#include <cstddef>

#include "annex/davuzare_archives.h"
#include "ledger/archive_names.h"
#include "runtime/dos/files.h"
#include "runtime/error.h"
#include "shared/hold_slots.h"
#include "shared/statements.h"

namespace suite::annex {
namespace {

using ledger::Archive;

// Step 3, IMPAL first.
constexpr std::array kExclusiveOrder = {
    Archive::kAnnexSummary,        Archive::kPurchaseProgressives, Archive::kSalesProgressives,
    Archive::kReceiptProgressives, Archive::kOtherProgressives,    Archive::kCustomers,
    Archive::kSuppliers,
};

// Lets a lock of file `number` go with `unlock`; one not held any more (or
// the file closed) is passed over.
template <class Unlock>
void LetGo(core::Runtime& rt, int number, Unlock&& unlock) {
  if (!rt.files.IsOpen(number)) return;
  try {
    unlock();
  } catch (const RuntimeError&) {
    // not held any more: nothing to let go
  }
}

void UnlockWhole(core::Runtime& rt, int number) {
  LetGo(rt, number, [&] { rt.files.UnlockFile(number); });
}

shared::Result<AnnexHold> TakeShared(core::Runtime& rt) {
  const int number = FileNumberOf(Archive::kAnnexSummary);
  const shared::Result<std::int64_t> slot = shared::RunStatement(rt, [&] {
    std::int64_t taken = 0;
    shared::Patiently([&] {
      taken = shared::LockFreeSlot(rt, number, {.last = kHoldRecord, .count = kHoldSlots});
    });
    return taken;
  });
  if (!slot) return shared::kGivenUp;
  return AnnexHold{HoldKind::kShared, *slot};
}

shared::Result<AnnexHold> TakeExclusive(core::Runtime& rt) {
  for (std::size_t i = 0; i < kExclusiveOrder.size(); ++i) {
    const int number = FileNumberOf(kExclusiveOrder[i]);
    if (!shared::RunStatement(rt, [&] { shared::Patiently([&] { rt.files.LockFile(number); }); })) {
      for (std::size_t j = 0; j < i; ++j) UnlockWhole(rt, FileNumberOf(kExclusiveOrder[j]));
      return shared::kGivenUp;
    }
  }
  return AnnexHold{HoldKind::kExclusive, 0};
}

}  // namespace

shared::Result<AnnexHold> TakeHold(core::Runtime& rt, HoldKind kind) {
  return kind == HoldKind::kShared ? TakeShared(rt) : TakeExclusive(rt);
}

void ReleaseHold(core::Runtime& rt, const AnnexHold& hold) {
  if (hold.kind == HoldKind::kExclusive) {
    for (Archive archive : kExclusiveOrder) UnlockWhole(rt, FileNumberOf(archive));
    return;
  }
  shared::UnlockSlot(rt, FileNumberOf(Archive::kAnnexSummary), hold.slot);
}

void ChangeHeldRecord(core::Runtime& rt, HoldKind kind, int number, std::int64_t record,
                      const std::function<void(std::string&)>& change) {
  if (kind == HoldKind::kShared) {
    shared::UpdateRecord(rt, number, record, change);
    return;
  }
  std::string bytes = rt.files.Get(number, record);
  change(bytes);
  rt.files.Put(number, record, bytes);
}

}  // namespace suite::annex
