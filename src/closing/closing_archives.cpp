#include "closing/closing_archives.h"

#include <array>
#include <limits>

#include "ledger/open_archives.h"
#include "ledger/pointer_file.h"
#include "runtime/error.h"
#include "runtime/index/status.h"
#include "shared/error_trap.h"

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

bool OpenClosingArchive(core::Runtime& rt, Archive archive) {
  const ledger::ArchiveEntry& how = ledger::EntryOf(archive);
  const ledger::ArchiveInputs in = ledger::InputsFrom(rt.block);
  return shared::Attempt(rt, [&] {
    rt.files.Close(how.file_number);  // a retry starts from a closed number
    const ledger::OpenedArchive opened = ledger::OpenArchive(rt, archive, in);
    if (how.index != ledger::IndexUse::kNone && opened.records > 0 &&
        opened.index_status != index::ToInt(index::Status::kDone))
      Raise(kFileNotFound, "index of " + ledger::DataFileName(archive, in));
  });
}

void OpenClosingArchives(core::Runtime& rt) {
  for (Archive archive : kOpeningOrder) OpenClosingArchive(rt, archive);
  // The pass reads these in record order, mostly, and never changes them.
  for (Archive archive : {Archive::kJournal, Archive::kVatLines})
    if (rt.files.IsOpen(FileOf(archive)))
      rt.files.SetReadAhead(FileOf(archive), ledger::kScanReadAheadBytes);
}

std::optional<std::string> GetRecord(core::Runtime& rt, int number, std::int64_t record) {
  std::optional<std::string> bytes;
  shared::Attempt(rt, [&] { bytes = rt.files.Get(number, record); });
  return bytes;
}

ledger::AnnexSummary ReadSummary(core::Runtime& rt) {
  ledger::AnnexSummary summary;
  shared::Attempt(rt, [&] {
    summary = ledger::AnnexSummary::Decode(
        rt.files.Get(FileOf(Archive::kAnnexSummary), ledger::kAnnexSummaryRecord));
  });
  return summary;
}

std::int16_t ReadProRataSetting(core::Runtime& rt) {
  std::int16_t value = 0;
  shared::Attempt(rt, [&] {
    value = ledger::PointerSetting::Decode(
                rt.files.Get(FileOf(Archive::kSettings), ledger::kProRataSettingRecord))
                .value;
  });
  return value;
}

bool WriteProRataSetting(core::Runtime& rt, std::int64_t value) {
  const int file = FileOf(Archive::kSettings);
  constexpr std::int64_t record = ledger::kProRataSettingRecord;
  return shared::Attempt(rt, [&] {
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max())
      Raise(kOverflow, "pro-rata value " + std::to_string(value));
    rt.files.LockRecord(file, record, record);
    try {
      std::string bytes = rt.files.Get(file, record);
      ledger::PointerSetting setting = ledger::PointerSetting::Decode(bytes);
      setting.value = static_cast<std::int16_t>(value);
      setting.Encode(bytes);
      rt.files.Put(file, record, bytes);
    } catch (...) {
      try {
        rt.files.UnlockRecord(file, record, record);
      } catch (const RuntimeError&) {
        // the first failure is the one to report
      }
      throw;
    }
    rt.files.UnlockRecord(file, record, record);
  });
}

}  // namespace suite::closing
