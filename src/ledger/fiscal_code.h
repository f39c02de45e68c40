// The check characters of the two identity codes of Italian parties, for
// every program that takes or checks one (the company writer makes codes
// with them, the telematic file is checked with them).
//
// Fiscal code of a natural person, 16 characters:
//   1-6   letters (surname, first name)
//   7-8   year of birth, two digits
//   9     month letter: A B C D E H L M P R S T
//   10-11 day of birth, 01-31, or 41-71 for a woman
//   12    a letter, 13-15 three digits: the town of birth
//   16    the check character
// Where two people would get the same code the tax office replaces digits
// by letters, from the last digit back (15, 14, 13, 11, 10, 8, 7): L M N P
// Q R S T U V for 0 to 9. Such a code is taken wherever its letters stand;
// the day is read with the letters turned back into digits. Check character
// (16): over characters 1-15 as written, those in odd positions (1st, 3rd,
// ...) by the odd-position table, the others by their value (digits 0-9,
// letters A-Z 0-25), the sum modulo 26 as A-Z.
//
// VAT number (and the fiscal code of a company or association), 11 digits:
// 7 of the subject, 3 of the tax office, 1 check digit. Over the first ten:
// the digits in odd positions as they are, those in even positions doubled
// (less 9 when above 9); the check digit is (10 - sum mod 10) mod 10. The
// office is one the authority issues: 001 to 100, 120, 121, 888 or 999.
//
// Codes are compared as given: lower-case letters are not accepted.
#pragma once

#include <string>
#include <string_view>

namespace suite::ledger {

// Why a code is refused, in the order it is looked at.
enum class CodeFault {
  kNone,    // a sound code
  kForm,    // length, or a character, month letter or day out of place
  kCheck,   // the check character does not match
  kOffice,  // an 11-digit code whose tax office the authority does not issue
};

// The check character of the first 15 characters of a fiscal code; "?"
// when there are not 15 or one of them is neither a digit nor an
// upper-case letter.
char FiscalCodeCheck(std::string_view first15);

// A person's 16-character code.
CodeFault FiscalCodeFault(std::string_view code);
bool IsValidFiscalCode(std::string_view code);

// The check digit of the first ten digits of a VAT number; "?" when there
// are not ten or one of them is not a digit.
char VatNumberCheck(std::string_view first10);

// 11 digits, the check digit right, an office the authority issues.
CodeFault VatNumberFault(std::string_view number);
bool IsValidVatNumber(std::string_view number);

// Whether the authority issues these three digits as a tax office.
bool IsIssuedTaxOffice(std::string_view office);

// A fiscal code of either kind by its length: a person's 16 characters or
// an entity's 11 digits.
CodeFault TaxCodeFault(std::string_view code);
bool IsValidTaxCode(std::string_view code);

// The finding for a kOffice code, naming its office (digits 8 to 10):
// "codice ufficio 101 non valido".
std::string OfficeFaultText(std::string_view number);

}  // namespace suite::ledger
