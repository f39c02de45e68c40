/*
 * Opens the files of the annual closing and moves its two single records, the summary and the
 * pro-rata setting, in and out of memory. The reads and the write find their file by the number
 * FileOf gives, so OpenClosingArchives has to succeed before they are used. An abandoned read
 * comes back as zeros, while an abandoned open or write is reported as GivenUp.
 */
#include "closing/vatclose_archives.h"

#include <array>
#include <string>

#include "ledger/open_archives.h"
#include "ledger/pointer_file.h"
#include "shared/statements.h"

namespace suite::closing {
namespace {

using ledger::Archive;

constexpr std::array kOpeningOrder = {
    Archive::kJournal,
    Archive::kVatLines,
    Archive::kPurchaseProgressives,
    Archive::kSalesProgressives,
    Archive::kReceiptProgressives,
    Archive::kAnnexSummary,
    Archive::kSettings,
};

}  // namespace

int FileOf(Archive archive) { return ledger::EntryOf(archive).file_number; }

shared::Result<> OpenClosingArchive(core::Runtime& rt, Archive archive) {
  const ledger::ArchiveInputs in = ledger::InputsFrom(rt.block);
  if (!shared::OpenWithIndex(rt, FileOf(archive), ledger::DataFileName(archive, in),
                             [&] { return ledger::OpenArchive(rt, archive, in); }))
    return shared::kGivenUp;
  return {};
}

shared::Result<> OpenClosingArchives(core::Runtime& rt) {
  // Nothing is closed here on a refusal: when the receipt progressives are given up, the four
  // files before them stay open for the caller's exit to close.
  for (Archive archive : kOpeningOrder)
    if (!OpenClosingArchive(rt, archive)) return shared::kGivenUp;
  // The pass reads these in record order, mostly, and never changes them.
  for (Archive archive : {Archive::kJournal, Archive::kVatLines})
    if (rt.files.IsOpen(FileOf(archive)))
      rt.files.SetReadAhead(FileOf(archive), ledger::kScanReadAheadBytes);
  return {};
}

// The two records below are decoded after their read, outside the trap:
// only the read shows the box.
ledger::AnnexSummary ReadSummary(core::Runtime& rt) {
  const shared::Result<std::string> bytes =
      shared::ReadBytes(rt, FileOf(Archive::kAnnexSummary), ledger::kAnnexSummaryRecord);
  return bytes ? ledger::AnnexSummary::Decode(*bytes) : ledger::AnnexSummary{};
}

// An abandoned read looks the same as a stored 0, which the run takes as no pro-rata: no question,
// a provisional closing and the record left alone.
std::int16_t ReadProRataSetting(core::Runtime& rt) {
  const shared::Result<std::string> bytes =
      shared::ReadBytes(rt, FileOf(Archive::kSettings), ledger::kProRataSettingRecord);
  return bytes ? ledger::PointerSetting::Decode(*bytes).value : std::int16_t{0};
}

shared::Result<> WriteProRataSetting(core::Runtime& rt, std::int16_t value) {
  const int file = FileOf(Archive::kSettings);
  constexpr std::int64_t record = ledger::kProRataSettingRecord;
  return shared::RunStatement(rt, [&] {
    // The value is set on the bytes UpdateRecord has just read, not on the setting read earlier in
    // the run.
    shared::UpdateRecord(rt, file, record, [&](std::string& bytes) {
      ledger::PointerSetting setting = ledger::PointerSetting::Decode(bytes);
      setting.value = value;
      setting.Encode(bytes);
    });
  });
}

}  // namespace suite::closing
