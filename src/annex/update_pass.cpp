#include "annex/update_pass.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "annex/annex_hold.h"
#include "annex/davuzare_archives.h"
#include "annex/display.h"
#include "annex/parties_pass.h"
#include "annex/record_batches.h"
#include "annex/screen.h"
#include "annex/vat_codes.h"
#include "ledger/archive_names.h"
#include "ledger/records.h"
#include "runtime/basic/date.h"
#include "runtime/basic/text.h"
#include "runtime/error.h"
#include "runtime/input/console.h"
#include "shared/screen_table.h"
#include "shared/statements.h"

namespace suite::annex {
namespace {

using ledger::Archive;

// What the pass adds to one progressive record.
struct ProgressiveSum {
  basic::Amount taxable, vat;
  bool touched = false;
};

// What the pass adds to one party: the sums of the entries' totals, by
// group.
struct PartySum {
  EntryTotals same_year, other_year;
  bool same_touched = false, other_touched = false;
};

void AddEntry(const EntryTotals& entry, EntryTotals& sum) {
  sum.taxable += entry.taxable;
  sum.vat += entry.vat;
  sum.exempt += entry.exempt;
  sum.non_taxable += entry.non_taxable;
  sum.doc_total += entry.doc_total;
  sum.doc_flag += entry.doc_flag;
}

constexpr std::array kAddedProgressives = {
    Archive::kPurchaseProgressives, Archive::kSalesProgressives, Archive::kReceiptProgressives};

std::size_t SlotOf(Archive progressive) {
  return progressive == Archive::kPurchaseProgressives ? 0
         : progressive == Archive::kSalesProgressives  ? 1
                                                       : 2;
}

// Purchases are the suppliers'; every other register, the customers'.
PartySide SideOf(RegisterType type) {
  return type == RegisterType::kPurchases ? PartySide::kSuppliers : PartySide::kCustomers;
}

class Pass {
 public:
  Pass(core::Runtime& rt, const DialogueAnswers& answers, const Initialised& init)
      : rt_(rt), answers_(answers), hold_(init.hold), parties_(init.consumers) {}

  PassResult Run();

 private:
  // 3a-3g for the entry of journal record `record`; false ends the pass.
  bool Entry(std::int64_t record);
  // 3d: the party of `account` on `side`; none for other sales, or when
  // it is not there.
  std::optional<std::int64_t> FindParty(RegisterType type, PartySide side,
                                        const std::string& account);
  // 3f for the VAT line in record `line_record` of the line archive.
  void Line(std::int64_t line_record, RegisterType type, bool has_party, bool consumer,
            bool negative, EntryTotals& totals);
  // The record of line `line` of journal record `record` in a line
  // archive's index, none when there is no such line.
  std::optional<std::int64_t> FindLine(shared::RecordSearch& lines, std::int64_t record, int line);
  // 4: the sums into the files, each record changed once.
  void WriteSums();

  core::Runtime& rt_;
  const DialogueAnswers& answers_;
  AnnexHold hold_;
  std::array<std::vector<ProgressiveSum>, kAddedProgressives.size()> progressives_;
  std::map<std::int64_t, PartySum> parties_sums_[2];  // customers, suppliers
  VatCodeTable codes_;
  PartyFinder parties_;
  // One search text per line archive, each search writing its key alone.
  shared::RecordSearch vat_lines_{ledger::kVatLinesChannel};
  shared::RecordSearch account_lines_{ledger::kAccountLinesChannel};
  PassResult result_;
  ScreenPacer pacer_{rt_};
};

// Record `record` of `archive` as it is now, into `into` (one locked
// elsewhere is waited for a moment, statements.h); GivenUp: the user gave
// it up in the box, and `into` holds nothing of it. Decoded in place:
// moving every record the pass reads out of a Result costs it a twentieth
// of its time.
template <class Record>
shared::Result<> ReadNow(core::Runtime& rt, Archive archive, std::int64_t record, Record& into) {
  return shared::RunStatement(
      rt, [&] { into = Record::Decode(shared::ReadRecord(rt, FileNumberOf(archive), record)); });
}

PassResult Pass::Run() {
  // The zeros, then the texts: the cursor is left after the last text.
  ShowNumber(rt_, layout::kEntriesRead.row, layout::kValueColumn, 0);
  ShowNumber(rt_, layout::kRecord.row, layout::kValueColumn, 0);
  shared::DrawScreen(rt_.console.screen, layout::kPassBlock);

  shared::ScanIndex(rt_, {.channel = ledger::kJournalChannel, .from = answers_.start_key},
                    [&](std::int64_t record) { return Entry(record); });

  WriteSums();
  // Given up, the summary keeps the figures it had; so for every sum.
  (void)shared::RunStatement(rt_, [&] {
    ChangeHeldAs<ledger::AnnexSummary>(
        rt_, hold_.kind, FileNumberOf(Archive::kAnnexSummary), ledger::kAnnexSummaryRecord,
        [&](ledger::AnnexSummary& summary) { AddToSummary(result_.figures, summary); });
  });
  ReleaseHold(rt_, hold_);
  CloseUpdatedArchives(rt_);
  input::ConsoleRefresh(rt_.console);
  return result_;
}

// The sums of one side into its party file, each record changed once.
template <class Record>
std::int64_t AddToParties(core::Runtime& rt, HoldKind hold, PartySide side,
                          const std::map<std::int64_t, PartySum>& sums) {
  std::vector<std::int64_t> records;
  records.reserve(sums.size());
  for (const auto& entry : sums) records.push_back(entry.first);
  const std::vector<bool> through = ChangeHeldRecords(
      rt, hold, PartyFileNumber(side), records, [&](std::int64_t record, std::span<char> bytes) {
        const PartySum& sum = sums.find(record)->second;
        Record party = Record::Decode(bytes);
        if (sum.same_touched) AddToGroup(sum.same_year, true, party.same_year);
        if (sum.other_touched) AddToGroup(sum.other_year, false, party.other_year);
        party.Encode(bytes);
      });
  return std::count(through.begin(), through.end(), true);
}

void Pass::WriteSums() {
  for (Archive file : kAddedProgressives) {
    const std::vector<ProgressiveSum>& sums = progressives_[SlotOf(file)];
    std::vector<std::int64_t> records;
    for (std::size_t r = 1; r < sums.size(); ++r)
      if (sums[r].touched) records.push_back(static_cast<std::int64_t>(r));
    // Given up, a record keeps what it held; so for every sum.
    ChangeHeldRecords(rt_, hold_.kind, FileNumberOf(file), records,
                      [&](std::int64_t r, std::span<char> bytes) {
                        const ProgressiveSum& sum = sums[static_cast<std::size_t>(r)];
                        ledger::VatProgressive progressive = ledger::VatProgressive::Decode(bytes);
                        progressive.prog_taxable += sum.taxable;
                        progressive.prog_vat += sum.vat;
                        progressive.Encode(bytes);
                      });
  }
  result_.customers_updated = AddToParties<ledger::CustomerRecord>(
      rt_, hold_.kind, PartySide::kCustomers, parties_sums_[0]);
  result_.suppliers_updated = AddToParties<ledger::SupplierRecord>(
      rt_, hold_.kind, PartySide::kSuppliers, parties_sums_[1]);
}

std::optional<std::int64_t> Pass::FindLine(shared::RecordSearch& lines, std::int64_t record,
                                           int line) {
  // Lines of a record no LineKey can name cannot be on file.
  if (record > ledger::kMaxKeyedRecord || line > ledger::kMaxKeyedLine) return std::nullopt;
  return lines.Find(rt_, ledger::LineKey(record, line));
}

bool Pass::Entry(std::int64_t record) {
  ShowNumber(rt_, layout::kEntriesRead.row, layout::kValueColumn, ++result_.entries_read);
  pacer_.Tick();
  // Read in place (ledger::JournalView): the pass decides by a few fields.
  std::string bytes;
  const shared::Result<ledger::JournalView> read = shared::RunStatement(rt_, [&] {
    bytes = shared::ReadRecord(rt_, FileNumberOf(Archive::kJournal), record);
    return ledger::JournalView(bytes);
  });
  if (!read) return true;  // not read: passed over
  const ledger::JournalView& entry = *read;
  if (basic::DateYymmdd(entry.entry_date()) > answers_.end_key) return false;

  const RegisterType type = RegisterTypeOf(entry.RegisterType());
  if (type == RegisterType::kNone || entry.IsCancelled() ||
      !answers_.TakesRegister(entry.register_code()))
    return true;
  const std::optional<std::int64_t> line0 = FindLine(account_lines_, record, 0);
  if (!line0) return true;
  ledger::AccountLine account_line;
  if (!ReadNow(rt_, Archive::kAccountLines, *line0, account_line) || !account_line.HasAccount())
    return true;

  ++result_.entries_taken;
  ShowNumber(rt_, layout::kRecord.row, layout::kValueColumn, record);
  ShowText(rt_, layout::kAccount.row, layout::kCodeColumn, account_line.line_account,
           layout::kAccountWidth);
  const std::string account = basic::UpperCase(account_line.line_account);

  const PartySide side = SideOf(type);
  const std::optional<std::int64_t> party = FindParty(type, side, account);
  // A customer not read (Esc) counts as a VAT subject.
  bool consumer = false;
  if (party && side == PartySide::kCustomers)
    consumer = shared::RunStatement(rt_, [&] {
                 return parties_.IsFinalConsumer(rt_, *party);
               }).value_or(false);
  const bool same_year =
      basic::RightText(entry.document_date(), 2) == basic::RightText(entry.entry_date(), 2);

  EntryTotals totals;
  for (int n = 0;; ++n) {
    const std::optional<std::int64_t> line = FindLine(vat_lines_, record, n);
    if (!line) break;
    Line(*line, type, party.has_value(), consumer, entry.CountsNegative(), totals);
  }

  if (party && totals.doc_flag != 0) {
    PartySum& sum = parties_sums_[side == PartySide::kCustomers ? 0 : 1][*party];
    AddEntry(totals, same_year ? sum.same_year : sum.other_year);
    (same_year ? sum.same_touched : sum.other_touched) = true;
  }
  return true;
}

std::optional<std::int64_t> Pass::FindParty(RegisterType type, PartySide side,
                                            const std::string& account) {
  if (type == RegisterType::kOtherSales) return std::nullopt;
  if (type == RegisterType::kReceipts) return parties_.Find(rt_, side, account, false);
  bool fresh = false;
  const shared::Result<std::int64_t> party = shared::RunStatement(rt_, [&] {
    const std::optional<std::int64_t> found = parties_.Find(rt_, side, account, fresh);
    fresh = true;  // a retry searches again
    if (!found) Raise(kAccountMissing, "no party for " + account);
    return *found;
  });
  return party.optional();
}

void Pass::Line(std::int64_t line_record, RegisterType type, bool has_party, bool consumer,
                bool negative, EntryTotals& totals) {
  ledger::VatLine line;
  if (!ReadNow(rt_, Archive::kVatLines, line_record, line) || !line.HasVatCode()) return;

  ShowText(rt_, layout::kVatCode.row, layout::kCodeColumn, line.line_vat_code,
           layout::kVatCodeWidth);
  const shared::Result<const KnownVatCode*> known = shared::RunStatement(rt_, [&] {
    const KnownVatCode* found = codes_.Find(rt_, line.line_vat_code);
    if (found == nullptr) Raise(kTableCodeMissing, "VAT code " + line.line_vat_code);
    return found;
  });
  if (!known) return;
  const KnownVatCode* code = *known;

  const basic::Amount taxable = negative ? -line.line_taxable : line.line_taxable;
  const basic::Amount vat = negative ? -line.line_vat : line.line_vat;
  std::vector<ProgressiveSum>& sums = progressives_[SlotOf(ProgressiveOf(type))];
  const auto at = static_cast<std::size_t>(code->record);
  if (at >= sums.size()) sums.resize(at + 1);
  sums[at].taxable += taxable;
  sums[at].vat += vat;
  sums[at].touched = true;

  LineFacts facts;
  facts.type = type;
  facts.has_party = has_party;
  facts.final_consumer = consumer;
  facts.annex_kind = code->code.annex_kind;
  facts.taxable = taxable;
  facts.vat = vat;
  AddLine(facts, totals, result_.figures);
}

}  // namespace

PassResult AnnexUpdate(core::Runtime& rt, const DialogueAnswers& answers, const Initialised& init) {
  Pass pass(rt, answers, init);
  return pass.Run();
}

std::string UpdateSummary(const PassResult& result) {
  const auto count = [](std::int64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  return "aggiornati " + count(result.entries_taken, "movimento", "movimenti") + ", " +
         count(result.customers_updated, "cliente", "clienti") + ", " +
         count(result.suppliers_updated, "fornitore", "fornitori");
}

}  // namespace suite::annex
