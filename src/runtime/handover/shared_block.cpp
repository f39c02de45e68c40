#include "runtime/handover/shared_block.h"

#include <utility>

#include "runtime/error.h"

namespace suite::handover {

const CurrencySetting& SharedBlock::Currency(int g) const {
  if (g < 1 || g > kCurrencyGroups) Raise(kSubscriptRange, "currency group " + std::to_string(g));
  return currency[static_cast<size_t>(g - 1)];
}

void SharedBlock::SetExitSummary(std::string_view what) {
  exit_summary = program_name + ": " + std::string(what);
}

CurrencySetting& SharedBlock::Currency(int g) {
  return const_cast<CurrencySetting&>(std::as_const(*this).Currency(g));
}

}  // namespace suite::handover
