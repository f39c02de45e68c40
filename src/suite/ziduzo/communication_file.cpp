#include "suite/ziduzo/communication_file.h"

#include <functional>
#include <string>

#include "ledger/catalogue.h"
#include "ledger/open_archives.h"
#include "shared/error_trap.h"
#include "shared/statements.h"
#include "suite/ziduzo/form_layout.h"

namespace suite::ziduzo {
namespace {

constexpr ledger::Archive kArchive = ledger::Archive::kCommunication;
constexpr std::int64_t kLength = ledger::CommunicationRecord::kLength;

int FileNumber() { return ledger::EntryOf(kArchive).file_number; }

// Opens the archive; false when the user gave up in the error box.
bool Open(core::Runtime& rt) {
  const ledger::ArchiveInputs in = ledger::InputsFrom(rt.block);
  // The list shows whole records only and the file is never written here.
  return shared::OpenIndexed(rt, FileNumber(), ledger::DataFileName(kArchive, in),
                             [&] {
                               return ledger::OpenArchive(
                                   rt, kArchive, in,
                                   ledger::OpenChoice{.partial_last_record_read_past = true});
                             })
      .has_value();
}

void Close(core::Runtime& rt) { shared::CloseFile(rt, FileNumber()); }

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
  shared::Attempt(rt, [&] {
    if (rec < 1 || rt.files.Length(file) < rec * kLength) return;
    ledger::CommunicationRecord now;
    shared::UpdateRecord(rt, file, rec, [&](std::string& bytes) {
      now = ledger::CommunicationRecord::Decode(bytes);
      CopyEditable(edited, now);
      bytes.assign(static_cast<size_t>(kLength), ' ');
      now.Encode(bytes);
    });
    stored = now;
  });
  Close(rt);
  return stored;
}

}  // namespace suite::ziduzo
