#include "ledger/chart.h"

#include <algorithm>

#include "ledger/record_fields.h"

namespace suite::ledger {

AccountRecord AccountRecord::Decode(std::span<const char> record) {
  fields::CheckLength(record, kLength, "chart of accounts");
  AccountRecord a;
  std::copy(record.begin(), record.end(), a.stored.begin());
  return a;
}

void AccountRecord::Encode(std::span<char> record) const {
  fields::CheckLength(record, kLength, "chart of accounts");
  std::copy(stored.begin(), stored.end(), record.begin());
}

}  // namespace suite::ledger
