#include "annex/annex_hold.h"

#include <array>
#include <cstddef>

#include "annex/program_archives.h"
#include "ledger/archive_names.h"
#include "runtime/dos/files.h"
#include "runtime/error.h"
#include "shared/error_trap.h"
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

void UnlockWhole(core::Runtime& rt, int number) {
  if (!rt.files.IsOpen(number)) return;
  try {
    rt.files.UnlockFile(number);
  } catch (const RuntimeError&) {
    // not held any more: nothing to let go
  }
}

// The first free slot; 70 when every slot is held (or IMPAL is held whole).
std::int64_t TakeSlot(core::Runtime& rt, int number) {
  for (std::int64_t slot = kHoldRecord; slot > kHoldRecord - kHoldSlots; --slot) {
    try {
      rt.files.LockRecord(number, slot, slot);
      return slot;
    } catch (const RuntimeError& e) {
      if (e.number() != kPermissionDenied) throw;
    }
  }
  Raise(kPermissionDenied, "annex data held by another workstation");
}

std::optional<AnnexHold> TakeShared(core::Runtime& rt) {
  const int number = FileNumberOf(Archive::kAnnexSummary);
  AnnexHold hold;
  if (!shared::Attempt(rt, [&] { shared::Patiently([&] { hold.slot = TakeSlot(rt, number); }); }))
    return std::nullopt;
  return hold;
}

std::optional<AnnexHold> TakeExclusive(core::Runtime& rt) {
  for (std::size_t i = 0; i < kExclusiveOrder.size(); ++i) {
    const int number = FileNumberOf(kExclusiveOrder[i]);
    if (!shared::Attempt(rt, [&] { shared::Patiently([&] { rt.files.LockFile(number); }); })) {
      for (std::size_t j = 0; j < i; ++j) UnlockWhole(rt, FileNumberOf(kExclusiveOrder[j]));
      return std::nullopt;
    }
  }
  return AnnexHold{HoldKind::kExclusive, 0};
}

}  // namespace

std::optional<AnnexHold> TakeHold(core::Runtime& rt, HoldKind kind) {
  return kind == HoldKind::kShared ? TakeShared(rt) : TakeExclusive(rt);
}

void ReleaseHold(core::Runtime& rt, const AnnexHold& hold) {
  if (hold.kind == HoldKind::kExclusive) {
    for (Archive archive : kExclusiveOrder) UnlockWhole(rt, FileNumberOf(archive));
    return;
  }
  const int number = FileNumberOf(Archive::kAnnexSummary);
  if (!rt.files.IsOpen(number)) return;
  try {
    rt.files.UnlockRecord(number, hold.slot, hold.slot);
  } catch (const RuntimeError&) {
    // not held any more: nothing to let go
  }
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
