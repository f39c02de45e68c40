// The check characters of the two identity codes of Italian parties, for
// every program that takes or checks one (the company writer makes codes
// with them, the telematic file is checked with them).
//
// Fiscal code of a natural person, 16 characters: letters at 1-6, 9, 12
// and 16, digits at 7-8, 10-11 and 13-15, position 9 a month letter
// (A B C D E H L M P R S T). Check character (16): over characters 1-15,
// those in odd positions (1st, 3rd, ...) by the odd-position table, the
// others by their value (digits 0-9, letters A-Z 0-25), the sum modulo 26
// as A-Z.
//
// VAT number (and the fiscal code of a company or association), 11 digits:
// 7 of the subject, 3 of the tax office, 1 check digit. Over the first ten:
// the digits in odd positions as they are, those in even positions doubled
// (less 9 when above 9); the check digit is (10 - sum mod 10) mod 10.
//
// Codes are compared as given: lower-case letters are not accepted. The
// variants the tax office gives to two people with the same code (digits
// replaced by letters) are not accepted either.
#pragma once

#include <string_view>

namespace suite::ledger {

// The check character of the first 15 characters of a fiscal code; "?"
// when there are not 15 or one of them is neither a digit nor an
// upper-case letter.
char FiscalCodeCheck(std::string_view first15);

// 16 characters, digits and letters where the form wants them, and the
// check character right.
bool IsValidFiscalCode(std::string_view code);

// The check digit of the first ten digits of a VAT number; "?" when there
// are not ten or one of them is not a digit.
char VatNumberCheck(std::string_view first10);

// 11 digits with the check digit right.
bool IsValidVatNumber(std::string_view number);

// A fiscal code of either kind: a person's 16 characters or an entity's 11
// digits, each with its check character right.
bool IsValidTaxCode(std::string_view code);

}  // namespace suite::ledger
