// Making the two identity codes of the Italian parties. Their check
// characters and the checks are shared (ledger/fiscal_code.h).
//
// Fiscal code of a natural person, 16 characters:
//   1-3   surname: its consonants, then its vowels, then "X", first three
//   4-6   first name: the 1st, 3rd and 4th consonant when it has four or
//         more, otherwise as the surname
//   7-8   year of birth, two digits
//   9     month of birth: A B C D E H L M P R S T
//   10-11 day of birth, plus 40 for a woman
//   12-15 the cadastral code of the town of birth (a letter, three digits)
//   16    the check character
//
// Names are taken in upper case; anything but the letters A-Z is dropped.
// The variants the tax office gives to two people with the same code
// (digits replaced by letters) are not made here.
#pragma once

#include <string>
#include <string_view>

#include "ledger/fiscal_code.h"

namespace suite::company {

struct BirthData {
  int year = 1960;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  bool female = false;
  std::string_view town_code = "H501";  // cadastral code of the town
};

using ledger::FiscalCodeCheck;
using ledger::IsValidFiscalCode;
using ledger::IsValidVatNumber;
using ledger::VatNumberCheck;

// The whole 16-character fiscal code.
std::string FiscalCode(std::string_view surname, std::string_view first_name,
                       const BirthData& birth);

}  // namespace suite::company
