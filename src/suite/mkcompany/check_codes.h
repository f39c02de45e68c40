// The two identity codes of the Italian parties and their check characters.
//
// Fiscal code of a natural person, 16 characters:
//   1-3   surname: its consonants, then its vowels, then "X", first three
//   4-6   first name: the 1st, 3rd and 4th consonant when it has four or
//         more, otherwise as the surname
//   7-8   year of birth, two digits
//   9     month of birth: A B C D E H L M P R S T
//   10-11 day of birth, plus 40 for a woman
//   12-15 the cadastral code of the town of birth (a letter, three digits)
//   16    check character: over characters 1-15, those in odd positions
//         (1st, 3rd, ...) by the odd-position table, the others by their
//         value (digits 0-9, letters A-Z 0-25), the sum modulo 26 as A-Z.
//
// VAT number (and the fiscal code of a company or association), 11 digits:
// 7 of the subject, 3 of the tax office, 1 check digit. Over the first ten:
// the digits in odd positions as they are, those in even positions doubled
// (less 9 when above 9); the check digit is (10 - sum mod 10) mod 10.
//
// Names are taken in upper case; anything but the letters A-Z is dropped.
// The variants the tax office gives to two people with the same code
// (digits replaced by letters) are neither made nor accepted here.
#pragma once

#include <string>
#include <string_view>

namespace suite::company {

struct BirthData {
  int year = 1960;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  bool female = false;
  std::string_view town_code = "H501";  // cadastral code of the town
};

// The check character of the first 15 characters of a fiscal code; "?"
// when one of them is neither a digit nor an upper-case letter.
char FiscalCodeCheck(std::string_view first15);

// The whole 16-character fiscal code.
std::string FiscalCode(std::string_view surname, std::string_view first_name,
                       const BirthData& birth);

// 16 characters, digits and letters where the form wants them, and the
// check character right.
bool IsValidFiscalCode(std::string_view code);

// The check digit of the first ten digits of a VAT number; "?" when one of
// them is not a digit.
char VatNumberCheck(std::string_view first10);

// 11 digits with the check digit right.
bool IsValidVatNumber(std::string_view number);

}  // namespace suite::company
