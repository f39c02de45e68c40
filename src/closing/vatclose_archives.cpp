#include "closing/vatclose_archives.h"

#include <array>

#include "ledger/open_archives.h"
#include "ledger/pointer_file.h"
#include "shared/error_trap.h"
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

bool OpenClosingArchive(core::Runtime& rt, Archive archive) {
  const ledger::ArchiveInputs in = ledger::InputsFrom(rt.block);
  return shared::OpenIndexed(rt, FileOf(archive), ledger::DataFileName(archive, in),
                             [&] { return ledger::OpenArchive(rt, archive, in); })
      .has_value();
}

bool OpenClosingArchives(core::Runtime& rt) {
  for (Archive archive : kOpeningOrder)
    if (!OpenClosingArchive(rt, archive)) return false;
  // The pass reads these in record order, mostly, and never changes them.
  for (Archive archive : {Archive::kJournal, Archive::kVatLines})
    if (rt.files.IsOpen(FileOf(archive)))
      rt.files.SetReadAhead(FileOf(archive), ledger::kScanReadAheadBytes);
  return true;
}

ledger::AnnexSummary ReadSummary(core::Runtime& rt) {
  const std::optional<std::string> bytes =
      shared::GetRecord(rt, FileOf(Archive::kAnnexSummary), ledger::kAnnexSummaryRecord);
  return bytes ? ledger::AnnexSummary::Decode(*bytes) : ledger::AnnexSummary{};
}

std::int16_t ReadProRataSetting(core::Runtime& rt) {
  const std::optional<std::string> bytes =
      shared::GetRecord(rt, FileOf(Archive::kSettings), ledger::kProRataSettingRecord);
  return bytes ? ledger::PointerSetting::Decode(*bytes).value : std::int16_t{0};
}

bool WriteProRataSetting(core::Runtime& rt, std::int16_t value) {
  const int file = FileOf(Archive::kSettings);
  constexpr std::int64_t record = ledger::kProRataSettingRecord;
  return shared::Attempt(rt, [&] {
    shared::UpdateRecord(rt, file, record, [&](std::string& bytes) {
      ledger::PointerSetting setting = ledger::PointerSetting::Decode(bytes);
      setting.value = value;
      setting.Encode(bytes);
    });
  });
}

}  // namespace suite::closing
