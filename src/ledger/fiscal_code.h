// The check characters of the Italian identity codes, for the programs
// that take them from the user (the communication form, the telematic
// file) and want to tell a mistyped one before it reaches the authority.
//
// A natural person's fiscal code has 16 characters: letters at 1-6, 9, 12
// and 16, digits at 7-8, 10-11 and 13-15, the month letter at 9 one of
// A B C D E H L M P R S T, and the 16th the check letter: over the first
// 15, those in odd positions (1st, 3rd, ...) by the odd-position table,
// the others by their value (digits 0-9, letters A-Z 0-25), the sum
// modulo 26 as A-Z.
//
// A company's fiscal code and a VAT number have 11 digits, the last the
// check digit: over the first ten, the digits in odd positions as they
// are, those in even positions doubled (less 9 when above 9); the check
// digit is (10 - sum mod 10) mod 10.
//
// Codes are taken as typed: no blanks trimmed, no case changed (the form
// upper-cases what it takes). The variants the tax office gives to two
// people with the same code (digits replaced by letters) are not accepted.
#pragma once

#include <string_view>

namespace suite::ledger {

// The check letter of the first 15 characters of a person's code; '?' when
// they are not 15 digits and upper-case letters.
char PersonCodeCheck(std::string_view first15);

// The check digit of the first ten digits of an 11-digit code; '?' when
// they are not ten digits.
char NumberCodeCheck(std::string_view first10);

// 16 characters in the person's form with the right check letter.
bool IsValidPersonCode(std::string_view code);

// 11 digits with the right check digit.
bool IsValidNumberCode(std::string_view code);

// Either form: a fiscal code may be a person's or a company's.
bool IsValidFiscalCode(std::string_view code);

}  // namespace suite::ledger
