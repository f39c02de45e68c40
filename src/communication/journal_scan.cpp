#include "communication/journal_scan.h"

#include <cmath>
#include <functional>
#include <optional>

#include "communication/adjustments.h"
#include "ledger/archive_names.h"
#include "ledger/journal.h"
#include "ledger/lines.h"
#include "ledger/open_archives.h"
#include "runtime/basic/date.h"
#include "runtime/basic/numbers.h"
#include "runtime/basic/text.h"
#include "runtime/dos/files.h"
#include "runtime/error.h"
#include "runtime/index/command_text.h"
#include "runtime/index/status.h"
#include "shared/error_trap.h"
#include "shared/statements.h"

namespace suite::communication {
namespace {

constexpr auto kDone = index::ToInt(index::Status::kDone);
constexpr auto kNextGreater = index::ToInt(index::Status::kNextGreater);

// The last two digits of a year number, and its last digit.
std::string TwoDigits(int year) {
  const int yy = ((year % 100) + 100) % 100;
  return std::string{static_cast<char>('0' + yy / 10), static_cast<char>('0' + yy % 10)};
}

char LastDigit(int year) { return static_cast<char>('0' + ((year % 10) + 10) % 10); }

int YearNumber(std::string_view work_date) {
  return static_cast<int>(basic::TextValue(basic::RightText(work_date, 4)));
}

std::int64_t RecordNumber(float number) { return static_cast<std::int64_t>(std::lround(number)); }

// Opens an archive of the scan's year on its own file number. Nothing when
// the user gave up.
std::optional<ledger::OpenedArchive> OpenScanArchive(core::Runtime& rt, ledger::Archive archive,
                                                     char year_digit) {
  const ledger::ArchiveInputs in = ledger::InputsFrom(rt.block);
  const int number = ledger::EntryOf(archive).file_number;
  const std::optional<ledger::OpenedArchive> opened =
      shared::OpenIndexed(rt, number, ledger::IndexName(archive, in, year_digit), [&] {
        return ledger::OpenArchive(rt, archive, in, ledger::OpenChoice{.year_digit = year_digit});
      });
  if (!opened) return std::nullopt;
  // The scan reads the journal and its VAT lines in record order, mostly,
  // and never changes them.
  if (rt.files.IsOpen(number)) rt.files.SetReadAhead(number, ledger::kScanReadAheadBytes);
  return opened;
}

// The reading of one scan: its bounds and the command texts it reuses.
class Scanner {
 public:
  Scanner(core::Runtime& rt, const ScanParameters& scan, const ScanContext& context,
          CommunicationTotals& totals, bool lines_available)
      : rt_(rt),
        scan_(scan),
        context_(context),
        totals_(totals),
        lines_available_(lines_available),
        first_key_(basic::DateKey(scan.first_date)),
        last_key_(basic::DateKey(scan.last_date)) {}

  void Entry(std::int64_t record, const std::string& bytes) {
    ++counts_.entries_read;
    const ledger::JournalEntry e = ledger::JournalEntry::Decode(bytes);
    const std::string key = basic::DateKey(e.entry_date);
    const EntryFacts facts{
        .kind = e.RegisterType(),
        .activity = ledger::ActivityOf(e.register_code),
        .negative = e.CountsNegative(),
        .deferred_cause = !context_.deferred_cause.empty() &&
                          TrimmedCause(e.cause_code) == context_.deferred_cause,
        .after_september = key > context_.cut_offs.september_30,
        .up_to_january_15 = key <= context_.cut_offs.january_15,
    };
    if (!TakesEntry(scan_.period, facts, e.IsCancelled(), key, first_key_, last_key_)) return;
    ++counts_.entries_taken;
    // Beyond 99 999 no LineKey can name a line, so the entry has none.
    if (!lines_available_ || record > ledger::kMaxKeyedRecord) return;
    for (int n = 0; n <= ledger::kMaxKeyedLine; ++n) {
      float number = 0.0f;
      if (core::DbCommand(rt_,
                          index::Search(1, ledger::kVatLinesChannel, ledger::LineKey(record, n)),
                          number) != kDone)
        return;
      Line(facts, RecordNumber(number));
    }
  }

  const ScanCounts& Counts() const { return counts_; }

 private:
  void Line(const EntryFacts& entry, std::int64_t record) {
    const std::optional<std::string> bytes =
        shared::GetRecord(rt_, ledger::kVatLinesChannel, record);
    if (!bytes) return;
    std::optional<ledger::VatLine> line;
    auto decode = [&] { line = ledger::VatLine::Decode(*bytes); };  // 6 for a damaged amount
    if (!shared::Attempt(rt_, std::ref(decode)) || !line->HasVatCode()) return;
    const std::optional<ledger::VatCodeFacts> code = context_.codes->Find(rt_, line->line_vat_code);
    if (!code) return;
    const basic::Amount vat = entry.negative ? -line->line_vat : line->line_vat;
    const LineFacts facts{
        .annex_kind = code->annex_kind,
        .special_regime = code->special_regime,
        .base = entry.negative ? -line->line_taxable : line->line_taxable,
        .effective_vat = EffectiveVat(vat, code->non_deductible_pct),
    };
    AddLine(scan_.period, entry, facts, totals_);
    ++counts_.lines_added;
  }

  core::Runtime& rt_;
  const ScanParameters& scan_;
  const ScanContext& context_;
  CommunicationTotals& totals_;
  bool lines_available_;
  std::string first_key_;
  std::string last_key_;
  ScanCounts counts_;
};

}  // namespace

std::vector<ScanParameters> PlanScans(std::string_view work_date, std::int16_t regime_code,
                                      bool deferred_cause_set) {
  const int year = YearNumber(work_date);
  const std::string yy = basic::RightText(work_date, 2);
  std::vector<ScanParameters> plan;
  if (regime_code == kRegimeQuarterTransport) {
    const std::string prev = TwoDigits(year - 1);
    plan.push_back({LastDigit(year - 1), PeriodKind::kTransport, "01/10/" + prev, "31/12/" + prev});
  }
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

void CloseScanFiles(core::Runtime& rt) {
  shared::CloseFile(rt, ledger::EntryOf(ledger::Archive::kJournal).file_number);
  shared::CloseFile(rt, ledger::EntryOf(ledger::Archive::kVatLines).file_number);
}

std::optional<ScanCounts> RunScan(core::Runtime& rt, const ScanParameters& scan,
                                  const ScanContext& context, CommunicationTotals& totals) {
  CloseScanFiles(rt);
  const std::string journal_name = ledger::DataFileName(
      ledger::Archive::kJournal, ledger::InputsFrom(rt.block), scan.year_digit);
  bool exists = false;
  if (!shared::Attempt(rt, [&] { exists = dos::Exists(rt.drives, journal_name); }))
    return std::nullopt;
  if (!exists) return ScanCounts{};

  const std::optional<ledger::OpenedArchive> journal =
      OpenScanArchive(rt, ledger::Archive::kJournal, scan.year_digit);
  if (!journal) return std::nullopt;
  if (journal->records == 0) return ScanCounts{};
  const std::optional<ledger::OpenedArchive> lines =
      OpenScanArchive(rt, ledger::Archive::kVatLines, scan.year_digit);
  if (!lines) return std::nullopt;

  Scanner scanner(rt, scan, context, totals, lines->records > 0);
  float number = 0.0f;
  const std::int16_t found = core::DbCommand(
      rt, index::Get(1, ledger::kJournalChannel, basic::DateYymmdd(scan.first_date)), number);
  if (found != kDone && found != kNextGreater) return scanner.Counts();
  const std::string next = index::Next(ledger::kJournalChannel);
  do {
    const std::int64_t record = RecordNumber(number);
    if (const std::optional<std::string> bytes =
            shared::GetRecord(rt, ledger::EntryOf(ledger::Archive::kJournal).file_number, record))
      scanner.Entry(record, *bytes);
  } while (core::DbCommand(rt, next, number) == kDone);
  return scanner.Counts();
}

}  // namespace suite::communication
