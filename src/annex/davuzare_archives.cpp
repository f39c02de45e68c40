#include "annex/davuzare_archives.h"

#include <array>
#include <chrono>
#include <string>
#include <thread>

#include "ledger/open_archives.h"
#include "runtime/error.h"
#include "runtime/index/command_text.h"
#include "runtime/index/status.h"
#include "shared/statements.h"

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

// Opens the index, or makes it empty where the file is not one of ours. A
// disk too full for it is the box: the pass would find no party in it. An
// index that is not there yet is left to the initialisation, which builds
// it whole: a run left before it writes nothing. An index that another
// workstation is committing its rebuild to can look damaged for a moment
// to an open: it is asked again for a while before it is taken for not
// ours, as emptying it would take every key away from that workstation.
void OpenAnnexIndex(core::Runtime& rt, Archive archive) {
  const ledger::ArchiveEntry& opening = ledger::EntryOf(archive);
  const std::string name = AnnexIndexName(rt, archive);
  const auto until = std::chrono::steady_clock::now() + shared::kLockPatience;
  std::int16_t opened = core::DbCommand(rt, index::Open(name, opening.channel));
  while (opened == index::ToInt(index::Status::kNotOurs) &&
         std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    opened = core::DbCommand(rt, index::Open(name, opening.channel));
  }
  ledger::RaiseWhenDiskFull(opened, name);
  if (opened == 0 || opened == index::ToInt(index::Status::kIndexMissing)) return;
  ledger::RaiseWhenDiskFull(
      core::DbCommand(rt, index::Create(name, opening.key_length, 1, opening.channel)), name);
}

}  // namespace

shared::Result<> OpenDavuzareArchives(core::Runtime& rt) {
  const ledger::ArchiveInputs in = ledger::InputsFrom(rt.block);
  bool all_open = true;
  for (Archive archive : kOpeningOrder) {
    const ledger::ArchiveEntry& opening = ledger::EntryOf(archive);
    if (opening.index == ledger::IndexUse::kCreateAlways) {
      if (!shared::RunStatement(rt, [&] { OpenAnnexIndex(rt, archive); })) all_open = false;
      continue;
    }
    // A file that holds records but whose index will not open would make
    // the pass read nothing after the initialisation had cleared the
    // year's totals: it is "not found" (53) for the box.
    if (!shared::OpenWithIndex(rt, opening.file_number, ledger::DataFileName(archive, in),
                               [&] { return ledger::OpenArchive(rt, archive, in); }))
      all_open = false;
  }
  // The pass reads these in record order, mostly, and never changes them.
  for (Archive archive : {Archive::kJournal, Archive::kVatLines, Archive::kAccountLines}) {
    const int number = FileNumberOf(archive);
    if (rt.files.IsOpen(number)) rt.files.SetReadAhead(number, ledger::kScanReadAheadBytes);
  }
  if (!all_open) return shared::kGivenUp;
  return {};
}

void CloseUpdatedArchives(core::Runtime& rt) {
  for (Archive file :
       {Archive::kPurchaseProgressives, Archive::kSalesProgressives, Archive::kReceiptProgressives,
        Archive::kOtherProgressives, Archive::kAnnexSummary})
    shared::CloseFile(rt, FileNumberOf(file));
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

std::int64_t IndexCount(core::Runtime& rt, int channel) {
  float number = 0.0f;
  core::DbCommand(rt, index::Count(channel), number);
  return rt.db_status == 0 ? static_cast<std::int64_t>(number) : 0;
}

}  // namespace suite::annex
