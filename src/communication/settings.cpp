/*
 * Collects the company's rules for the communication: the regime and pro-rata settings, the
 * percentages per activity, the deferred-invoice cause and the rounding unit, with the flat rate
 * read by a call of its own. Each file is opened for its own read and closed again, so none stays
 * open between the steps. A read given up in the error box leaves a zero or empty value instead of
 * a failure, and callers cannot tell it from a stored one.
 */
#include "communication/settings.h"

#include <cmath>
#include <limits>

#include "ledger/archive_names.h"
#include "ledger/base_accounts.h"
#include "ledger/pointer_file.h"
#include "runtime/basic/codec.h"
#include "runtime/basic/numbers.h"
#include "runtime/error.h"
#include "shared/environment.h"
#include "shared/error_trap.h"
#include "shared/statements.h"

namespace suite::communication {
namespace {

constexpr int kFlatRateLength = 4;  // one single per record
constexpr int kFlatRateRecord = 1;

std::int16_t ReadPointerSetting(core::Runtime& rt, int record) {
  const std::string name =
      ledger::DataFileName(ledger::Archive::kSettings, ledger::InputsFrom(rt.block));
  const std::optional<std::string> bytes =
      shared::ReadOneRecord(rt, name, ledger::PointerSetting::kLength, record);
  return bytes ? ledger::PointerSetting::Decode(*bytes).value : std::int16_t{0};
}

// The items of the per-activity file, at most kMaxActivityRates.
std::vector<std::string> ReadActivityItems(core::Runtime& rt) {
  std::vector<std::string> items;
  const int number = shared::FreeNumber(rt);
  // Number 0 means no file number was free; like a failed open, it gives an empty list.
  if (number == 0 ||
      !shared::OpenInput(rt, number, ledger::PerActivityFileName(ledger::InputsFrom(rt.block))))
    return items;
  bool ended = false;
  while (!ended && items.size() < kMaxActivityRates) {
    // One item per statement, so a retry repeats only the item that failed. The item is added
    // after its read succeeded, so a retry cannot add it twice. Reaching the end counts as success
    // and stops the loop through ended.
    const bool done = shared::Attempt(rt, [&] {
      if (rt.files.Eof(number)) {
        ended = true;
        return;
      }
      try {
        items.push_back(rt.files.InputItem(number));
      } catch (const RuntimeError& e) {
        // Nothing but blanks and line ends was left: that is the end.
        if (e.number() != kInputPastEnd) throw;
        ended = true;
      }
    });
    // Giving up keeps the items read so far, and the file is still closed below.
    if (!done) break;
  }
  shared::CloseFile(rt, number);
  return items;
}

std::string ReadDeferredCause(core::Runtime& rt) {
  const std::string name =
      ledger::DataFileName(ledger::Archive::kBaseAccounts, ledger::InputsFrom(rt.block));
  const std::optional<std::string> bytes = shared::ReadOneRecord(
      rt, name, ledger::BaseAccountRecord::kLength, ledger::kDeferredInvoiceCauseRecord);
  if (!bytes) return {};
  return TrimmedCause(ledger::BaseAccountRecord::Decode(*bytes).value);
}

}  // namespace

ActivityRates RatesFromItems(const std::vector<std::string>& items) {
  // Starts at zero, so a short list leaves the remaining rates at 0: items "40" and "60" set
  // rates[0] and rates[1] only.
  ActivityRates rates{};
  for (std::size_t i = 0; i < items.size() && i < kMaxActivityRates; ++i) {
    // The range is tested on the double, before the cast, because converting a value beyond
    // float's range is undefined in C++.
    const double value = basic::TextValue(items[i]);
    // A single cannot hold it: BASIC's assignment overflowed.
    if (std::fabs(value) > std::numeric_limits<float>::max())
      Raise(kOverflow, "pro-rata percentage " + items[i]);
    rates[i] = static_cast<float>(value);
  }
  return rates;
}

VatCommSettings ReadSettings(core::Runtime& rt) {
  VatCommSettings s;
  s.regime_code = ReadPointerSetting(rt, ledger::kRegimeCodeRecord);
  s.pro_rata_setting = ReadPointerSetting(rt, ledger::kProRataSettingRecord);
  s.per_activity =
      shared::VariableValue(rt.chain.variables, kPerActivityVariable) == kPerActivityValue;
  if (s.per_activity) {
    const std::vector<std::string> items = ReadActivityItems(rt);
    // The array is built in full before it is assigned, so an overflow given up in the box leaves
    // all the rates as they were, not half of them replaced.
    shared::Attempt(rt, [&] { s.activity_rates = RatesFromItems(items); });
  }
  s.deferred_cause = ReadDeferredCause(rt);
  s.rounding_unit = rt.block.Currency(1).rounding;
  return s;
}

double ReadFlatRate(core::Runtime& rt) {
  const int number = shared::FreeNumber(rt);
  if (number == 0 ||
      !shared::OpenRandom(rt, number, ledger::FlatRateFileName(ledger::InputsFrom(rt.block)),
                          kFlatRateLength))
    return 0;
  double rate = 0;
  // Opening creates a missing file, so an empty one is normal here: record 1 is not read and the
  // rate stays 0.
  if (shared::FileLength(rt, number) > 0) {
    // The single is converted through its text so that it counts as the decimal it shows: 7.7
    // stays 7.7, where a direct widening to double would give about 7.69999981.
    if (const std::optional<std::string> bytes = shared::GetRecord(rt, number, kFlatRateRecord)) {
      // A damaged single (NaN, infinity) is an overflow for the box.
      shared::Attempt(
          rt, [&] { rate = basic::TextValue(basic::SingleText(basic::GetSingle(*bytes, 0))); });
    }
  }
  shared::CloseFile(rt, number);
  return rate;
}

}  // namespace suite::communication
