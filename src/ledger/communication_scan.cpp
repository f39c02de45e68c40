/*
 * Reads the journal year by year and feeds its VAT lines to the communication rules. PlanScans
 * lists the scans, and RunScan opens one year's files and walks the journal index, handing its
 * records to a Scanner, which filters entries, finds their lines and passes them to AddLine. The
 * VAT codes must be reachable through the context's cache before a scan starts. Journal and line
 * files share the same numbers from year to year, so scans run one after another, while the totals
 * accumulate across them.
 */
#include "ledger/communication_scan.h"

#include <optional>

#include "ledger/archive_names.h"
#include "ledger/journal.h"
#include "ledger/lines.h"
#include "runtime/basic/date.h"
#include "runtime/basic/numbers.h"
#include "runtime/basic/text.h"
#include "runtime/dos/files.h"
#include "runtime/index/command_text.h"
#include "shared/statements.h"

namespace suite::ledger {
namespace {

int FileOf(Archive archive) { return EntryOf(archive).file_number; }

// The last two digits of a year number, and its last digit.
std::string TwoDigits(int year) {
  // The remainder of a negative number is negative in C++, so 100 is added and the remainder taken
  // again: year 0 less one gives -1, then 99, never a character below '0'.
  const int yy = ((year % 100) + 100) % 100;
  return std::string{static_cast<char>('0' + yy / 10), static_cast<char>('0' + yy % 10)};
}

char LastDigit(int year) { return static_cast<char>('0' + ((year % 10) + 10) % 10); }

int YearNumber(std::string_view work_date) {
  return static_cast<int>(basic::TextValue(basic::RightText(work_date, 4)));
}

// The reading of one scan: its bounds and the line search it reuses.
class Scanner {
 public:
  // The scan, context and totals are kept by reference and must outlive the scanner. The date keys
  // are worked out once here, not for every entry.
  Scanner(core::Runtime& rt, const ScanParameters& scan, const ScanContext& context,
          CommunicationTotals& totals, bool lines_available)
      : rt_(rt),
        scan_(scan),
        context_(context),
        totals_(totals),
        lines_available_(lines_available),
        first_key_(basic::DateKey(scan.first_date)),
        last_key_(basic::DateKey(scan.last_date)),
        lines_file_(FileOf(Archive::kVatLines)),
        line_search_(kVatLinesChannel) {}

  void Entry(std::int64_t record, std::string_view bytes) {
    // Counted before the filter, so entries the scan refuses are included.
    ++counts_.entries_read;
    const JournalEntry e = JournalEntry::Decode(bytes);
    const std::string key = basic::DateKey(e.entry_date);
    // An empty configured cause has to be ruled out first: an entry with a blank cause also trims
    // to empty and would match it. Both date flags use the working year's cut-offs, even when
    // another year's journal is read.
    const EntryFacts facts{
        .kind = e.RegisterType(),
        .activity = ActivityOf(e.register_code),
        .negative = e.CountsNegative(),
        .deferred_cause = !context_.deferred_cause.empty() &&
                          TrimmedCause(e.cause_code) == context_.deferred_cause,
        .after_september = key > context_.cut_offs.september_30,
        .up_to_january_15 = key <= context_.cut_offs.january_15,
    };
    if (!TakesEntry(scan_.period, facts, e.IsCancelled(), key, first_key_, last_key_)) return;
    // Beyond 99 999 no LineKey can name a line, so the entry has none.
    if (!lines_available_ || record > kMaxKeyedRecord) return;
    line_key_.SetEntry(record);
    // Line numbers are taken as consecutive from 0: the first one not found ends the entry, and
    // kMaxKeyedLine itself is still tried.
    for (int n = 0; n <= kMaxKeyedLine; ++n) {
      const std::optional<std::int64_t> line = line_search_.Find(rt_, line_key_.Line(n));
      if (!line) return;
      Line(facts, *line);
    }
  }

  const ScanCounts& Counts() const { return counts_; }

 private:
  void Line(const EntryFacts& entry, std::int64_t record) {
    const shared::Result<std::string_view> bytes = shared::ViewBytes(rt_, lines_file_, record);
    // Returning here drops this line alone; Entry goes on with the next number.
    if (!bytes) return;
    // Decoded apart from the read: a damaged amount (6) is the box's, and a
    // retry decodes the bytes read again (nothing else reads the file in
    // between, so the view holds them).
    const shared::Result<VatLine> line =
        shared::RunStatement(rt_, [&] { return VatLine::Decode(*bytes); });
    if (!line || !line->HasVatCode()) return;
    const std::optional<VatCodeFacts> code = context_.codes->Find(rt_, line->line_vat_code);
    if (!code) return;
    // The sign goes on before the non-deductible part is taken, so that part changes sign too: 22
    // on a negative entry at 40 gives -22 + 8.8 = -13.2.
    const basic::Amount vat = entry.negative ? -line->line_vat : line->line_vat;
    const LineFacts facts{
        .annex_kind = code->annex_kind,
        .special_regime = code->special_regime,
        .base = entry.negative ? -line->line_taxable : line->line_taxable,
        .effective_vat = EffectiveVat(vat, code->non_deductible_pct),
    };
    AddLine(scan_.period, entry, facts, totals_, context_.causes);
    // Counts lines handed to AddLine, including those whose class or regime made it add nothing.
    ++counts_.lines_added;
  }

  core::Runtime& rt_;
  // References to RunScan's arguments, valid because the scanner lives only inside that call.
  const ScanParameters& scan_;
  const ScanContext& context_;
  CommunicationTotals& totals_;
  bool lines_available_;
  std::string first_key_;
  std::string last_key_;
  int lines_file_;
  // Kept for the whole scan, so one search on the VAT-line channel serves all entries.
  shared::RecordSearch line_search_;
  LineKeyText line_key_;
  ScanCounts counts_;
};

}  // namespace

shared::Result<> OpenVatCodes(core::Runtime& rt) {
  const Archive archive = Archive::kVatCodes;
  const ArchiveInputs in = InputsFrom(rt.block);
  if (!shared::OpenWithIndex(rt, FileOf(archive), IndexName(archive, in),
                             [&] { return OpenArchive(rt, archive, in); }))
    return shared::kGivenUp;
  core::DbCommand(rt, index::Count(kVatCodesChannel));
  return {};
}

shared::Result<bool> JournalExists(core::Runtime& rt, char year_digit) {
  const std::string name = DataFileName(Archive::kJournal, InputsFrom(rt.block), year_digit);
  // The check runs as a statement so that a drive error can be answered in the error box; giving
  // up there is a failure, distinct from a plain false.
  return shared::RunStatement(rt, [&] { return dos::Exists(rt.drives, name); });
}

shared::Result<OpenedArchive> OpenScanArchive(core::Runtime& rt, Archive archive, char year_digit) {
  const ArchiveInputs in = InputsFrom(rt.block);
  const int number = FileOf(archive);
  // The same year digit goes to the index name and to the opening, so that data and index belong
  // to one year.
  shared::Result<OpenedArchive> opened = shared::OpenWithIndex(
      rt, number, IndexName(archive, in, year_digit),
      [&] { return OpenArchive(rt, archive, in, OpenChoice{.year_digit = year_digit}); });
  if (!opened) return shared::kGivenUp;
  // The scan reads the journal and its VAT lines in record order, mostly,
  // and never changes them.
  if (rt.files.IsOpen(number)) rt.files.SetReadAhead(number, kScanReadAheadBytes);
  return opened;
}

void CloseScanFiles(core::Runtime& rt) {
  shared::CloseFile(rt, FileOf(Archive::kJournal));
  shared::CloseFile(rt, FileOf(Archive::kVatLines));
}

std::vector<ScanParameters> PlanScans(std::string_view work_date, std::int16_t regime_code,
                                      bool deferred_cause_set) {
  // For "31/12/2000" with regime 2 and a cause set, the plan is digit 9 from 01/10/99 to 31/12/99,
  // digit 0 from 01/01/00 to 31/12/00, then digit 1 from 01/01/01 to 15/01/01.
  const int year = YearNumber(work_date);
  const std::string yy = basic::RightText(work_date, 2);
  std::vector<ScanParameters> plan;
  if (regime_code == kRegimeQuarterTransport) {
    const std::string prev = TwoDigits(year - 1);
    plan.push_back({LastDigit(year - 1), PeriodKind::kTransport, "01/10/" + prev, "31/12/" + prev});
  }
  // Calling back() on an empty text is undefined, so the digit then comes from the year number.
  const char digit = work_date.empty() ? LastDigit(year) : work_date.back();
  plan.push_back({digit, PeriodKind::kYear, "01/01/" + yy, "31/12/" + yy});
  if (deferred_cause_set) {
    const std::string next = TwoDigits(year + 1);
    plan.push_back({LastDigit(year + 1), PeriodKind::kDeferred, "01/01/" + next, "15/01/" + next});
  }
  return plan;
}

CutOffKeys CutOffsFor(std::string_view work_date) {
  const std::string yy = basic::RightText(work_date, 2);
  return {basic::DateKey("30/09/" + yy), basic::DateKey("15/01/" + yy)};
}

shared::Result<ScanCounts> RunScan(core::Runtime& rt, const ScanParameters& scan,
                                   const ScanContext& context, CommunicationTotals& totals) {
  // Comes first because the file numbers are reused: another year's journal or lines must not stay
  // open under them, even when this scan ends early.
  CloseScanFiles(rt);
  const shared::Result<bool> exists = JournalExists(rt, scan.year_digit);
  if (!exists) return shared::kGivenUp;
  // A year without a journal is a success with zero counts, so the caller can carry on with the
  // next scan.
  if (!*exists) return ScanCounts{};

  const shared::Result<OpenedArchive> journal =
      OpenScanArchive(rt, Archive::kJournal, scan.year_digit);
  // The returns of kGivenUp all come before the first AddLine, so a scan abandoned in one of these
  // steps leaves the totals untouched. Nothing here resets them either: running a scan twice
  // counts it twice.
  if (!journal) return shared::kGivenUp;
  if (journal->records == 0) return ScanCounts{};
  const shared::Result<OpenedArchive> lines =
      OpenScanArchive(rt, Archive::kVatLines, scan.year_digit);
  if (!lines) return shared::kGivenUp;

  // With no VAT lines the entries are still read and counted, but no line is searched for.
  Scanner scanner(rt, scan, context, totals, lines->records > 0);
  const int journal_file = FileOf(Archive::kJournal);
  // However the scan ends, what it visited is what the index holds from the
  // first day on: the opening made sure there is an index.
  shared::ScanIndex(
      rt, shared::IndexScan{.channel = kJournalChannel, .from = basic::DateYymmdd(scan.first_date)},
      [&](std::int64_t record) {
        // The index gives only the lower bound; entries after the last day also arrive here and
        // are refused by TakesEntry. A record that can't be read is passed over and not counted.
        if (const shared::Result<std::string_view> bytes =
                shared::ViewBytes(rt, journal_file, record))
          scanner.Entry(record, *bytes);
      });
  return scanner.Counts();
}

}  // namespace suite::ledger
