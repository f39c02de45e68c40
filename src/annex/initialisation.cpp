/*
 * Prepares the archives for the pass: counts the codes and parties, asks whether to clear the
 * year's totals, takes the hold that fits the answer and rebuilds both annex indexes from the
 * master files. The indexes are rebuilt whether or not the totals are cleared; the party groups,
 * the progressives and the kind-9 figures are zeroed only on a yes. The party accounts are
 * gathered in memory first and turned into keys afterwards. The result hands the hold on to the
 * caller, with the final-consumer flags when the customers were cleared.
 */
#include "annex/initialisation.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "annex/annex_hold.h"
#include "annex/davuzare_archives.h"
#include "annex/dialogue.h"
#include "annex/display.h"
#include "annex/record_batches.h"
#include "annex/screen.h"
#include "ledger/archive_names.h"
#include "ledger/open_archives.h"
#include "ledger/records.h"
#include "runtime/basic/text.h"
#include "runtime/index/command_text.h"
#include "shared/screen_table.h"
#include "shared/statements.h"

namespace suite::annex {
namespace {

using ledger::Archive;

// "S", "N", or Esc to leave.
layout::Answer AskInitialisation(core::Runtime& rt) {
  rt.block.help_step = layout::kStepInitQuestion;
  ShowLabel(rt, layout::kInit);
  for (;;) {
    // A refused answer repeats this question alone, where RunDialogue would go back to its first
    // field.
    if (const std::optional<layout::Answer> answer =
            AskAnswer(rt, layout::kInit.row, layout::kInitColumn, layout::kBadInitText))
      return *answer;
  }
}

template <class Record>
void ClearGroups(Record& party) {
  // The same-year group is reset whole, the other-year one only in the four amounts named, so
  // anything else it holds is kept.
  party.same_year = ledger::AnnexGroup{};
  party.other_year.taxable = basic::Amount{};
  party.other_year.vat = basic::Amount{};
  party.other_year.exempt = basic::Amount{};
  party.other_year.non_taxable = basic::Amount{};
}

// Step 3 or 4 for one master file and its annex index.
template <class Record>
void InitialiseParties(core::Runtime& rt, Archive master, Archive annex_index, std::int64_t count,
                       bool clear, HoldKind hold, int progress_row,
                       std::vector<signed char>* consumers = nullptr) {
  // The master file is gone through before BeginRebuild, so no master record is read or written
  // while the new index is being built.
  const int number = FileNumberOf(master);
  const ledger::ArchiveEntry& entry = ledger::EntryOf(annex_index);
  // Given up, the key is the account as far as it was read: blank when
  // the record was not.
  std::vector<std::string> accounts(
      static_cast<std::size_t>(std::max<std::int64_t>(count, 0)),
      std::string(static_cast<std::size_t>(ledger::kAnnexKeyLength), ' '));
  // Records count from 1 and the vector from 0: record 1 is accounts[0].
  const auto account_of = [&](std::int64_t i) -> std::string& {
    return accounts[static_cast<std::size_t>(i - 1)];
  };
  // Indexed by record number itself, so element 0 is spare: three customers make four elements. -1
  // marks a record that was not read, which is neither 0 (no final consumer) nor 1.
  if (consumers != nullptr) consumers->assign(accounts.size() + 1, -1);
  if (clear) {
    std::vector<std::int64_t> records(accounts.size());
    for (std::size_t i = 0; i < records.size(); ++i) records[i] = static_cast<std::int64_t>(i) + 1;
    // The read that clears the groups also gives the account and the consumer flag, so the file is
    // not gone through a second time.
    ChangeHeldRecords(rt, hold, number, records, [&](std::int64_t i, std::span<char> bytes) {
      Record party = Record::Decode(bytes);
      ClearGroups(party);
      party.Encode(bytes);
      account_of(i) = party.party_account;
      // Compiled for customers only, so SupplierRecord needs no IsFinalConsumer.
      if constexpr (std::is_same_v<Record, ledger::CustomerRecord>) {
        if (consumers != nullptr)
          (*consumers)[static_cast<std::size_t>(i)] = party.IsFinalConsumer() ? 1 : 0;
      }
    });
  } else {
    ReadRecords(rt, number, 1, count, [&](std::int64_t i, std::span<const char> bytes) {
      account_of(i) = Record::Decode(bytes).party_account;
    });
  }
  ScreenPacer pacer(rt);
  core::DbCommand(rt, index::BeginRebuild());
  core::DbCommand(
      rt, index::Create(AnnexIndexName(rt, annex_index), entry.key_length, 1, entry.channel));
  // A key gets its record number from its place in the order of the Builds, so each record must
  // put in exactly one. Were record 3 skipped, the account of record 4 would lead the pass to
  // record 3.
  for (std::int64_t i = 1; i <= count; ++i) {
    // A key the engine refuses (one holding "\\") still takes its number.
    if (core::DbCommand(rt, index::Build(basic::UpperCase(account_of(i)))) != 0)
      core::DbCommand(
          rt, index::Build(std::string(static_cast<std::size_t>(ledger::kAnnexKeyLength), ' ')));
    ShowNumber(rt, progress_row, layout::kProgressColumn, i);
    pacer.Tick();
  }
  // No room for the new index: the box, and Enter sends the commit again
  // (the engine keeps the build); Esc leaves the index as it was.
  (void)shared::RunStatement(rt, [&] {
    ledger::RaiseWhenDiskFull(core::DbCommand(rt, index::Commit()),
                              AnnexIndexName(rt, annex_index));
  });
  // Runs after a commit given up as well, since the result above is dropped: the rebuild begun
  // must be ended either way.
  core::DbCommand(rt, index::EndRebuild());
}

// Under the exclusive hold: the records are written as they are.
void ClearProgressives(core::Runtime& rt, std::int64_t codes) {
  constexpr std::array kFiles = {Archive::kPurchaseProgressives, Archive::kSalesProgressives,
                                 Archive::kReceiptProgressives, Archive::kOtherProgressives};
  // One zero record is encoded once and put unchanged over each record of the four files.
  std::string zero(static_cast<std::size_t>(ledger::VatProgressive::kLength), '\0');
  ledger::VatProgressive{}.Encode(zero);
  std::int64_t written = 0;
  ScreenPacer pacer(rt);
  for (Archive file : kFiles) {
    const int number = FileNumberOf(file);
    for (std::int64_t r = 1; r <= codes; ++r) {
      // Given up, the record keeps what it held; the count goes on.
      (void)shared::RunStatement(rt, [&] { rt.files.Put(number, r, zero); });
      // `written` runs on across the files, towards the 4 * codes shown as the total: with 50
      // codes, record 3 of the second file shows 53.
      ShowNumber(rt, layout::kProgressivesDone.row, layout::kProgressColumn, ++written);
      pacer.Tick();
    }
  }
  // Given up, the summary keeps its kind-9 figures.
  (void)shared::RunStatement(rt, [&] {
    ChangeHeldAs<ledger::AnnexSummary>(
        rt, HoldKind::kExclusive, FileNumberOf(Archive::kAnnexSummary), ledger::kAnnexSummaryRecord,
        [](ledger::AnnexSummary& summary) {
          // Only the kind-9 figures need zeroing, because AddToSummary adds to them; the consumer
          // and subject figures it replaces, so old ones cannot pile up.
          summary.kind9_count = 0.0f;
          summary.kind9_taxable = basic::Amount{};
          summary.kind9_vat = basic::Amount{};
          summary.kind9_total = basic::Amount{};
        });
  });
}

}  // namespace

shared::Result<Initialised> AnnexInitialisation(core::Runtime& rt) {
  // These are key counts of the indexes, used below as record counts: records 1 to the count are
  // the ones cleared and indexed. An index that is not open counts 0, and its loops then do
  // nothing.
  const std::int64_t codes = IndexCount(rt, ledger::kVatCodesChannel);
  const std::int64_t customers = IndexCount(rt, ledger::kCustomersChannel);
  const std::int64_t suppliers = IndexCount(rt, ledger::kSuppliersChannel);
  shared::DrawScreen(rt.console.screen, layout::kInitialisationCounters);
  // Must follow the order of kInitialisationCounters, each total before its progress counter,
  // which starts at 0. The assertion below catches a different length, not a different order.
  const std::int64_t counts[] = {customers, 0, suppliers, 0, 4 * codes, 0};
  static_assert(std::size(counts) == std::size(layout::kInitialisationCounters));
  for (std::size_t i = 0; i < std::size(counts); ++i) {
    const shared::ScreenText& counter = layout::kInitialisationCounters[i];
    ShowNumber(rt, counter.row, counter.EndColumn(), counts[i]);
  }

  const layout::Answer answer = AskInitialisation(rt);
  if (answer == layout::Answer::kLeave) return shared::kGivenUp;  // nothing written yet
  const bool clear = answer == layout::Answer::kYes;
  // Clearing overwrites the progressives without reading them, so it needs the other runs kept
  // out; a run that does not clear can share the hold.
  const HoldKind hold = clear ? HoldKind::kExclusive : HoldKind::kShared;
  const shared::Result<AnnexHold> held = TakeHold(rt, hold);
  if (!held) return shared::kGivenUp;
  // `consumers` stays empty unless the totals are cleared, so whoever reads it must allow for an
  // empty vector.
  Initialised done{*held, {}};
  InitialiseParties<ledger::CustomerRecord>(rt, Archive::kCustomers, Archive::kCustomerAnnexIndex,
                                            customers, clear, hold, layout::kCustomersDone.row,
                                            clear ? &done.consumers : nullptr);
  InitialiseParties<ledger::SupplierRecord>(rt, Archive::kSuppliers, Archive::kSupplierAnnexIndex,
                                            suppliers, clear, hold, layout::kSuppliersDone.row);
  if (clear) ClearProgressives(rt, codes);
  return done;
}

}  // namespace suite::annex
