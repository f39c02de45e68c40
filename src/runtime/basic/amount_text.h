// Amounts for people: printed with Italian grouping, read as Italians type
// them, and rounded to a currency's unit.
//
// FormatAmount(amount, format, thousands, decimal)
//
// | format      | decimals | example (thousands ".", decimal ",")  |
// |-------------|----------|---------------------------------------|
// | 0           | 0        | "          1.234.568" (1234567.89)    |
// | 1           | 2        | "       1.234.567,89"                 |
// | 2           | 4        | "     1.234.567,8900"                 |
// | other       | 2        | as format 1                           |
//
//  1. The amount is rounded to the format's decimals, halves away from
//     zero; the integer part is grouped by threes with `thousands` and the
//     decimals follow `decimal`. Values below one show their "0" ("0,50").
//  2. A negative amount has "-" right before its first digit
//     ("          -1.234,50"); one that rounds to zero shows no sign.
//  3. The text is right-aligned in kAmountTextWidth (19) characters, the
//     width of the report columns (a column takes the last 18: a blank and
//     17 characters under a rule of 17). A longer text (from 10^12 in
//     format 1) is given whole and never cut here; the caller decides.
//  4. A `thousands` of code 0 means no grouping; a `decimal` of code 0 is
//     taken as ",".
//
// RoundAmount(amount, unit)
//
//  1. The unit is a text: "1", "0.01", "1000", "0,01". When it holds a
//     comma, the comma is the decimal mark and points group thousands
//     ("1.000,5" is 1000.5); otherwise a point is the decimal mark. It is
//     read by VAL's rules (numbers.h) as an exact decimal, to the
//     ten-thousandth (half away from zero).
//  2. The amount becomes the nearest multiple of the unit, halves away from
//     zero (unit 1: 2.5 -> 3, -2.5 -> -3), exactly in fixed point.
//  3. An empty, non-numeric, zero or negative unit, or one below a
//     ten-thousandth, rounds nothing: the amount comes back unchanged. A unit
//     larger than any amount rounds everything to 0.
//  4. A result out of range raises Overflow (6).
//
// ReadTypedAmount(text, decimals)
//
// An amount as an Italian bookkeeper types it: "2.641.768", "1.234,56",
// "1234,56", "1234.56", "-500".
//  1. Blanks around the text are ignored; an empty text is 0. One "+" or
//     "-" may stand first; the rest is digits, dots and at most one comma.
//  2. The comma is the decimal mark; every dot before it is a thousands
//     dot, and none may follow it ("1,234.56" is refused).
//  3. Without a comma: one dot followed by exactly three digits, or
//     several dots, are thousands dots ("1.234" is 1234, "2.641.768");
//     one dot followed by one, two or more than three digits is the
//     decimal point ("1234.56", "1.5", ".5", "1234.5678").
//  4. Thousands dots group exactly three digits after a first group of one
//     to three that does not start with 0: "1.234.567,89" is read,
//     "12.34.567", "1234.567", "1.234.56", "0.500" and ".500" are refused
//     (no reading of them is sure).
//  5. A comma or dot needs digits after it ("12," and "12." are refused);
//     the integer part may be empty (",5" is 0.5).
//  6. The value is rounded once, exactly, to `decimals` (0 to 4; others are
//     taken as the nearest), halves away from zero: with 0 decimals
//     "1.234,5" is 1235, "-0,5" is -1 and "0,49995" is 0.
//  7. A value beyond the range of an amount is refused as too large.
// A refused text comes back with its problem and a zero value.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/basic/amount.h"

namespace suite::basic {

inline constexpr std::size_t kAmountTextWidth = 19;

std::string FormatAmount(Amount amount, int format, char thousands, char decimal);

Amount RoundAmount(Amount amount, std::string_view unit);

// The nearest multiple of a unit (> 0), halves away from zero.
Amount RoundToUnit(Amount amount, Amount unit);

enum class TypedAmountProblem {
  kNone,
  kBadCharacter,       // a character other than digits, dots, comma and sign
  kMisplacedSign,      // a sign not in first place, or two of them
  kNoDigits,           // no digit at all ("-", ",")
  kSeveralCommas,      // more than one decimal comma
  kDotAfterComma,      // "1,234.56"
  kBadGrouping,        // thousands dots not grouping three digits
  kNoDigitsAfterMark,  // "12," or "12."
  kTooLarge,           // beyond the range of an amount
};

struct TypedAmount {
  Amount value;
  TypedAmountProblem problem = TypedAmountProblem::kNone;
  bool ok() const { return problem == TypedAmountProblem::kNone; }
};

TypedAmount ReadTypedAmount(std::string_view text, int decimals);

}  // namespace suite::basic
