/*
 * Collects the inputs of a VAT communication run: two numbers from the pointer file, the
 * per-activity rates, a cause text from the base accounts, a rounding text and a separate flat
 * rate. ReadSettings calls the small readers one after another and ReadFlatRate stands apart. File
 * work goes through the shared statement helpers, whose results are tested before use, so a step
 * that yields nothing leaves a zero or empty value and the next one still runs.
 */
#include "ledger/communication_settings.h"

#include <cmath>
#include <limits>

#include "ledger/archive_names.h"
#include "ledger/base_accounts.h"
#include "ledger/pointer_file.h"
#include "runtime/basic/codec.h"
#include "runtime/basic/numbers.h"
#include "runtime/dos/files.h"
#include "runtime/error.h"
#include "shared/environment.h"
#include "shared/statements.h"

namespace suite::ledger {
namespace {

constexpr int kFlatRateRecord = 1;

// A read that gave no bytes and a stored 0 both come back as 0, so the caller cannot tell them
// apart.
std::int16_t ReadPointerSetting(core::Runtime& rt, int record) {
  const std::string name = DataFileName(Archive::kSettings, InputsFrom(rt.block));
  const shared::Result<std::string> bytes =
      shared::ReadOne(rt, name, PointerSetting::kLength, record);
  return bytes ? PointerSetting::Decode(*bytes).value : std::int16_t{0};
}

// The items of the per-activity file, at most kMaxActivityRates.
std::vector<std::string> ReadActivityItems(core::Runtime& rt) {
  std::vector<std::string> items;
  const shared::Result<int> number = shared::FreeFileNumber(rt);
  if (!number ||
      !shared::OpenFile(rt, *number, FileName(OtherFile::kPerActivity, InputsFrom(rt.block)),
                        dos::OpenOptions{.mode = dos::OpenMode::kInput}))
    return items;
  // The count is tested before each read, so a tenth item is never asked for.
  while (items.size() < kMaxActivityRates) {
    // False at the end of the file.
    const shared::Result<bool> read = shared::RunStatement(rt, [&] {
      if (rt.files.Eof(*number)) return false;
      try {
        items.push_back(rt.files.InputItem(*number));
      } catch (const RuntimeError& e) {
        // Nothing but blanks and line ends was left: that is the end.
        if (e.number() != kInputPastEnd) throw;
        return false;
      }
      return true;
    });
    // Stops on an abandoned statement as well as at the end of the file; the items read so far are
    // kept and the file is still closed below.
    if (!read || !*read) break;
  }
  shared::CloseFile(rt, *number);
  return items;
}

std::string ReadDeferredCause(core::Runtime& rt) {
  const std::string name = DataFileName(Archive::kBaseAccounts, InputsFrom(rt.block));
  const shared::Result<std::string> bytes =
      shared::ReadOne(rt, name, BaseAccountRecord::kLength, kDeferredInvoiceCauseRecord);
  if (!bytes) return {};
  return TrimmedCause(BaseAccountRecord::Decode(*bytes).value);
}

}  // namespace

ActivityRates RatesFromItems(const std::vector<std::string>& items) {
  ActivityRates rates{};
  // Items fill the rates from index 0; with three items, rates 0 to 2 are set and the rest keep
  // the 0 they were initialised with.
  for (std::size_t i = 0; i < items.size() && i < kMaxActivityRates; ++i) {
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
  s.regime_code = ReadPointerSetting(rt, kRegimeCodeRecord);
  s.pro_rata_setting = ReadPointerSetting(rt, kProRataSettingRecord);
  s.per_activity =
      shared::VariableValue(rt.chain.variables, kPerActivityVariable) == kPerActivityValue;
  // The rates arrive all together or not at all: an overflow in the third item leaves
  // RatesFromItems before it returns, so the first two are not stored either.
  if (s.per_activity) {
    const std::vector<std::string> items = ReadActivityItems(rt);
    if (const shared::Result<ActivityRates> rates =
            shared::RunStatement(rt, [&] { return RatesFromItems(items); }))
      s.activity_rates = *rates;
  }
  s.deferred_cause = ReadDeferredCause(rt);
  s.rounding_unit = rt.block.Currency(1).rounding;
  return s;
}

double ReadFlatRate(core::Runtime& rt) {
  const OtherFile file = OtherFile::kFlatRate;
  const shared::Result<int> number = shared::FreeFileNumber(rt);
  if (!number || !shared::OpenFile(rt, *number, FileName(file, InputsFrom(rt.block)),
                                   dos::OpenOptions{.mode = dos::OpenMode::kRandom,
                                                    .record_length = EntryOf(file).record_length}))
    return 0;
  // Stays 0 unless the length, the read and the conversion all succeed.
  double rate = 0;
  const shared::Result<std::int64_t> length = shared::LengthOf(rt, *number);
  if (length && *length > 0) {
    if (const shared::Result<std::string> bytes = shared::ReadBytes(rt, *number, kFlatRateRecord)) {
      // A damaged single (NaN, infinity) is an overflow for the box.
      rate = shared::RunStatement(rt, [&] {
               // The detour through text changes the number: a single stored from 4.2 widens
               // directly to about 4.1999998, while its short decimal text reads back as 4.2.
               return basic::TextValue(basic::SingleText(basic::GetSingle(*bytes, 0)));
             }).value_or(0.0);
    }
  }
  shared::CloseFile(rt, *number);
  return rate;
}

}  // namespace suite::ledger
