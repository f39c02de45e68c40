#include "annex/program_archives.h"

#include <array>
#include <string>

#include "ledger/open_archives.h"
#include "runtime/error.h"
#include "shared/error_trap.h"

namespace suite::annex {
namespace {

using ledger::Archive;

constexpr std::array kOpeningOrder = {
    Archive::kJournal,
    Archive::kVatCodes,
    Archive::kVatLines,
    Archive::kAccountLines,
    Archive::kCustomerAnnexIndex,
    Archive::kSupplierAnnexIndex,
    Archive::kCustomers,
    Archive::kSuppliers,
    Archive::kPurchaseProgressives,
    Archive::kSalesProgressives,
    Archive::kReceiptProgressives,
    Archive::kOtherProgressives,
    Archive::kAnnexSummary,
};

// Opens the index, or makes it empty where there is none of ours. A disk
// too full for it is the box: the pass would find no party in it.
void OpenAnnexIndex(core::Runtime& rt, Archive archive) {
  const ledger::ArchiveEntry& opening = ledger::EntryOf(archive);
  const std::string name = AnnexIndexName(rt, archive);
  const std::string channel = std::to_string(opening.channel);
  const std::int16_t opened = IndexCommand(rt, "O\\" + name + "\\" + channel);
  ledger::RaiseWhenDiskFull(opened, name);
  if (opened == 0) return;
  ledger::RaiseWhenDiskFull(
      IndexCommand(rt,
                   "C\\" + name + "\\" + std::to_string(opening.key_length) + "\\1\\A\\" + channel),
      name);
}

}  // namespace

bool OpenProgramArchives(core::Runtime& rt) {
  const ledger::ArchiveInputs in = ledger::InputsFrom(rt.block);
  bool all_open = true;
  for (Archive archive : kOpeningOrder) {
    const ledger::ArchiveEntry& opening = ledger::EntryOf(archive);
    if (opening.index == ledger::IndexUse::kCreateAlways) {
      all_open &= shared::Attempt(rt, [&] { OpenAnnexIndex(rt, archive); });
      continue;
    }
    // A file that holds records but whose index will not open would make
    // the pass read nothing after the initialisation had cleared the
    // year's totals: it is "not found" (53) for the box.
    all_open &= shared::Attempt(rt, [&] {
      rt.files.Close(opening.file_number);  // a retry starts from a closed number
      const ledger::OpenedArchive opened = ledger::OpenArchive(rt, archive, in);
      if (opening.index != ledger::IndexUse::kNone && opened.records > 0 &&
          opened.index_status != 0)
        Raise(kFileNotFound, "index of " + ledger::DataFileName(archive, in));
    });
  }
  // The pass reads these in record order, mostly, and never changes them.
  for (Archive archive : {Archive::kJournal, Archive::kVatLines, Archive::kAccountLines}) {
    const int number = FileNumberOf(archive);
    if (rt.files.IsOpen(number)) rt.files.SetReadAhead(number, ledger::kScanReadAheadBytes);
  }
  return all_open;
}

int FileNumberOf(Archive archive) { return ledger::EntryOf(archive).file_number; }

Archive ProgressiveOf(RegisterType type) {
  switch (type) {
    case RegisterType::kPurchases:
      return Archive::kPurchaseProgressives;
    case RegisterType::kSales:
    case RegisterType::kOtherSales:
      return Archive::kSalesProgressives;
    case RegisterType::kReceipts:
      return Archive::kReceiptProgressives;
    case RegisterType::kNone:
      break;
  }
  Raise(kIllegalFunction, "no progressive file for this register");
}

std::string AnnexIndexName(core::Runtime& rt, Archive archive) {
  return ledger::IndexName(archive, ledger::InputsFrom(rt.block));
}

std::int16_t IndexCommand(core::Runtime& rt, const std::string& command) {
  float number = 0.0f;
  return core::DbCommand(rt, command, number);
}

std::int64_t IndexCount(core::Runtime& rt, int channel) {
  float number = 0.0f;
  core::DbCommand(rt, "T\\" + std::to_string(channel), number);
  return rt.db_status == 0 ? static_cast<std::int64_t>(number) : 0;
}

}  // namespace suite::annex
