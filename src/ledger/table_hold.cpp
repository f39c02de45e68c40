#include "ledger/table_hold.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "ledger/archive_names.h"
#include "ledger/open_archives.h"
#include "runtime/dos/files.h"
#include "runtime/error.h"
#include "shared/statements.h"

namespace suite::ledger {
namespace {

// The table and its index as its name now finds them (4).
void OpenAgain(core::Runtime& rt, Archive archive) {
  const ArchiveInputs in = InputsFrom(rt.block);
  rt.files.Close(EntryOf(archive).file_number);
  const OpenedArchive opened = OpenArchive(rt, archive, in);
  shared::RequireIndex(opened.records, opened.index_status, IndexName(archive, in));
}

// The host file a DOS name names; empty when it names none.
std::filesystem::path HostFile(const core::Runtime& rt, std::string_view name) {
  try {
    return rt.drives.Resolve(name, false);
  } catch (const RuntimeError&) {
    return {};
  }
}

}  // namespace

std::optional<Archive> HeldTableNamed(const core::Runtime& rt, std::string_view data_name) {
  const std::filesystem::path file = HostFile(rt, data_name);
  if (file.empty()) return std::nullopt;
  const ArchiveInputs in = InputsFrom(rt.block);
  for (const Archive archive : kHeldTables) {
    const std::filesystem::path held = HostFile(rt, DataFileName(archive, in));
    if (held.empty()) continue;
    // Two spellings of one file (a directory given, a link) are one table.
    std::error_code error;
    if (held == file || std::filesystem::equivalent(held, file, error)) return archive;
  }
  return std::nullopt;
}

shared::HoldSlots TableHoldSlots(Archive archive) {
  return shared::SlotsAtEnd(EntryOf(archive).record_length, kTableHoldSlots);
}

shared::Result<TableHold> TakeTableHold(core::Runtime& rt, Archive archive) {
  const int number = EntryOf(archive).file_number;
  const shared::HoldSlots slots = TableHoldSlots(archive);
  const shared::Result<std::int64_t> slot = shared::RunStatement(rt, [&] {
    std::int64_t taken = 0;
    shared::Patiently([&] {
      if (!rt.files.IsOpen(number) || rt.files.Replaced(number)) OpenAgain(rt, archive);
      taken = shared::LockFreeSlot(rt, number, slots);
      if (!rt.files.Replaced(number)) return;
      // Replaced while the slot was taken: a save has just ended, and the
      // next try holds its file.
      shared::UnlockSlot(rt, number, taken);
      Raise(kPermissionDenied, "table replaced while its hold was taken");
    });
    return taken;
  });
  if (!slot) return shared::kGivenUp;
  return TableHold{archive, *slot};
}

void ReleaseTableHold(core::Runtime& rt, const TableHold& hold) {
  shared::UnlockSlot(rt, EntryOf(hold.archive).file_number, hold.slot);
}

}  // namespace suite::ledger
