#include "suite/ziduzo/communication_file.h"

#include <functional>
#include <string>

#include "ledger/catalogue.h"
#include "ledger/open_archives.h"
#include "shared/error_trap.h"
#include "suite/ziduzo/form_layout.h"

namespace suite::ziduzo {
namespace {

constexpr ledger::Archive kArchive = ledger::Archive::kCommunication;
constexpr std::int64_t kLength = ledger::CommunicationRecord::kLength;

int FileNumber() { return ledger::EntryOf(kArchive).file_number; }

// Opens the archive; false when the user gave up in the error box.
bool Open(core::Runtime& rt) {
  const ledger::ArchiveInputs in = ledger::InputsFrom(rt.block);
  return shared::Attempt(rt, [&] {
    rt.files.Close(FileNumber());
    // The list shows whole records only and the file is never written here.
    ledger::OpenArchive(rt, kArchive, in,
                        ledger::OpenChoice{.partial_last_record_read_past = true});
  });
}

void Close(core::Runtime& rt) {
  shared::Attempt(rt, [&] { rt.files.Close(FileNumber()); });
}

std::optional<ledger::CommunicationRecord> Read(core::Runtime& rt, std::int64_t rec) {
  std::optional<ledger::CommunicationRecord> record;
  shared::Attempt(rt, [&] {
    if (rec < 1 || rt.files.Length(FileNumber()) < rec * kLength) return;
    record = ledger::CommunicationRecord::Decode(rt.files.Get(FileNumber(), rec));
  });
  return record;
}

}  // namespace

std::optional<std::int64_t> CountRecords(core::Runtime& rt) {
  if (!Open(rt)) return std::nullopt;
  std::optional<std::int64_t> count;
  shared::Attempt(rt, [&] { count = rt.files.Length(FileNumber()) / kLength; });
  Close(rt);
  return count;
}

std::optional<ledger::CommunicationRecord> ReadCommunication(core::Runtime& rt, std::int64_t rec) {
  if (!Open(rt)) return std::nullopt;
  std::optional<ledger::CommunicationRecord> record = Read(rt, rec);
  Close(rt);
  return record;
}

std::optional<ledger::CommunicationRecord> StoreCommunication(
    core::Runtime& rt, std::int64_t rec, const ledger::CommunicationRecord& edited) {
  if (!Open(rt)) return std::nullopt;
  const int file = FileNumber();
  std::optional<ledger::CommunicationRecord> stored;
  if (shared::Attempt(rt, [&] { rt.files.LockRecord(file, rec, rec); })) {
    if (std::optional<ledger::CommunicationRecord> now = Read(rt, rec)) {
      CopyEditable(edited, *now);
      std::string bytes(static_cast<size_t>(kLength), ' ');
      now->Encode(bytes);
      if (shared::Attempt(rt, [&] { rt.files.Put(file, rec, bytes); })) stored = now;
    }
    shared::Attempt(rt, [&] { rt.files.UnlockRecord(file, rec, rec); });
  }
  Close(rt);
  return stored;
}

}  // namespace suite::ziduzo
