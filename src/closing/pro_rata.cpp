#include "closing/pro_rata.h"

#include <cstdint>
#include <optional>
#include <string>

#include "closing/vatclose_archives.h"
#include "ledger/archive_names.h"
#include "ledger/journal.h"
#include "ledger/lines.h"
#include "ledger/pointer_file.h"
#include "ledger/vat_code_cache.h"
#include "runtime/basic/text.h"
#include "shared/statements.h"

namespace suite::closing {
namespace {

using ledger::Archive;

__extension__ typedef __int128 Wide;

class Pass {
 public:
  Pass(core::Runtime& rt, std::int16_t setting) : rt_(rt), setting_(setting) {}

  ProRataSums Run() {
    // No entry from that day on (13), or an index that is not open, leaves
    // nothing to read.
    const shared::IndexScan from_new_year{
        .channel = ledger::kJournalChannel,
        .from = basic::RightText(rt_.block.work_date, 2) + "0101",
    };
    shared::ScanIndex(rt_, from_new_year, [&](std::int64_t record) { Entry(record); });
    return sums_;
  }

 private:
  // What the pass decides an entry by, read in place (ledger::JournalView).
  struct EntryFacts {
    char type;
    char digit;  // of the register
    bool negative;
  };

  void Entry(std::int64_t record) {
    const shared::Result<EntryFacts> entry = shared::RunStatement(rt_, [&] {
      const std::string bytes = rt_.files.Get(FileOf(Archive::kJournal), record);
      const ledger::JournalView view(bytes);
      return EntryFacts{view.RegisterType(), ledger::RegisterDigit(view.register_code()),
                        view.CountsNegative()};
    });
    if (!entry) return;
    ++sums_.entries_read;
    if (entry->type != ledger::kSalesRegister && entry->type != ledger::kReceiptsRegister) return;
    if (setting_ < 0 && entry->digit != kActivityOneDigit) return;
    ++sums_.entries_counted;
    if (record > ledger::kMaxKeyedRecord) return;
    for (int n = 0; n <= ledger::kMaxKeyedLine; ++n) {
      const std::optional<std::int64_t> line = lines_.Find(rt_, ledger::LineKey(record, n));
      if (!line) return;
      Line(*line, entry->negative);
    }
  }

  void Line(std::int64_t record, bool negative) {
    const shared::Result<ledger::VatLine> line =
        shared::ReadAs<ledger::VatLine>(rt_, FileOf(Archive::kVatLines), record);
    if (!line || !line->HasVatCode()) return;
    const shared::Result<char> regime = shared::RunStatement(
        rt_, [&] { return codes_.Require(rt_, line->line_vat_code).special_regime; });
    if (!regime) return;
    const basic::Amount taxable = negative ? -line->line_taxable : line->line_taxable;
    sums_.sales_total += taxable;
    if (basic::UpperCaseByte(*regime) == ledger::kRegimeProRata) sums_.pro_rata_total += taxable;
    ++sums_.lines_added;
  }

  core::Runtime& rt_;
  std::int16_t setting_;
  ProRataSums sums_;
  ledger::VatCodeCache codes_{FileOf(Archive::kVatCodes), ledger::kVatCodesChannel};
  shared::RecordSearch lines_{ledger::kVatLinesChannel};
};

}  // namespace

ProRataSums ProRataPass(core::Runtime& rt, std::int16_t setting) { return Pass(rt, setting).Run(); }

std::int16_t ProRataValue(const ProRataSums& sums, std::int16_t setting) {
  const Wide a = sums.sales_total.units();
  const Wide b = sums.pro_rata_total.units();
  std::int16_t value = ledger::kProRataNone;
  if (b > 0 && a <= b) {
    value = ledger::kProRataNothingDeductible;
  } else if (b > 0) {
    // In ten-thousandths, so that no binary fraction decides a half.
    const Wide scaled = (a - b) * 100;
    Wide percent = scaled / a;
    if (2 * (scaled % a) > a) ++percent;
    value = percent == 0 ? ledger::kProRataNothingDeductible : static_cast<std::int16_t>(percent);
  }
  return setting < 0 ? static_cast<std::int16_t>(-value) : value;
}

FinalClosingResult FinalClosing(core::Runtime& rt, std::int16_t setting) {
  FinalClosingResult result;
  result.sums = ProRataPass(rt, setting);
  result.value = ProRataValue(result.sums, setting);
  if (setting < 0 && result.sums.entries_counted == 0) return result;
  if (WriteProRataSetting(rt, result.value)) result.written = result.value;
  return result;
}

}  // namespace suite::closing
