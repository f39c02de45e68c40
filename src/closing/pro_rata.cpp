#include "closing/pro_rata.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "closing/vatclose_archives.h"
#include "ledger/archive_names.h"
#include "ledger/journal.h"
#include "ledger/lines.h"
#include "ledger/pointer_file.h"
#include "ledger/vat_code_cache.h"
#include "runtime/basic/text.h"
#include "runtime/index/command_text.h"
#include "runtime/index/status.h"
#include "shared/error_trap.h"

namespace suite::closing {
namespace {

using ledger::Archive;

constexpr auto kDone = index::ToInt(index::Status::kDone);
constexpr auto kNextGreater = index::ToInt(index::Status::kNextGreater);

__extension__ typedef __int128 Wide;

std::int64_t RecordNumber(float number) { return static_cast<std::int64_t>(std::lround(number)); }

class Pass {
 public:
  Pass(core::Runtime& rt, std::int16_t setting) : rt_(rt), setting_(setting) {}

  ProRataSums Run() {
    const std::string yy = basic::RightText(rt_.block.work_date, 2);
    float number = 0.0f;
    const std::int16_t found =
        core::DbCommand(rt_, index::Get(1, ledger::kJournalChannel, yy + "0101"), number);
    // 13 is no entry from that day on; any other failure (an index that is
    // not open) leaves nothing to read either.
    if (found != kDone && found != kNextGreater) return sums_;
    const std::string next = index::Next(ledger::kJournalChannel);
    do {
      Entry(RecordNumber(number));
    } while (core::DbCommand(rt_, next, number) == kDone);
    return sums_;
  }

 private:
  void Entry(std::int64_t record) {
    std::optional<ledger::JournalEntry> entry;
    auto read = [&] {
      entry = ledger::JournalEntry::Decode(rt_.files.Get(FileOf(Archive::kJournal), record));
    };
    if (!shared::Attempt(rt_, std::ref(read))) return;
    ++sums_.entries_read;
    const char type = entry->RegisterType();
    if (type != ledger::kSalesRegister && type != ledger::kReceiptsRegister) return;
    if (setting_ < 0 && ledger::RegisterDigit(entry->register_code) != kActivityOneDigit) return;
    ++sums_.entries_counted;
    if (record > ledger::kMaxKeyedRecord) return;
    const bool negative = entry->CountsNegative();
    for (int n = 0; n <= ledger::kMaxKeyedLine; ++n) {
      search_.replace(search_.size() - ledger::kLineKeyLength, ledger::kLineKeyLength,
                      ledger::LineKey(record, n));
      float number = 0.0f;
      if (core::DbCommand(rt_, search_, number) != kDone) return;
      Line(RecordNumber(number), negative);
    }
  }

  void Line(std::int64_t record, bool negative) {
    std::optional<ledger::VatLine> line;
    auto read = [&] {
      line = ledger::VatLine::Decode(rt_.files.Get(FileOf(Archive::kVatLines), record));
    };
    if (!shared::Attempt(rt_, std::ref(read)) || !line->HasVatCode()) return;
    char regime = ' ';
    auto find = [&] { regime = codes_.Require(rt_, line->line_vat_code).special_regime; };
    if (!shared::Attempt(rt_, std::ref(find))) return;
    regime = basic::UpperCaseByte(regime);
    const basic::Amount taxable = negative ? -line->line_taxable : line->line_taxable;
    sums_.sales_total += taxable;
    if (regime == ledger::kRegimeProRata) sums_.pro_rata_total += taxable;
    ++sums_.lines_added;
  }

  core::Runtime& rt_;
  std::int16_t setting_;
  ProRataSums sums_;
  ledger::VatCodeCache codes_{FileOf(Archive::kVatCodes), ledger::kVatCodesChannel};
  // The search of a line, its key replaced for each line in place.
  std::string search_ =
      index::Search(1, ledger::kVatLinesChannel, std::string(ledger::kLineKeyLength, ' '));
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
