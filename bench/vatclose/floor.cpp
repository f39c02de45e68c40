#include "floor.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <string_view>
#include <vector>

#include "closing/closing_report.h"
#include "closing/pro_rata.h"
#include "closing/vatclose.h"
#include "ledger/archive_names.h"
#include "ledger/journal.h"
#include "ledger/lines.h"
#include "ledger/totals.h"
#include "ledger/vat_code.h"
#include "runtime/basic/codec.h"
#include "runtime/basic/text.h"
#include "runtime/dos/dos_name.h"

namespace suite::bench {
namespace {

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// "F:MOV301.DAT" on the host: the name after the drive, in the drive folder.
std::filesystem::path HostFile(const std::filesystem::path& drive, std::string_view dos_name) {
  return drive / dos::WithoutDrive(dos_name);
}

std::string_view Record(const std::string& bytes, std::int64_t n, int length) {
  const auto at = static_cast<std::size_t>((n - 1) * length);
  if (at + static_cast<std::size_t>(length) > bytes.size()) return {};
  return std::string_view(bytes).substr(at, static_cast<std::size_t>(length));
}

// Record n, zeros past the end, as a random read gives it.
std::string RecordOrZeros(const std::string& bytes, std::int64_t n, int length) {
  const std::string_view r = Record(bytes, n, length);
  return r.empty() ? std::string(static_cast<std::size_t>(length), '\0') : std::string(r);
}

// YYMMDD of a "DD/MM/YY" date.
std::string DateKey(std::string_view date) {
  return std::string(date.substr(6, 2)) + std::string(date.substr(3, 2)) +
         std::string(date.substr(0, 2));
}

}  // namespace

ClosingFloor ComputeFloor(const std::filesystem::path& drive, const handover::SharedBlock& block,
                          std::int16_t setting) {
  ClosingFloor out;
  const ledger::ArchiveInputs in = ledger::InputsFrom(block);
  auto file = [&](ledger::Archive a) {
    return ReadWhole(HostFile(drive, ledger::DataFileName(a, in)));
  };
  const std::string journal = file(ledger::Archive::kJournal);
  const std::string lines = file(ledger::Archive::kVatLines);
  const std::string table = file(ledger::Archive::kVatCodes);

  // The codes by key: their record and their decoded fields.
  std::map<std::string, std::int64_t> code_records;
  std::vector<ledger::VatCodeRecord> codes;
  const std::int64_t code_count = static_cast<std::int64_t>(table.size()) / 40;
  for (std::int64_t k = 1; k <= code_count; ++k) {
    codes.push_back(ledger::VatCodeRecord::Decode(Record(table, k, 40)));
    code_records.emplace(codes.back().vat_code, k);
  }

  // The lines of each entry, in the order written.
  std::vector<std::vector<std::int64_t>> lines_of(journal.size() / ledger::JournalEntry::kLength +
                                                  2);
  const std::int64_t line_count =
      static_cast<std::int64_t>(lines.size()) / ledger::VatLine::kLength;
  for (std::int64_t i = 1; i <= line_count; ++i) {
    const auto entry = static_cast<std::int64_t>(
        std::lround(basic::GetSingle(Record(lines, i, ledger::VatLine::kLength), 0)));
    if (entry >= 1 && static_cast<std::size_t>(entry) < lines_of.size())
      lines_of[static_cast<std::size_t>(entry)].push_back(i);
  }

  closing::ProRataSums sums;
  const std::string first_key = basic::RightText(block.work_date, 2) + "0101";
  const std::int64_t entries =
      static_cast<std::int64_t>(journal.size()) / ledger::JournalEntry::kLength;
  for (std::int64_t r = 1; r <= entries; ++r) {
    const ledger::JournalEntry e =
        ledger::JournalEntry::Decode(Record(journal, r, ledger::JournalEntry::kLength));
    if (DateKey(e.entry_date) < first_key) continue;
    ++out.entries;
    const char type = e.RegisterType();
    if (type != 'V' && type != 'C') continue;
    if (setting < 0 && ledger::RegisterDigit(e.register_code) != '1') continue;
    ++sums.entries_counted;
    for (std::int64_t i : lines_of[static_cast<std::size_t>(r)]) {
      const ledger::VatLine line =
          ledger::VatLine::Decode(Record(lines, i, ledger::VatLine::kLength));
      if (!line.HasVatCode()) continue;
      const auto found = code_records.find(ledger::VatCodeKey(line.line_vat_code));
      if (found == code_records.end()) continue;
      const basic::Amount taxable = e.CountsNegative() ? -line.line_taxable : line.line_taxable;
      sums.sales_total += taxable;
      const char regime = basic::UpperCase(
          std::string(1, codes[static_cast<std::size_t>(found->second - 1)].special_regime))[0];
      if (regime == 'P') sums.pro_rata_total += taxable;
      ++out.lines;
    }
  }
  out.value = closing::ProRataValue(sums, setting);

  // The summary, codes in key order.
  const std::string proga = file(ledger::Archive::kPurchaseProgressives);
  const std::string progv = file(ledger::Archive::kSalesProgressives);
  const std::string progc = file(ledger::Archive::kReceiptProgressives);
  const std::string impal = file(ledger::Archive::kAnnexSummary);
  std::vector<closing::ReportCode> rows;
  for (const auto& [key, k] : code_records) {
    const ledger::VatCodeRecord& c = codes[static_cast<std::size_t>(k - 1)];
    closing::ReportCode row{c.vat_code,        c.vat_rate,       c.non_deductible_pct,
                            c.vat_description, c.special_regime, {}};
    const std::string* files[] = {&proga, &progv, &progc};
    for (int f = 0; f < 3; ++f) {
      const ledger::VatProgressive p =
          ledger::VatProgressive::Decode(RecordOrZeros(*files[f], k, 16));
      row.amounts[static_cast<std::size_t>(2 * f)] = p.prog_taxable;
      row.amounts[static_cast<std::size_t>(2 * f + 1)] = p.prog_vat;
    }
    rows.push_back(row);
  }
  const ledger::AnnexSummary summary =
      ledger::AnnexSummary::Decode(RecordOrZeros(impal, 1, ledger::AnnexSummary::kLength));
  const closing::ReportSetup s = closing::SetupFrom(block, summary, closing::PageLengthOf(block));
  closing::TextOutput text;
  closing::ClosingReport(text, s, rows);
  out.report = text.Text();
  return out;
}

}  // namespace suite::bench
