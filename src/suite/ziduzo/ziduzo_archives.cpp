#include "suite/ziduzo/ziduzo_archives.h"

#include <cstdio>
#include <string>

#include "ledger/archive_names.h"
#include "ledger/catalogue.h"
#include "ledger/open_archives.h"
#include "runtime/index/command_text.h"
#include "shared/frame.h"
#include "shared/statements.h"
#include "suite/ziduzo/form_values.h"

namespace suite::ziduzo {
namespace {

using ledger::CommunicationRecord;

constexpr ledger::Archive kArchive = ledger::Archive::kCommunication;
constexpr int kSettingsSlot = 2;
constexpr std::int64_t kKeyTop = 9999999;

int FileNumber() { return ledger::EntryOf(kArchive).file_number; }

// Opens the archive.
shared::Result<> Open(core::Runtime& rt) {
  const ledger::ArchiveInputs in = ledger::InputsFrom(rt.block);
  // The list shows whole records only and the file is never written here.
  if (!shared::OpenWithIndex(rt, FileNumber(), ledger::DataFileName(kArchive, in), [&] {
        return ledger::OpenArchive(rt, kArchive, in,
                                   ledger::OpenChoice{.partial_last_record_read_past = true});
      }))
    return shared::kGivenUp;
  return {};
}

void Close(core::Runtime& rt) { shared::CloseFile(rt, FileNumber()); }

// The whole records of the open archive.
shared::Result<std::int64_t> Count(core::Runtime& rt) {
  const shared::Result<std::int64_t> length = shared::LengthOf(rt, FileNumber());
  if (!length) return shared::kGivenUp;
  return *length / CommunicationRecord::kLength;
}

// Whether record `rec` is one of the open archive's.
bool Holds(core::Runtime& rt, std::int64_t rec) {
  const shared::Result<std::int64_t> count = Count(rt);
  return count && rec >= 1 && rec <= *count;
}

}  // namespace

std::optional<std::int64_t> CountRecords(core::Runtime& rt) {
  if (!Open(rt)) return std::nullopt;
  std::optional<std::int64_t> count = Count(rt).optional();
  Close(rt);
  return count;
}

std::optional<CommunicationRecord> ReadCommunication(core::Runtime& rt, std::int64_t rec) {
  if (!Open(rt)) return std::nullopt;
  std::optional<CommunicationRecord> record;
  if (Holds(rt, rec))
    record = shared::ReadAs<CommunicationRecord>(rt, FileNumber(), rec).optional();
  Close(rt);
  return record;
}

std::optional<CommunicationRecord> StoreCommunication(core::Runtime& rt, std::int64_t rec,
                                                      const CommunicationRecord& edited) {
  if (!Open(rt)) return std::nullopt;
  std::optional<CommunicationRecord> stored;
  if (Holds(rt, rec)) {
    stored = shared::RunStatement(rt, [&] {
               CommunicationRecord now;
               shared::UpdateRecord(rt, FileNumber(), rec, [&](std::string& bytes) {
                 now = CommunicationRecord::Decode(bytes);
                 CopyEditable(edited, now);
                 bytes.assign(static_cast<std::size_t>(CommunicationRecord::kLength), ' ');
                 now.Encode(bytes);
               });
               return now;
             }).optional();
  }
  Close(rt);
  return stored;
}

SettingsTable ReadSettingsTable(core::Runtime& rt) {
  archive::ArchiveLibrary library(rt);
  SettingsTable table;
  if (!library.LoadLayout(ledger::kTelematicSettingsLayout, kSettingsSlot)) return table;
  if (const shared::Result<std::int32_t> records =
          shared::RunStatement(rt, [&] { return library.RecordCount(kSettingsSlot); }))
    table.records = *records;
  library.CloseArchive(kSettingsSlot);
  return table;
}

std::string ListKey(std::int64_t rec) {
  char text[24];
  std::snprintf(text, sizeof text, "%07lld", static_cast<long long>(kKeyTop - rec));
  return text;
}

std::string ListIndexName(const core::Runtime& rt) {
  return ledger::OnDataDrive(rt.block, "ZIDLST" + std::to_string(rt.block.workstation_no));
}

int BuildListIndex(core::Runtime& rt, archive::ArchiveLibrary& library, std::int64_t count) {
  const shared::Result<std::string> base =
      shared::RunStatement(rt, [&] { return library.IndexBaseName(ListIndexName(rt)); });
  if (!base) return -1;
  float number = 0;
  core::DbCommand(rt, index::BeginRebuild(), number);
  int status = core::DbCommand(rt, index::Create(*base, kListKeyLength, 1, kListSlot), number);
  static_cast<void>(shared::RunStatement(rt, [&] { shared::WorkDirToggle(rt); }));
  for (std::int64_t rec = 1; status == 0 && rec <= count; ++rec)
    status = core::DbCommand(rt, index::Build(ListKey(rec)), number);
  if (status == 0) status = core::DbCommand(rt, index::Commit(), number);
  core::DbCommand(rt, index::EndRebuild(), number);
  return status;
}

}  // namespace suite::ziduzo
