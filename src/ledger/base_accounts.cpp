/*
 * Converts base-account and counter-entry records between their fixed-width bytes and text fields.
 * Each method checks the buffer's length first, so the offsets that follow stay inside it.
 */
#include "ledger/base_accounts.h"

#include "ledger/record_fields.h"
#include "runtime/basic/codec.h"

namespace suite::ledger {

BaseAccountRecord BaseAccountRecord::Decode(std::span<const char> record) {
  fields::CheckLength(record, kLength, "base-account");
  return BaseAccountRecord{basic::GetText(record, 0, 10)};
}

void BaseAccountRecord::Encode(std::span<char> record) const {
  fields::CheckLength(record, kLength, "base-account");
  basic::PutText(record, 0, 10, value);
}

CounterEntryRecord CounterEntryRecord::Decode(std::span<const char> record) {
  fields::CheckLength(record, kLength, "counter-entry");
  // The second field starts where the first ends, and 2 + 10 fills the 12 bytes; Encode must keep
  // the same offsets.
  return CounterEntryRecord{basic::GetText(record, 0, 2), basic::GetText(record, 2, 10)};
}

void CounterEntryRecord::Encode(std::span<char> record) const {
  fields::CheckLength(record, kLength, "counter-entry");
  basic::PutText(record, 0, 2, counter_type);
  basic::PutText(record, 2, 10, counter_account);
}

}  // namespace suite::ledger
