// Numbers as the BASIC run time wrote and read them.
//
// This module owns the number-to-text and text-to-number rules of the
// suite; nothing else formats or parses a BASIC number.
//
// Number to text (STR$, and PRINT without its trailing blank):
//  1. A blank before a number that is not negative (zero and -0 included),
//     "-" before a negative one.
//  2. Singles keep 7 significant digits, doubles 16: the text is the
//     shortest one that reads back to the same value; when that needs more
//     digits than the precision has, the value is rounded to the precision
//     (half to even on the exact binary value). Trailing zeros of the
//     fraction are dropped, and so is the point when nothing follows it.
//  3. No leading zero: 0.5 is " .5", -0.5 is "-.5".
//  4. Fixed form whenever every significant digit fits in the precision's
//     digit positions (7 or 16) counting the zeros between the point and
//     the first digit; otherwise exponent form: one digit, the other digits
//     after a point, "E" for a single or "D" for a double, the exponent's
//     sign and at least two digits. So, for singles, 9999999 is " 9999999"
//     and 1E+07 is " 1E+07"; .0000001 is " .0000001" but 1E-08 is
//     " 1E-08"; .00001234 needs 8 positions and is " 1.234E-05". Doubles
//     are fixed up to " 1000000000000000" and 1E+16 is " 1D+16".
//  5. Integers (integer and long variables) are written in full.
//  6. An infinity or NaN cannot come from BASIC arithmetic, which raised
//     Overflow first; it raises Overflow (6) here too.
//
// Text to number (VAL):
//  1. Blanks, tabs and line feeds are skipped anywhere, before and inside
//     the number: "  -1 2.5" reads -12.5, as VAL did.
//  2. Then the longest prefix of: an optional sign, digits with at most one
//     ".", and an optional exponent ("E" or "D" in either case, an optional
//     sign, digits; a letter without digits after it counts as E+0).
//  3. No digit before the exponent (empty text, "abc", "-", ".") gives 0.
//  4. The result is the double nearest to the decimal value read. A value
//     beyond the double range raises Overflow (6); one too small for it
//     gives 0. Hexadecimal and octal forms ("&H", "&O") are not read.
//
// Integer conversions (CINT, CLNG) round halves to even: 2.5 -> 2,
// 3.5 -> 4, -2.5 -> -2. A result outside the type, or a NaN, raises
// Overflow (6).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace suite::basic {

// STR$ of a single, of a double and of an integer or long.
std::string SingleText(float value);
std::string DoubleText(double value);
std::string IntegerText(std::int64_t value);

// Texts of a single that read back to it: VAL, rounded to a single as a
// single field stores it, gives the same bits. Only -0 has none (VAL reads
// it as 0).
//
// ExactSingleText: STR$ when it reads back; else the same layout with the
// fewest digits that do (8 or 9), so that a value kept as text and stored
// again does not move.
//
// FitSingleText: a text of at most `width` characters, for a field that
// shows no more. STR$ without its sign blank when it fits and reads back;
// else the fewest significant digits that read back, in the shortest of
// the fixed form (".000123"), the exponent form ("1.23E-4") and the
// exponent form without a point ("123E-6"), the exponent without "+" and
// leading zeros; on equal length in that order. `exact` false: no such text
// fits, and `text` is the value rounded to the most digits that fit in the
// fixed or the exponent form (the fixed on equal length), or empty when not
// one digit fits. An infinity or NaN is Overflow (6), as in SingleText.
std::string ExactSingleText(float value);
struct FittedSingle {
  std::string text;
  bool exact = false;
};
FittedSingle FitSingleText(float value, int width);

// A number as VAL finds it at the start of a text: value = digits x
// 10^exponent, exactly as written. `digits` has no leading or trailing
// zeros and is empty when the value is zero.
struct ScannedNumber {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};
ScannedNumber ScanNumber(std::string_view text);

// VAL.
double TextValue(std::string_view text);

// The single as BASIC shows it, read back as a double: a percentage kept as
// a single 4.5 or 0.1 becomes exactly the decimal the user typed, not the
// binary neighbour the single holds.
double SingleAsDecimal(float value);

// CINT and CLNG: nearest integer, halves to even; Overflow (6) outside
// the type's range.
std::int16_t RoundInt16(double value);
std::int32_t RoundInt32(double value);

}  // namespace suite::basic
