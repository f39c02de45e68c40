// The currency record of TABMONEY.SYS (26 bytes, no company code in the
// name), and the company's two money text files beside it.
//
// Record n is row n of the currency table as last saved. The index
// TABMONEY is keyed by the stored 2-byte CurrencyCode; the price-list
// editor opens it on channel 11 and looks codes up in upper case.
//
// | offset | width | field            | encoding                           |
// |--------|-------|------------------|------------------------------------|
// | 0      | 2     | CurrencyCode     | text, upper case, "$ " for code $  |
// | 2      | 4     | ExchangeRate     | single                             |
// | 6      | 16    | CurrencyName     | text                               |
// | 22     | 1     | ThousandsMark    | one character                      |
// | 23     | 1     | DecimalMark      | one character                      |
// | 24     | 1     | CurrencyDecimals | one digit character                |
// | 25     | 1     | LanguageCode     | one digit character                |
//
// VAL_BASE.INI holds the exchange settings of the lira and of the euro, six
// lines (rate, rounding, decimals of each); LISTMAGA.INI the price lists,
// three lines each (currency code, decimals, description).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace suite::ledger {

inline constexpr std::string_view kCurrencyFile = "TABMONEY.SYS";
inline constexpr std::string_view kCurrencyIndex = "TABMONEY";
inline constexpr int kCurrencyChannel = 11;  // file and index of the price-list lookups
inline constexpr std::string_view kExchangeSettingsFile = "VAL_BASE.INI";
inline constexpr std::string_view kPriceListsFile = "LISTMAGA.INI";

struct CurrencyRecord {
  static constexpr int kLength = 26;

  std::string currency_code;  // 2
  float exchange_rate = 0.0f;
  std::string currency_name;  // 16
  char thousands_mark = ' ';
  char decimal_mark = ' ';
  char currency_decimals = ' ';
  char language_code = ' ';

  static CurrencyRecord Decode(std::span<const char> record);
  void Encode(std::span<char> record) const;
};

}  // namespace suite::ledger
