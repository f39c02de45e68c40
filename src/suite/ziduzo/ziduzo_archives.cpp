/*
 * Gives the form its disk access: communication records are counted, read and stored, settings
 * entries are counted, and the list's scratch index is built. The archive functions share one
 * pattern: Open, work on the catalogue's file number, Close. Once Open has succeeded, a failing
 * step still reaches Close before the empty optional is returned. BuildListIndex works from
 * records already in memory, such as the vector ReadCommunications returns, and takes the record
 * number from the position there.
 */
#include "suite/ziduzo/ziduzo_archives.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ledger/archive_names.h"
#include "ledger/catalogue.h"
#include "ledger/open_archives.h"
#include "runtime/basic/text.h"
#include "runtime/index/command_text.h"
#include "shared/frame.h"
#include "shared/statements.h"
#include "suite/ziduzo/form_values.h"

namespace suite::ziduzo {
namespace {

using ledger::CommunicationRecord;

constexpr ledger::Archive kArchive = ledger::Archive::kCommunication;
constexpr int kSettingsSlot = 2;
// Seven digits, as ListKey's %07lld prints them; with YearKey's four they make kListKeyLength. Up
// to this record number the difference stays non-negative and the width fixed, so text order is
// number order.
constexpr std::int64_t kKeyTop = 9999999;
constexpr int kYearTop = 9999;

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
  // Integer division drops a partial last record: 450 bytes count as 2 records of 200.
  return *length / CommunicationRecord::kLength;
}

// Whether record `rec` is one of the open archive's.
bool Holds(core::Runtime& rt, std::int64_t rec) {
  // Needs the archive open. A length that was given up gives false, so callers treat the record as
  // not there.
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

std::optional<std::vector<CommunicationRecord>> ReadCommunications(core::Runtime& rt) {
  if (!Open(rt)) return std::nullopt;
  // Stays empty until the last record has been read. An archive without records therefore returns
  // an empty vector, and a given-up read returns nothing.
  std::optional<std::vector<CommunicationRecord>> all;
  if (const shared::Result<std::int64_t> count = Count(rt)) {
    std::vector<CommunicationRecord> records;
    bool whole = true;
    for (std::int64_t rec = 1; whole && rec <= *count; ++rec) {
      shared::Result<CommunicationRecord> record =
          shared::ReadAs<CommunicationRecord>(rt, FileNumber(), rec);
      whole = static_cast<bool>(record);
      if (whole) records.push_back(*std::move(record));
    }
    if (whole) all = std::move(records);
  }
  Close(rt);
  return all;
}

std::optional<CommunicationRecord> StoreCommunication(core::Runtime& rt, std::int64_t rec,
                                                      const CommunicationRecord& edited) {
  if (!Open(rt)) return std::nullopt;
  std::optional<CommunicationRecord> stored;
  if (Holds(rt, rec)) {
    // The whole read-change-write is one statement, so a retry reads the record afresh instead of
    // reusing an earlier copy.
    stored = shared::RunStatement(rt, [&] {
               CommunicationRecord now;
               shared::UpdateRecord(rt, FileNumber(), rec, [&](std::string& bytes) {
                 now = CommunicationRecord::Decode(bytes);
                 // The direction matters: `now` is the base and takes the editable fields of
                 // `edited`. The other way round, old figures from the form would go over the
                 // archive's.
                 CopyEditable(edited, now);
                 // Blanked to full length after decoding and before encoding, so bytes that belong
                 // to no field are written as blanks.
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
  // Without the layout the table goes back as default-constructed; a count that is given up leaves
  // `records` at that same default.
  if (!library.LoadLayout(ledger::kTelematicSettingsLayout, kSettingsSlot)) return table;
  if (const shared::Result<std::int32_t> records =
          shared::RunStatement(rt, [&] { return library.RecordCount(kSettingsSlot); }))
    table.records = *records;
  library.CloseArchive(kSettingsSlot);
  return table;
}

std::string YearKey(std::string_view year) {
  int value = 0;
  const std::string_view digits = basic::WithoutOuterBlanks(year);
  if (digits.size() == 4 && digits.find_first_not_of("0123456789") == std::string_view::npos)
    value = std::stoi(std::string(digits));
  // Subtracting turns ascending key order into newest first: 2003 gives 7996, 2004 gives 7995.
  // Year 9999 gives 0, padded to "0000" to keep four characters.
  const std::string text = std::to_string(kYearTop - value);
  return std::string(4 - text.size(), '0') + text;
}

std::string ListKey(std::string_view year, std::int64_t rec) {
  char text[24];
  std::snprintf(text, sizeof text, "%07lld", static_cast<long long>(kKeyTop - rec));
  return YearKey(year) + text;
}

std::string ListIndexName(const core::Runtime& rt) {
  // The workstation number in the name keeps two workstations from building their lists in the
  // same file.
  return ledger::OnDataDrive(rt.block, "ZIDLST" + std::to_string(rt.block.workstation_no));
}

shared::Result<int> BuildListIndex(core::Runtime& rt, archive::ArchiveLibrary& library,
                                   const std::vector<CommunicationRecord>& records) {
  // The name is resolved as a statement of its own, before any engine command, so giving up here
  // leaves no rebuild begun.
  const shared::Result<std::string> base =
      shared::RunStatement(rt, [&] { return library.IndexBaseName(ListIndexName(rt)); });
  if (!base) return shared::kGivenUp;
  // A full disk is the box's (Enter builds it again); any other status is
  // the caller's to tell.
  return shared::RunStatement(rt, [&] {
    float number = 0;
    core::DbCommand(rt, index::BeginRebuild(), number);
    int status = core::DbCommand(rt, index::Create(*base, kListKeyLength, 1, kListSlot), number);
    // Its result is dropped on purpose: giving up the toggle does not stop the build.
    static_cast<void>(shared::RunStatement(rt, [&] { shared::WorkDirToggle(rt); }));
    // Records count from 1 and the vector from 0, hence i + 1. The first status other than 0 ends
    // the loop and also skips the commit.
    for (std::size_t i = 0; status == 0 && i < records.size(); ++i)
      status = core::DbCommand(
          rt, index::Build(ListKey(records[i].Year(), static_cast<std::int64_t>(i) + 1)), number);
    if (status == 0) status = core::DbCommand(rt, index::Commit(), number);
    // Sent after a failure too, so a begun rebuild is closed. Its own status is not taken, which
    // keeps the earlier one for the caller.
    core::DbCommand(rt, index::EndRebuild(), number);
    // Raised after EndRebuild, so that a retry starts again from BeginRebuild with the previous
    // round ended.
    ledger::RaiseWhenDiskFull(static_cast<std::int16_t>(status), ListIndexName(rt));
    return status;
  });
}

}  // namespace suite::ziduzo
