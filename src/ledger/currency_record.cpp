#include "ledger/currency_record.h"

#include "runtime/basic/codec.h"
#include "runtime/error.h"

namespace suite::ledger {
namespace {

void CheckLength(std::size_t size) {
  if (size != static_cast<std::size_t>(CurrencyRecord::kLength))
    Raise(kIllegalFunction, "currency record of " + std::to_string(size) + " bytes, expected 26");
}

}  // namespace

CurrencyRecord CurrencyRecord::Decode(std::span<const char> record) {
  CheckLength(record.size());
  CurrencyRecord r;
  r.currency_code = basic::GetText(record, 0, 2);
  r.exchange_rate = basic::GetSingle(record, 2);
  r.currency_name = basic::GetText(record, 6, 16);
  r.thousands_mark = record[22];
  r.decimal_mark = record[23];
  r.currency_decimals = record[24];
  r.language_code = record[25];
  return r;
}

void CurrencyRecord::Encode(std::span<char> record) const {
  CheckLength(record.size());
  basic::PutText(record, 0, 2, currency_code);
  basic::PutSingle(record, 2, exchange_rate);
  basic::PutText(record, 6, 16, currency_name);
  record[22] = thousands_mark;
  record[23] = decimal_mark;
  record[24] = currency_decimals;
  record[25] = language_code;
}

}  // namespace suite::ledger
