#include "ledger/currency_record.h"

#include "ledger/record_fields.h"
#include "runtime/basic/codec.h"

namespace suite::ledger {

CurrencyRecord CurrencyRecord::Decode(std::span<const char> record) {
  fields::CheckLength(record, kLength, "currency");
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
  fields::CheckLength(record, kLength, "currency");
  basic::PutText(record, 0, 2, currency_code);
  basic::PutSingle(record, 2, exchange_rate);
  basic::PutText(record, 6, 16, currency_name);
  record[22] = thousands_mark;
  record[23] = decimal_mark;
  record[24] = currency_decimals;
  record[25] = language_code;
}

}  // namespace suite::ledger
