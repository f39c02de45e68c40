#include "ledger/record_fields.h"

#include <bit>
#include <cstdint>
#include <string>

#include "runtime/basic/codec.h"
#include "runtime/error.h"

namespace suite::ledger::fields {

void CheckLength(std::span<const char> record, std::size_t length, const char* what) {
  if (record.size() != length)
    Raise(kIllegalFunction, std::string(what) + " record of " + std::to_string(record.size()) +
                                " bytes, expected " + std::to_string(length));
}

basic::Amount ReadAmount(std::span<const char> record, std::size_t offset) {
  const double stored = basic::GetDouble(record, offset);  // range-checked
  try {
    return basic::Amount::FromDouble(stored);
  } catch (const RuntimeError&) {
    Raise(kOverflow, "amount field at offset " + std::to_string(offset) + " holds no amount");
  }
}

void WriteAmount(std::span<char> record, std::size_t offset, basic::Amount value) {
  const double stored = basic::GetDouble(record, offset);
  try {
    if (basic::Amount::FromDouble(stored) == value) return;
  } catch (const RuntimeError&) {
    // Unreadable bytes never equal a value: they are replaced.
  }
  basic::AmountToField(value, record.data() + offset);
}

void WriteCount(std::span<char> record, std::size_t offset, float value) {
  // Compared as bits, so a stored NaN or -0 the program left alone stays.
  if (basic::GetInt32(record, offset) == std::bit_cast<std::int32_t>(value)) return;
  basic::PutSingle(record, offset, value);
}

void Read::operator()(std::size_t offset, basic::Amount& amount) const {
  amount = ReadAmount(record, offset);
}

void Read::operator()(std::size_t offset, float& count) const {
  count = basic::GetSingle(record, offset);
}

void Write::operator()(std::size_t offset, const basic::Amount& amount) const {
  WriteAmount(record, offset, amount);
}

void Write::operator()(std::size_t offset, const float& count) const {
  WriteCount(record, offset, count);
}

}  // namespace suite::ledger::fields
