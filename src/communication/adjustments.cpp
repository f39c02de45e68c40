#include "communication/adjustments.h"

#include "ledger/pointer_file.h"
#include "runtime/basic/amount_text.h"
#include "runtime/basic/numbers.h"

namespace suite::communication {
namespace {

basic::Amount RoundedPercent(basic::Amount amount, double percent, std::string_view unit) {
  return basic::RoundAmount(basic::Percent(amount, percent), unit);
}

}  // namespace

void ApplyFlatRate(CommunicationTotals& totals, double flat_rate, std::string_view unit) {
  totals.vat_due = RoundedPercent(totals.vat_due, flat_rate, unit);
  totals.vat_deducted = basic::Amount{};
}

double ActivityOneRate(std::int16_t setting) {
  if (setting == -ledger::kProRataNothingDeductible) return 0.0;
  return setting < 0 ? -static_cast<double>(setting) : static_cast<double>(setting);
}

void ApplyProRata(CommunicationTotals& totals, std::int16_t setting, bool per_activity,
                  const ActivityRates& rates, std::string_view unit) {
  if (setting == ledger::kProRataNone) return;
  if (per_activity) {
    basic::Amount sum;
    for (int i = 0; i < kActivities; ++i) {
      const auto at = static_cast<std::size_t>(i);
      sum += RoundedPercent(totals.activity_vat[at], basic::SingleAsDecimal(rates[at]), unit);
    }
    totals.vat_deducted = sum;
  } else if (setting == ledger::kProRataNothingDeductible) {
    totals.vat_deducted = basic::Amount{};
  } else if (setting > 0) {
    totals.vat_deducted = RoundedPercent(totals.vat_deducted, setting, unit);
  } else {
    basic::Amount sum;
    for (int i = 0; i < kActivities; ++i)
      if (i != 1) sum += totals.activity_vat[static_cast<std::size_t>(i)];
    sum += RoundedPercent(totals.activity_vat[1], ActivityOneRate(setting), unit);
    totals.vat_deducted = sum;
  }
}

}  // namespace suite::communication
