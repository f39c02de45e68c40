/*
 * Explains, total by total, why a communication record differs from the books. The books' figures
 * come from the progressives of each VAT code; the journal is scanned again to give the same
 * totals before and after the flat rate and the pro-rata, plus the amounts that fall at the edges
 * of the year. The steps between these figures become named causes, and what they don't cover is
 * left as unexplained. File times and later records for the same year are looked at first, and a
 * statement given up at any step ends the whole reconciliation without a result.
 */
#include "ledger/reconciliation.h"

#include <algorithm>
#include <optional>
#include <string>

#include "ledger/archive_names.h"
#include "ledger/communication_rules.h"
#include "ledger/communication_scan.h"
#include "ledger/communication_settings.h"
#include "ledger/open_archives.h"
#include "ledger/table_hold.h"
#include "ledger/totals.h"
#include "ledger/vat_code.h"
#include "ledger/vat_code_cache.h"
#include "runtime/dos/files.h"
#include "shared/statements.h"

namespace suite::ledger {
namespace {

int FileOf(Archive archive) { return EntryOf(archive).file_number; }

// ReadBooks relies on this order: entry 0 feeds the purchase line, entries 1 and 2 are added
// together into the sales line.
constexpr Archive kProgressives[] = {Archive::kPurchaseProgressives, Archive::kSalesProgressives,
                                     Archive::kReceiptProgressives};

// Sizes the array of amounts that Reconcile indexes by cause, so kRegisterD has to stay the last
// enumerator: a cause placed after it would index past the end.
constexpr int kCauseCount = static_cast<int>(Cause::kRegisterD) + 1;

// Closes, however the reconciliation ends, every file it opened.
class OpenedFiles {
 public:
  explicit OpenedFiles(core::Runtime& rt) : rt_(rt) {}
  ~OpenedFiles() {
    for (int number : numbers_) shared::CloseFile(rt_, number);
  }
  OpenedFiles(const OpenedFiles&) = delete;
  OpenedFiles& operator=(const OpenedFiles&) = delete;

  // Noted before the open: a half-done open leaves something to close too.
  void Note(int number) {
    // A number is kept once, however many steps note it, so the destructor closes it once.
    if (std::find(numbers_.begin(), numbers_.end(), number) == numbers_.end())
      numbers_.push_back(number);
  }

 private:
  core::Runtime& rt_;
  std::vector<int> numbers_;
};

// Two answers in one: an empty Result means the statement was given up, while a Result holding
// false means the file is not there. Callers have to test them in that order.
shared::Result<bool> Exists(core::Runtime& rt, const std::string& name) {
  return shared::RunStatement(rt, [&] { return dos::Exists(rt.drives, name, rt.files.Host()); });
}

shared::Result<std::optional<std::int64_t>> ModifiedAt(core::Runtime& rt, const std::string& name) {
  return shared::RunStatement(rt,
                              [&] { return dos::ModifiedTime(rt.drives, name, rt.files.Host()); });
}

// A progressive file that is there, opened for reading; false when it is
// missing (it then counts 0: nothing is created for it).
shared::Result<bool> OpenProgressive(core::Runtime& rt, OpenedFiles& opened, Archive archive) {
  const ArchiveInputs in = InputsFrom(rt.block);
  const std::string name = DataFileName(archive, in);
  const shared::Result<bool> exists = Exists(rt, name);
  if (!exists) return shared::kGivenUp;
  if (!*exists) return false;
  opened.Note(FileOf(archive));
  if (!shared::OpenWithIndex(rt, FileOf(archive), name,
                             [&] { return OpenArchive(rt, archive, in); }))
    return shared::kGivenUp;
  return true;
}

// Rule 1: the year-scan rules over each code's progressives, as if each
// were one purchase line (PROGA) and one sales line (PROGV + PROGC).
shared::Result<CommunicationTotals> ReadBooks(core::Runtime& rt, OpenedFiles& opened) {
  bool present[3] = {};
  for (int i = 0; i < 3; ++i) {
    const shared::Result<bool> open = OpenProgressive(rt, opened, kProgressives[i]);
    if (!open) return shared::kGivenUp;
    present[i] = *open;
  }
  const int codes_file = FileOf(Archive::kVatCodes);
  CommunicationTotals books;
  // The callback can only tell the scan to go on or stop, and a stopped scan is accepted below.
  // This flag is what separates a read given up from a normal end.
  bool given_up = false;
  const shared::ScanEnd end =
      shared::ScanIndex(rt, {.channel = kVatCodesChannel}, [&](std::int64_t record) {
        const shared::Result<VatCodeRecord> code = shared::RunStatement(rt, [&] {
          VatCodeRecord c = VatCodeRecord::Decode(rt.files.Get(codes_file, record));
          // Checked inside the statement, so that an error raised here is handled like one raised
          // by the read.
          RequireNumber(c, record, VatCodeNumber::kNonDeductible);
          return c;
        });
        if (!code) {
          given_up = true;
          return false;
        }
        // Starts at zero, so a progressive file that is missing adds nothing to its line.
        VatProgressive sums[3] = {};
        for (int i = 0; i < 3; ++i) {
          if (!present[i]) continue;
          // A code's progressives sit at the code's own record number: the code in record 12 is
          // summed from record 12 of each progressive file.
          const shared::Result<VatProgressive> read =
              shared::ReadAs<VatProgressive>(rt, FileOf(kProgressives[i]), record);
          if (!read) {
            given_up = true;
            return false;
          }
          sums[i] = *read;
        }
        const float pct = code->non_deductible_pct;
        const LineFacts purchases{code->annex_kind, code->special_regime, sums[0].prog_taxable,
                                  EffectiveVat(sums[0].prog_vat, pct)};
        // The two sales VAT sums are added before the non-deductible percentage is applied: 100 in
        // PROGV and 20 in PROGC give one EffectiveVat of 120, not two results added up.
        const LineFacts sales{code->annex_kind, code->special_regime,
                              sums[1].prog_taxable + sums[2].prog_taxable,
                              EffectiveVat(sums[1].prog_vat + sums[2].prog_vat, pct)};
        AddLine(PeriodKind::kYear, EntryFacts{.kind = 'A'}, purchases, books);
        AddLine(PeriodKind::kYear, EntryFacts{.kind = 'V'}, sales, books);
        return true;
      });
  // An index that stopped answering half-way leaves codes out.
  if (given_up || !(end.complete() || end.stopped())) return shared::kGivenUp;
  return books;
}

// The same totals at three stages: j0 as scanned, j1 after the flat rate, j2 after the pro-rata.
// Each stage is kept because Reconcile takes the differences between them as causes. `edges` is
// filled by the scans alongside j0.
struct JournalFigures {
  CommunicationTotals j0, j1, j2;
  EdgeCauses edges;
};

// Rule 2: the communication program's computation, step by step.
shared::Result<JournalFigures> ComputeJournal(core::Runtime& rt, OpenedFiles& opened) {
  const VatCommSettings settings = ReadSettings(rt);
  JournalFigures f;
  VatCodeCache codes(FileOf(Archive::kVatCodes), kVatCodesChannel);
  // The context holds the addresses of `codes` and `f.edges`, so both must outlive the scans; all
  // the scans share the one cache and add to the same edge amounts.
  const ScanContext context{settings.deferred_cause, CutOffsFor(rt.block.work_date), &codes,
                            &f.edges};
  opened.Note(FileOf(Archive::kJournal));
  opened.Note(FileOf(Archive::kVatLines));
  for (const ScanParameters& scan :
       PlanScans(rt.block.work_date, settings.regime_code, !settings.deferred_cause.empty()))
    if (!RunScan(rt, scan, context, f.j0)) return shared::kGivenUp;
  // Reached only when every scan has ended well; on the early return above, the caller's
  // OpenedFiles closes the files noted here.
  CloseScanFiles(rt);
  // Copied even when no flat rate applies, so that j1 - j0 is then zero and no flat-rate cause is
  // listed.
  f.j1 = f.j0;
  if (settings.regime_code == kRegimeFlatRate)
    ApplyFlatRate(f.j1, ReadFlatRate(rt), settings.rounding_unit);
  f.j2 = f.j1;
  ApplyProRata(f.j2, settings.pro_rata_setting, settings.per_activity, settings.activity_rates,
               settings.rounding_unit);
  return f;
}

// R1: the figure as the record stores it.
basic::Amount AsStored(Total total, basic::Amount value) {
  // Passing the value through a blank record applies the record's own storage rule, so no second
  // copy of the rounding is kept here.
  CommunicationRecord r{};
  r.SetTotal(total, value);
  return r.GetTotal(total);
}

bool IsVatFigure(Total total) {
  return total == Total::kGoldSilverVat || total == Total::kScrapVat || total == Total::kVatDue ||
         total == Total::kVatDeducted;
}

// Splits communication minus books into causes. Rounding, pro-rata and flat rate telescope to the
// stored j2 minus j0: with j0 1000.40, j1 900.40, j2 800.40 and a stored 800, they are -0.40, -100
// and -100, together -200.40. The edge amounts are then taken off as well. Rounding is measured on
// the recomputed j2 and not on the record, so a record that no longer matches the journal shows up
// in the rest.
ReconciledFigure Reconcile(Total total, const CommunicationRecord& record,
                           const CommunicationTotals& books, const JournalFigures& j) {
  ReconciledFigure f;
  f.total = total;
  f.communication = record.GetTotal(total);
  f.books = FigureOf(books, total);
  f.difference = f.communication - f.books;
  const basic::Amount j0 = FigureOf(j.j0, total);
  const basic::Amount j1 = FigureOf(j.j1, total);
  const basic::Amount j2 = FigureOf(j.j2, total);
  std::array<basic::Amount, kCauseCount> amounts{};
  const auto at = [&](Cause c) -> basic::Amount& { return amounts[static_cast<std::size_t>(c)]; };
  at(Cause::kRounding) = AsStored(total, j2) - j2;
  at(Cause::kProRata) = j2 - j1;
  at(Cause::kFlatRate) = j1 - j0;
  at(Cause::kDeferred) = FigureOf(j.edges.deferred, total);
  at(Cause::kPreviousYear) = FigureOf(j.edges.previous_year, total);
  at(Cause::kNextYear) = FigureOf(j.edges.next_year, total);
  at(Cause::kRegisterD) = FigureOf(j.edges.register_d, total);
  basic::Amount rest = f.difference;
  for (const basic::Amount& a : amounts) rest -= a;
  // Rule 8: a code's effective VAT against its lines' own, in the fourth
  // decimal.
  const basic::Amount one = basic::Amount::FromWhole(1);
  // Both bounds are strict: a rest of 0.99 or -0.99 on a VAT figure is moved to rounding, while
  // exactly 1 or -1 stays unexplained. Other figures get no such allowance.
  if (IsVatFigure(total) && rest < one && -rest < one) {
    at(Cause::kRounding) += rest;
    rest = basic::Amount{};
  }
  // Causes are listed in enumerator order and zero amounts are left out, including a rounding that
  // the rest has just cancelled.
  for (int c = 0; c < kCauseCount; ++c)
    if (amounts[static_cast<std::size_t>(c)] != basic::Amount{})
      f.causes.push_back({static_cast<Cause>(c), amounts[static_cast<std::size_t>(c)]});
  f.unexplained = rest;
  return f;
}

// The later of the working year's journal and VAT-line files' times.
shared::Result<std::optional<std::int64_t>> JournalChanged(core::Runtime& rt) {
  // A file without a time is passed over; the result is empty only when neither file has one.
  const ArchiveInputs in = InputsFrom(rt.block);
  std::optional<std::int64_t> latest;
  for (Archive archive : {Archive::kJournal, Archive::kVatLines}) {
    const shared::Result<std::optional<std::int64_t>> at =
        ModifiedAt(rt, DataFileName(archive, in));
    if (!at) return shared::kGivenUp;
    if (*at && (!latest || **at > *latest)) latest = *at;
  }
  return latest;
}

// Rule 10 and the flags above the figures but communication_differs.
shared::Result<> ReadFlags(core::Runtime& rt, Reconciliation& r) {
  const ArchiveInputs in = InputsFrom(rt.block);
  const shared::Result<std::optional<std::int64_t>> journal = JournalChanged(rt);
  if (!journal) return shared::kGivenUp;
  const shared::Result<std::optional<std::int64_t>> annex =
      ModifiedAt(rt, DataFileName(Archive::kAnnexSummary, in));
  if (!annex) return shared::kGivenUp;
  const shared::Result<std::optional<std::int64_t>> communication =
      ModifiedAt(rt, DataFileName(Archive::kCommunication, in));
  if (!communication) return shared::kGivenUp;
  // An annex without a time counts as older even when the journal has none either, whereas the
  // communication is flagged only if the journal has a time. Equal times count as up to date in
  // both.
  r.annex_older = !*annex || (*journal && **journal > **annex);
  r.communication_older = *journal && (!*communication || **journal > **communication);
  return {};
}

// Looks past the reconciled record for the first one of the same year: from record 3, with matches
// at 5 and 6, it notes 5 and stops. With no match or no file it succeeds and leaves later_record
// untouched. Existence is tested first because OpenArchive would create the missing file.
shared::Result<> FindLaterRecord(core::Runtime& rt, OpenedFiles& opened,
                                 const CommunicationRecord& record, Reconciliation& r) {
  const Archive archive = Archive::kCommunication;
  const ArchiveInputs in = InputsFrom(rt.block);
  const shared::Result<bool> exists = Exists(rt, DataFileName(archive, in));
  if (!exists) return shared::kGivenUp;
  if (!*exists) return {};
  const int file = FileOf(archive);
  opened.Note(file);
  if (!shared::RunStatement(rt, [&] { OpenArchive(rt, archive, in); })) return shared::kGivenUp;
  const shared::Result<std::int64_t> length = shared::LengthOf(rt, file);
  if (!length) return shared::kGivenUp;
  const std::int64_t records = *length / CommunicationRecord::kLength;
  for (std::int64_t n = r.record_number + 1; n <= records; ++n) {
    const shared::Result<std::string> bytes = shared::ReadBytes(rt, file, n);
    if (!bytes) return shared::kGivenUp;
    if (CommunicationRecord::Decode(*bytes).Year() == record.Year()) {
      r.later_record = n;
      break;
    }
  }
  // The number also stays noted in `opened`, whose destructor closes it again at the end.
  shared::CloseFile(rt, file);
  return {};
}

}  // namespace

int Reconciliation::UnexplainedCount() const {
  return static_cast<int>(
      std::count_if(figures.begin(), figures.end(), [](const auto& f) { return !f.Agrees(); }));
}

shared::Result<Reconciliation> Reconcile(core::Runtime& rt, const CommunicationRecord& record,
                                         std::int64_t record_number) {
  Reconciliation r;
  r.record_number = record_number;
  // Declared before the first open, so that each return below, and an exception too, closes what
  // has been opened by then.
  OpenedFiles opened(rt);
  // The flags first: the reading below opens the files it stats.
  if (!ReadFlags(rt, r)) return shared::kGivenUp;
  if (!FindLaterRecord(rt, opened, record, r)) return shared::kGivenUp;

  opened.Note(FileOf(Archive::kVatCodes));
  // One version of the table for the journal's lines and the progressives'
  // rows alike; the hold goes with the table's close.
  if (!OpenVatCodes(rt) || !TakeTableHold(rt, Archive::kVatCodes)) return shared::kGivenUp;
  const shared::Result<JournalFigures> journal = ComputeJournal(rt, opened);
  if (!journal) return shared::kGivenUp;
  const shared::Result<CommunicationTotals> books = ReadBooks(rt, opened);
  if (!books) return shared::kGivenUp;

  for (std::size_t i = 0; i < kTotals.size(); ++i) {
    r.figures[i] = Reconcile(kTotals[i], record, *books, *journal);
    // Compares the record with what the journal would store now; the books play no part. One
    // differing total is enough to set the flag.
    if (AsStored(kTotals[i], FigureOf(journal->j2, kTotals[i])) != r.figures[i].communication)
      r.communication_differs = true;
  }
  return r;
}

}  // namespace suite::ledger
