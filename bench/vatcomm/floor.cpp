#include "floor.h"

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ledger/archive_names.h"
#include "ledger/base_accounts.h"
#include "ledger/communication_rules.h"
#include "ledger/communication_scan.h"
#include "ledger/journal.h"
#include "ledger/lines.h"
#include "ledger/pointer_file.h"
#include "ledger/vat_code.h"
#include "ledger/vat_code_cache.h"
#include "runtime/basic/codec.h"
#include "runtime/basic/date.h"
#include "runtime/basic/numbers.h"

namespace suite::bench {
namespace {

namespace vc = ledger;

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  in.seekg(0, std::ios::end);
  std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// The host file of a DOS name "F:NAME.EXT" on the drive folder.
std::filesystem::path HostFile(const std::filesystem::path& drive, const std::string& dos_name) {
  return drive / dos_name.substr(dos_name.find(':') + 1);
}

std::string_view Record(const std::string& file, std::int64_t n, std::size_t length) {
  return std::string_view(file).substr(static_cast<std::size_t>(n - 1) * length, length);
}

void Scan(const std::filesystem::path& drive, const ledger::ArchiveInputs& in,
          const vc::ScanParameters& scan, const vc::ScanContext& context,
          const std::unordered_map<std::string, ledger::VatCodeFacts>& codes, FloorResult& out) {
  const std::string journal = ReadWhole(
      HostFile(drive, ledger::DataFileName(ledger::Archive::kJournal, in, scan.year_digit)));
  const std::string lines = ReadWhole(
      HostFile(drive, ledger::DataFileName(ledger::Archive::kVatLines, in, scan.year_digit)));
  const std::int64_t entries =
      static_cast<std::int64_t>(journal.size()) / ledger::JournalEntry::kLength;
  const std::int64_t line_count =
      static_cast<std::int64_t>(lines.size()) / ledger::VatLine::kLength;

  // Lines by entry: where each entry's lines start and how many it has.
  std::vector<std::uint32_t> first(static_cast<std::size_t>(entries) + 1, 0);
  std::vector<std::uint32_t> count(static_cast<std::size_t>(entries) + 1, 0);
  for (std::int64_t i = 0; i < line_count; ++i) {
    const auto owner = static_cast<std::int64_t>(
        basic::GetSingle(Record(lines, i + 1, ledger::VatLine::kLength), 0));
    if (owner < 1 || owner > entries) continue;
    if (count[static_cast<std::size_t>(owner)]++ == 0)
      first[static_cast<std::size_t>(owner)] = static_cast<std::uint32_t>(i);
  }

  const std::string first_key = basic::DateKey(scan.first_date);
  const std::string last_key = basic::DateKey(scan.last_date);
  for (std::int64_t r = 1; r <= entries; ++r) {
    ++out.entries_read;
    const ledger::JournalEntry e =
        ledger::JournalEntry::Decode(Record(journal, r, ledger::JournalEntry::kLength));
    const std::string key = basic::DateKey(e.entry_date);
    const vc::EntryFacts facts{
        .kind = e.RegisterType(),
        .activity = ledger::ActivityOf(e.register_code),
        .negative = e.CountsNegative(),
        .deferred_cause = !context.deferred_cause.empty() &&
                          vc::TrimmedCause(e.cause_code) == context.deferred_cause,
        .after_september = key > context.cut_offs.september_30,
        .up_to_january_15 = key <= context.cut_offs.january_15,
    };
    if (!vc::TakesEntry(scan.period, facts, e.IsCancelled(), key, first_key, last_key)) continue;
    const auto at = static_cast<std::size_t>(r);
    for (std::uint32_t j = 0; j < count[at]; ++j) {
      const ledger::VatLine line =
          ledger::VatLine::Decode(Record(lines, first[at] + j + 1, ledger::VatLine::kLength));
      if (!line.HasVatCode()) continue;
      const auto code = codes.find(ledger::VatCodeKey(line.line_vat_code));
      if (code == codes.end()) continue;
      const basic::Amount vat = facts.negative ? -line.line_vat : line.line_vat;
      const vc::LineFacts lf{
          .annex_kind = code->second.annex_kind,
          .special_regime = code->second.special_regime,
          .base = facts.negative ? -line.line_taxable : line.line_taxable,
          .effective_vat = vc::EffectiveVat(vat, code->second.non_deductible_pct),
      };
      vc::AddLine(scan.period, facts, lf, out.totals);
      ++out.lines_added;
    }
  }
}

}  // namespace

FloorResult ComputeFloor(const std::filesystem::path& drive, const handover::SharedBlock& block) {
  const ledger::ArchiveInputs in = ledger::InputsFrom(block);
  FloorResult out;

  const std::string settings =
      ReadWhole(HostFile(drive, ledger::DataFileName(ledger::Archive::kSettings, in)));
  auto setting = [&](int record) -> std::int16_t {
    const std::size_t at = static_cast<std::size_t>(record - 1) * ledger::PointerSetting::kLength;
    return settings.size() >= at + 2 ? basic::GetInt16(settings, at) : std::int16_t{0};
  };
  const std::int16_t regime = setting(ledger::kRegimeCodeRecord);
  const std::int16_t pro_rata = setting(ledger::kProRataSettingRecord);

  const std::string accounts =
      ReadWhole(HostFile(drive, ledger::DataFileName(ledger::Archive::kBaseAccounts, in)));
  const std::size_t cause_at = static_cast<std::size_t>(ledger::kDeferredInvoiceCauseRecord - 1) *
                               ledger::BaseAccountRecord::kLength;
  const std::string cause = accounts.size() >= cause_at + ledger::BaseAccountRecord::kLength
                                ? vc::TrimmedCause(std::string_view(accounts).substr(cause_at, 10))
                                : std::string();

  // The first record of each code, as an exact search finds it.
  const std::string table =
      ReadWhole(HostFile(drive, ledger::DataFileName(ledger::Archive::kVatCodes, in)));
  std::unordered_map<std::string, ledger::VatCodeFacts> codes;
  for (std::size_t at = 0; at + ledger::VatCodeRecord::kLength <= table.size();
       at += ledger::VatCodeRecord::kLength) {
    const ledger::VatCodeRecord r = ledger::VatCodeRecord::Decode(
        std::string_view(table).substr(at, ledger::VatCodeRecord::kLength));
    codes.emplace(ledger::VatCodeKey(r.vat_code),
                  ledger::VatCodeFacts{r.annex_kind, r.special_regime, r.non_deductible_pct});
  }

  const vc::ScanContext context{cause, vc::CutOffsFor(block.work_date), nullptr};
  for (const vc::ScanParameters& scan : vc::PlanScans(block.work_date, regime, !cause.empty()))
    Scan(drive, in, scan, context, codes, out);

  const std::string unit = block.Currency(1).rounding;
  if (regime == vc::kRegimeFlatRate) {
    const std::string flat = ReadWhole(HostFile(drive, ledger::FlatRateFileName(in)));
    const double rate =
        flat.size() >= 4 ? basic::TextValue(basic::SingleText(basic::GetSingle(flat, 0))) : 0.0;
    vc::ApplyFlatRate(out.totals, rate, unit);
  }
  vc::ApplyProRata(out.totals, pro_rata, false, vc::ActivityRates{}, unit);
  return out;
}

}  // namespace suite::bench
