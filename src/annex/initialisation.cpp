/*
 * Prepares a run: shows how many parties and progressives there are, asks whether to clear the
 * totals, takes the matching hold and refills both annex indexes from the master files. The answer
 * travels as one bool that picks the kind of hold, whether party records are rewritten or just
 * read, and whether progressives and summary are zeroed. The hold has to come before the rebuilds
 * and the clearing, since these write data that other workstations share. Each record is handled
 * in its own error-box attempt, so giving up on one goes on to the next.
 */
#include "annex/initialisation.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "annex/annex_hold.h"
#include "annex/display.h"
#include "annex/program_archives.h"
#include "annex/screen_layout.h"
#include "ledger/archive_names.h"
#include "ledger/open_archives.h"
#include "ledger/records.h"
#include "runtime/basic/codec.h"
#include "runtime/basic/text.h"
#include "runtime/index/command_text.h"
#include "runtime/input/console.h"
#include "runtime/input/input_field.h"
#include "shared/error_trap.h"
#include "shared/statements.h"

namespace suite::annex {
namespace {

using ledger::Archive;

bool AskInitialisation(core::Runtime& rt) {
  rt.block.help_step = layout::kStepInitQuestion;
  ShowLabel(rt, layout::kInitRow, layout::kRight, layout::kInitText);
  for (;;) {
    std::string answer;
    // InputField takes the column before the row, the reverse of ShowLabel. The field is one
    // character wide and offers "S".
    input::InputField(rt.console, answer, layout::kInitColumn, layout::kInitRow, 1, "A", "S");
    answer = basic::UpperCase(answer);
    if (answer == "S") return true;
    if (answer == "N") return false;
    input::RejectBeep(rt.console);
  }
}

// Works for customers and suppliers alike, as both record types have the same two groups. The
// same-year group is replaced whole, its count included; the other-year group is cleared field by
// field so that whatever else it holds survives.
template <class Record>
void ClearGroups(Record& party) {
  party.same_year = ledger::AnnexGroup{};
  party.other_year.taxable = basic::Amount{};
  party.other_year.vat = basic::Amount{};
  party.other_year.exempt = basic::Amount{};
  party.other_year.non_taxable = basic::Amount{};
}

// Step 3 or 4 for one master file and its annex index.
template <class Record>
void InitialiseParties(core::Runtime& rt, Archive master, Archive annex_index, std::int64_t count,
                       bool clear, HoldKind hold, int progress_row) {
  // The master file is addressed by its file number, the annex index by the channel and key length
  // of its own table entry.
  const int number = FileNumberOf(master);
  const ledger::ArchiveEntry& entry = ledger::EntryOf(annex_index);
  ScreenPacer pacer(rt);
  core::DbCommand(rt, index::BeginRebuild());
  core::DbCommand(
      rt, index::Create(AnnexIndexName(rt, annex_index), entry.key_length, 1, entry.channel));
  // Build is given a key but no record number: the number follows from the order of the calls. If
  // record 5 were skipped, the account of record 6 would be found as 5, so each turn of the loop
  // has to add one key.
  for (std::int64_t i = 1; i <= count; ++i) {
    // Declared outside the attempt and filled with blanks, so a record that could not be read
    // leaves a blank key of full length for the Build below.
    std::string account(static_cast<std::size_t>(ledger::kAnnexKeyLength), ' ');
    shared::Attempt(rt, [&] {
      // Clearing takes the account from the same change that zeroes the groups, which saves a
      // second read. Without clearing the record is read and never written, which is why a shared
      // hold is enough.
      if (clear) {
        ChangeHeldRecord(rt, hold, number, i, [&](std::string& bytes) {
          Record party = Record::Decode(bytes);
          ClearGroups(party);
          party.Encode(bytes);
          account = party.party_account;
        });
      } else {
        account = Record::Decode(shared::ReadRecord(rt, number, i)).party_account;
      }
    });
    // A key the engine refuses (one holding "\\") still takes its number.
    if (core::DbCommand(rt, index::Build(basic::UpperCase(account))) != 0)
      core::DbCommand(
          rt, index::Build(std::string(static_cast<std::size_t>(ledger::kAnnexKeyLength), ' ')));
    ShowNumber(rt, progress_row, layout::kProgressColumn, i);
    pacer.Tick();
  }
  // No room for the new index: the box, and Enter sends the commit again
  // (the engine keeps the build); Esc leaves the index as it was.
  shared::Attempt(rt, [&] {
    ledger::RaiseWhenDiskFull(core::DbCommand(rt, index::Commit()),
                              AnnexIndexName(rt, annex_index));
  });
  // Outside the attempt, so the rebuild is ended after a commit that was given up as well as after
  // one that succeeded.
  core::DbCommand(rt, index::EndRebuild());
}

// Under the exclusive hold: the records are written as they are.
void ClearProgressives(core::Runtime& rt, std::int64_t codes) {
  constexpr std::array kFiles = {Archive::kPurchaseProgressives, Archive::kSalesProgressives,
                                 Archive::kReceiptProgressives, Archive::kOtherProgressives};
  // One zero record is encoded once and written to every position; the buffer needs its full
  // length before Encode fills it.
  std::string zero(static_cast<std::size_t>(ledger::VatProgressive::kLength), '\0');
  ledger::VatProgressive{}.Encode(zero);
  std::int64_t written = 0;
  ScreenPacer pacer(rt);
  for (Archive file : kFiles) {
    const int number = FileNumberOf(file);
    for (std::int64_t r = 1; r <= codes; ++r) {
      shared::Attempt(rt, [&] { rt.files.Put(number, r, zero); });
      // The count runs on across the four files: with 3 VAT codes, record 2 of the second file
      // shows 5 and the last write shows 12, the total announced as 4 * codes. A write given up in
      // the error box is counted too.
      ShowNumber(rt, layout::kProgressivesDoneRow, layout::kProgressColumn, ++written);
      pacer.Tick();
    }
  }
  shared::Attempt(rt, [&] {
    ChangeHeldRecord(rt, HoldKind::kExclusive, FileNumberOf(Archive::kAnnexSummary),
                     ledger::kAnnexSummaryRecord, [](std::string& bytes) {
                       ledger::AnnexSummary summary = ledger::AnnexSummary::Decode(bytes);
                       // The kind-9 fields must start from zero because AddToSummary adds to them.
                       // The consumer and subject fields are overwritten there and need no
                       // clearing.
                       summary.kind9_count = 0.0f;
                       summary.kind9_taxable = basic::Amount{};
                       summary.kind9_vat = basic::Amount{};
                       summary.kind9_total = basic::Amount{};
                       summary.Encode(bytes);
                     });
  });
}

}  // namespace

std::optional<AnnexHold> AnnexInitialisation(core::Runtime& rt) {
  // These key counts serve as the last record numbers of the loops below, so records are taken to
  // run from 1 without gaps. IndexCount gives 0 for an index that is not open; the party loop then
  // adds no key and an empty annex index is committed.
  const std::int64_t codes = IndexCount(rt, ledger::kVatCodesChannel);
  const std::int64_t customers = IndexCount(rt, ledger::kCustomersChannel);
  const std::int64_t suppliers = IndexCount(rt, ledger::kSuppliersChannel);
  ShowCounter(rt, layout::kCustomersRow, layout::kRight, layout::kCustomersText, customers);
  ShowCounter(rt, layout::kCustomersDoneRow, layout::kRight, layout::kCustomersDoneText, 0);
  ShowCounter(rt, layout::kSuppliersRow, layout::kRight, layout::kSuppliersText, suppliers);
  ShowCounter(rt, layout::kSuppliersDoneRow, layout::kRight, layout::kSuppliersDoneText, 0);
  ShowCounter(rt, layout::kProgressivesRow, layout::kRight, layout::kProgressivesText, 4 * codes);
  ShowCounter(rt, layout::kProgressivesDoneRow, layout::kRight, layout::kProgressivesDoneText, 0);

  const bool clear = AskInitialisation(rt);
  const HoldKind hold = clear ? HoldKind::kExclusive : HoldKind::kShared;
  const std::optional<AnnexHold> held = TakeHold(rt, hold);
  // Nothing but the screen has been changed up to here, so giving up the hold needs no undoing.
  if (!held) return std::nullopt;
  InitialiseParties<ledger::CustomerRecord>(rt, Archive::kCustomers, Archive::kCustomerAnnexIndex,
                                            customers, clear, hold, layout::kCustomersDoneRow);
  InitialiseParties<ledger::SupplierRecord>(rt, Archive::kSuppliers, Archive::kSupplierAnnexIndex,
                                            suppliers, clear, hold, layout::kSuppliersDoneRow);
  // The progressives belong to the totals being cleared; with "N" they keep their amounts and the
  // run adds to them.
  if (clear) ClearProgressives(rt, codes);
  return held;
}

}  // namespace suite::annex
