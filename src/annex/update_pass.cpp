#include "annex/update_pass.h"

#include <array>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "annex/annex_hold.h"
#include "annex/display.h"
#include "annex/parties_pass.h"
#include "annex/program_archives.h"
#include "annex/screen_layout.h"
#include "annex/vat_codes.h"
#include "ledger/archive_names.h"
#include "ledger/records.h"
#include "runtime/basic/date.h"
#include "runtime/basic/text.h"
#include "runtime/index/command_text.h"
#include "runtime/index/status.h"
#include "runtime/input/console.h"
#include "shared/error_trap.h"
#include "shared/statements.h"

namespace suite::annex {
namespace {

using ledger::Archive;

// How often the screen is shown while the pass runs: the terminal only
// shows what is handed to it, and the pass waits for no key.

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

class Pass {
 public:
  Pass(core::Runtime& rt, const DialogueAnswers& answers, const AnnexHold& hold)
      : rt_(rt), answers_(answers), hold_(hold) {}

  PassResult Run();

 private:
  // 3a-3g for the entry of journal record `record`; false ends the pass.
  bool Entry(std::int64_t record);
  std::optional<std::int64_t> FindParty(RegisterType type, const std::string& account);
  // 3f for the VAT line in record `line_record` of the line archive.
  void Line(std::int64_t line_record, RegisterType type, bool has_party, bool consumer,
            bool negative, EntryTotals& totals);
  // The record number of `key` on a line archive's channel, none when
  // there is no such line.
  std::optional<std::int64_t> FindLine(int channel, std::int64_t record, int line);
  void ShowNow();
  // 4: the sums into the files, each record changed once.
  void WriteSums();

  core::Runtime& rt_;
  const DialogueAnswers& answers_;
  AnnexHold hold_;
  std::array<std::vector<ProgressiveSum>, kAddedProgressives.size()> progressives_;
  std::map<std::int64_t, PartySum> parties_sums_[2];  // customers, suppliers
  VatCodeTable codes_;
  PartyFinder parties_;
  PassResult result_;
  ScreenPacer pacer_{rt_};
};

std::int64_t RecordOf(float number) { return static_cast<std::int64_t>(number); }

PassResult Pass::Run() {
  ShowCounter(rt_, layout::kEntriesReadRow, layout::kLeft, layout::kEntriesReadText, 0);
  ShowCounter(rt_, layout::kRecordRow, layout::kLeft, layout::kRecordText, 0);
  ShowLabel(rt_, layout::kAccountRow, layout::kLeft, layout::kAccountText);
  ShowLabel(rt_, layout::kVatCodeRow, layout::kLeft, layout::kVatCodeText);

  float number = 0.0f;
  core::DbCommand(rt_, index::Get(1, ledger::kJournalChannel, answers_.start_key), number);
  if (rt_.db_status == 0 || rt_.db_status == index::ToInt(index::Status::kNextGreater)) {
    for (;;) {
      if (!Entry(RecordOf(number))) break;
      if (core::DbCommand(rt_, index::Next(ledger::kJournalChannel), number) != 0) break;
    }
  }

  WriteSums();
  shared::Attempt(rt_, [&] {
    ChangeHeldRecord(rt_, hold_.kind, FileNumberOf(Archive::kAnnexSummary),
                     ledger::kAnnexSummaryRecord, [&](std::string& bytes) {
                       ledger::AnnexSummary summary = ledger::AnnexSummary::Decode(bytes);
                       AddToSummary(result_.figures, summary);
                       summary.Encode(bytes);
                     });
  });
  ReleaseHold(rt_, hold_);
  for (Archive file :
       {Archive::kPurchaseProgressives, Archive::kSalesProgressives, Archive::kReceiptProgressives,
        Archive::kOtherProgressives, Archive::kAnnexSummary})
    shared::CloseFile(rt_, FileNumberOf(file));
  input::ConsoleRefresh(rt_.console);
  return result_;
}

template <class Record>
void AddToRecord(std::string& bytes, const PartySum& sum) {
  Record party = Record::Decode(bytes);
  if (sum.same_touched) AddToGroup(sum.same_year, true, party.same_year);
  if (sum.other_touched) AddToGroup(sum.other_year, false, party.other_year);
  party.Encode(bytes);
}

void Pass::WriteSums() {
  for (Archive file : kAddedProgressives) {
    const std::vector<ProgressiveSum>& sums = progressives_[SlotOf(file)];
    for (std::size_t r = 1; r < sums.size(); ++r) {
      if (!sums[r].touched) continue;
      shared::Attempt(rt_, [&] {
        ChangeHeldRecord(rt_, hold_.kind, FileNumberOf(file), static_cast<std::int64_t>(r),
                         [&](std::string& bytes) {
                           ledger::VatProgressive progressive =
                               ledger::VatProgressive::Decode(bytes);
                           progressive.prog_taxable += sums[r].taxable;
                           progressive.prog_vat += sums[r].vat;
                           progressive.Encode(bytes);
                         });
      });
    }
  }
  for (PartySide side : {PartySide::kCustomers, PartySide::kSuppliers}) {
    const bool customers = side == PartySide::kCustomers;
    // Named members rather than a structured binding: clang 14 cannot
    // capture a binding in the lambdas below.
    for (const auto& entry : parties_sums_[customers ? 0 : 1]) {
      const std::int64_t record = entry.first;
      const PartySum& sum = entry.second;
      shared::Attempt(rt_, [&] {
        ChangeHeldRecord(rt_, hold_.kind, PartyFileNumber(side), record, [&](std::string& bytes) {
          if (customers)
            AddToRecord<ledger::CustomerRecord>(bytes, sum);
          else
            AddToRecord<ledger::SupplierRecord>(bytes, sum);
        });
      });
    }
  }
}

void Pass::ShowNow() { pacer_.Tick(); }

std::optional<std::int64_t> Pass::FindLine(int channel, std::int64_t record, int line) {
  // Lines of a record no LineKey can name cannot be on file.
  if (record > ledger::kMaxKeyedRecord || line > ledger::kMaxKeyedLine) return std::nullopt;
  float number = 0.0f;
  if (core::DbCommand(rt_, index::Search(1, channel, ledger::LineKey(record, line)), number) != 0)
    return std::nullopt;
  return RecordOf(number);
}

bool Pass::Entry(std::int64_t record) {
  ShowNumber(rt_, layout::kEntriesReadRow, layout::kValueColumn, ++result_.entries_read);
  ShowNow();
  std::optional<ledger::JournalEntry> read;
  shared::Attempt(rt_, [&] {
    read = ledger::JournalEntry::Decode(
        shared::ReadRecord(rt_, FileNumberOf(Archive::kJournal), record));
  });
  if (!read) return true;  // not read: passed over
  const ledger::JournalEntry& entry = *read;
  if (basic::DateYymmdd(entry.entry_date) > answers_.end_key) return false;

  const RegisterType type = RegisterTypeOf(entry.RegisterType());
  if (type == RegisterType::kNone || entry.IsCancelled() ||
      !answers_.TakesRegister(entry.register_code))
    return true;
  const std::optional<std::int64_t> line0 = FindLine(ledger::kAccountLinesChannel, record, 0);
  if (!line0) return true;
  std::optional<ledger::AccountLine> account_line;
  shared::Attempt(rt_, [&] {
    account_line = ledger::AccountLine::Decode(
        shared::ReadRecord(rt_, FileNumberOf(Archive::kAccountLines), *line0));
  });
  if (!account_line || !account_line->HasAccount()) return true;

  ShowNumber(rt_, layout::kRecordRow, layout::kValueColumn, record);
  ShowText(rt_, layout::kAccountRow, layout::kCodeColumn, account_line->line_account,
           layout::kAccountWidth);
  const std::string account = basic::UpperCase(account_line->line_account);

  const std::optional<std::int64_t> party = FindParty(type, account);
  const PartySide side =
      type == RegisterType::kPurchases ? PartySide::kSuppliers : PartySide::kCustomers;
  bool consumer = false;
  if (party && side == PartySide::kCustomers)
    shared::Attempt(rt_, [&] { consumer = parties_.IsFinalConsumer(rt_, *party); });
  const bool same_year =
      basic::RightText(entry.document_date, 2) == basic::RightText(entry.entry_date, 2);

  EntryTotals totals;
  for (int n = 0;; ++n) {
    const std::optional<std::int64_t> line = FindLine(ledger::kVatLinesChannel, record, n);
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

std::optional<std::int64_t> Pass::FindParty(RegisterType type, const std::string& account) {
  if (type == RegisterType::kOtherSales) return std::nullopt;
  const PartySide side =
      type == RegisterType::kPurchases ? PartySide::kSuppliers : PartySide::kCustomers;
  if (type == RegisterType::kReceipts) return parties_.Find(rt_, side, account, false);
  std::optional<std::int64_t> party;
  bool fresh = false;
  shared::Attempt(rt_, [&] {
    party = parties_.Find(rt_, side, account, fresh);
    fresh = true;  // a retry searches again
    if (!party) Raise(kAccountMissing, "no party for " + account);
  });
  return party;
}

void Pass::Line(std::int64_t line_record, RegisterType type, bool has_party, bool consumer,
                bool negative, EntryTotals& totals) {
  std::optional<ledger::VatLine> read;
  shared::Attempt(rt_, [&] {
    read = ledger::VatLine::Decode(
        shared::ReadRecord(rt_, FileNumberOf(Archive::kVatLines), line_record));
  });
  if (!read || !read->HasVatCode()) return;
  const ledger::VatLine& line = *read;

  ShowText(rt_, layout::kVatCodeRow, layout::kCodeColumn, line.line_vat_code,
           layout::kVatCodeWidth);
  const KnownVatCode* code = nullptr;
  if (!shared::Attempt(rt_, [&] {
        code = codes_.Find(rt_, line.line_vat_code);
        if (code == nullptr) Raise(kTableCodeMissing, "VAT code " + line.line_vat_code);
      }))
    return;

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

PassResult AnnexUpdate(core::Runtime& rt, const DialogueAnswers& answers, const AnnexHold& hold) {
  Pass pass(rt, answers, hold);
  return pass.Run();
}

}  // namespace suite::annex
