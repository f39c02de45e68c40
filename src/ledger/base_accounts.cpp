#include "ledger/base_accounts.h"

#include <cstddef>

#include "runtime/basic/codec.h"
#include "runtime/error.h"

namespace suite::ledger {
namespace {

void CheckLength(std::size_t size, std::size_t length, const char* what) {
  if (size != length)
    Raise(kIllegalFunction, std::string(what) + " record of " + std::to_string(size) +
                                " bytes, expected " + std::to_string(length));
}

}  // namespace

BaseAccountRecord BaseAccountRecord::Decode(std::span<const char> record) {
  CheckLength(record.size(), kLength, "base-account");
  return BaseAccountRecord{basic::GetText(record, 0, 10)};
}

void BaseAccountRecord::Encode(std::span<char> record) const {
  CheckLength(record.size(), kLength, "base-account");
  basic::PutText(record, 0, 10, value);
}

CounterEntryRecord CounterEntryRecord::Decode(std::span<const char> record) {
  CheckLength(record.size(), kLength, "counter-entry");
  return CounterEntryRecord{basic::GetText(record, 0, 2), basic::GetText(record, 2, 10)};
}

void CounterEntryRecord::Encode(std::span<char> record) const {
  CheckLength(record.size(), kLength, "counter-entry");
  basic::PutText(record, 0, 2, counter_type);
  basic::PutText(record, 2, 10, counter_account);
}

}  // namespace suite::ledger
