// Field types of the archive layouts: a stored field to text and back.
//
// TYPE      STORED AS                        TEXT READ                  TEXT STORED
// "$"       raw bytes                        the bytes unchanged        the value unchanged
// "*"       1 byte                           its code, decimal          the byte of the value's
//                                                                       number
// "%"       int16 little-endian              decimal                    the value's number rounded
//                                                                       to int16
// "&"       int32 little-endian              decimal                    rounded to int32
// "!"       IEEE single                      decimal (7 digits)         single
// "#"       IEEE double                      decimal, to 4 decimals     double
// "@"       int64 count of ten-thousandths   decimal                    the value as such a count
// "0".."9"  decimal text, right-aligned      the text                   FormatDecimal
// "D"       "YYYYMMDD", 8 blanks when empty  "DD/MM/YY", "" when empty  from "DD/MM/YY", blanks
//                                                                       when empty
// "C", "M"  text                             "C" as is, "M" trimmed     padded with blanks or cut
// "L"       1 character                      "1" for T, Y, S; else "0"  "T" when the number is 1,
//                                                                       else "F"
// other     -                                the width of code 168      the width of code 168
//
// Rules:
//  1. The value's number is VAL of the value (numbers.h): the longest
//     numeric prefix, 0 for none.
//  2. The text read has its leading and trailing blanks removed for every
//     type but "$" and "C". Decimal numbers carry no leading blank.
//  3. A "D" field is empty when its stored text's number is not above 0;
//     a value whose number is not above 0 stores 8 blanks. Otherwise the
//     value's characters 7-8, 4-5, 1-2 are stored after the century: "20"
//     when the two-digit year is below "20" as text, "19" otherwise
//     (05/03/19 -> 20190305, 05/03/20 -> 19200305).
//  4. Stored bytes are always exactly the field's width (padded with
//     blanks, as LSET did, or cut), except for "$", whose value the caller
//     places (record files pad or cut it, dBASE III files write it over the
//     field for its own length).
//  5. A binary type in a field narrower than its bytes is Illegal function
//     call (5), read or written: half a number is never stored or decoded.
//     Numbers outside a binary type are Overflow (6); a "*" byte outside
//     0..255 is 5.
//
// FormatDecimal (types "0".."9", d the digit, w the width):
//  - d > 0: i = the value's number truncated toward zero (-3.7 gives 3
//    with the sign "-", so the decimals copied from the text stay true);
//    the decimals are the digits right after the value's first ".", at most
//    d of them, padded with "0" to d; the sign is "-" when the value holds
//    a "-". The integer part is sign + digits of i cut to w - d - 1
//    characters and right-aligned in them: 12.5 in w 8, d 2 is "   12.50",
//    -3 is "   -3.00", -0.5 is "   -0.50".
//  - d = 0: the number's decimal text with its sign position,
//    right-aligned in w (its last w characters).
//  The result is then fitted to w (rule 4), so a field too narrow for its
//  decimals never spills into the next one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "shared/archive/slot.h"

namespace suite::archive {

// Rule 1.
double ValueNumber(std::string_view value);

// GetField's text of a field stored as `stored` (the field's bytes).
std::string FieldText(const FieldDef& def, std::string_view stored);

// The bytes SetField stores for `value` (rule 4).
std::string FieldBytes(const FieldDef& def, std::string_view value);

// Types "0".."9" as above; for any other type the digit counts as 0.
std::string FormatDecimal(std::string_view value, const FieldDef& def);

// A whole number as the library writes it in texts and commands: decimal,
// "-" for a negative one, no blank.
std::string DecimalText(std::int64_t value);

// The character code 168 ("¿") repeated: what an unknown type reads and
// stores, and what a field number past the count reads.
std::string UnknownFieldText(int width);

}  // namespace suite::archive
