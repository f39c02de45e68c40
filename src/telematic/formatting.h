// How VATFILE turns the values of other tables into the texts of the
// telematic records: the formatting codes, the three mapping lists and the
// proposal of a natural person's surname and first name.
//
// Formatting codes (the first letter decides, in either case):
//   "A"   the text in upper case (a-z only)
//   "NN"  the text's numeric value as the number-to-text conversion writes
//         it (a blank before a number that is not negative, "-" before a
//         negative one), right-aligned in 11 characters, the last 11 kept:
//         987 -> 8 blanks + "987", -500 -> 7 blanks + "-500", 0 -> 10
//         blanks + "0"
//   "Nk"  (k = 2, 4, 5, 9, 11, any number) the numeric value without its
//         leading blank, "0"-filled on the left to k characters, the last
//         k kept: N11 of 123 -> "00000000123", N4 of 98 -> "0098"
//   "X"   "1" when the text in upper case is "X", otherwise "0"
//   "D"   "00000000" when the numeric value is 0 or less; otherwise the
//         date "DD/MM/YY" as DD + MM + century + YY, the century "20" when
//         YY compares lower than "20" as text and "19" otherwise
//         (15/01/03 -> "15012003", 15/01/20 -> "15011920")
//   any other code leaves the text as it is.
// The numeric value of a text is the number at its start, leading blanks
// skipped, 0 when it does not start with one (VAL).
#pragma once

#include <string>
#include <string_view>

#include "telematic/vatfile_archives.h"

namespace suite::telematic {

std::string FormatValue(std::string_view text, std::string_view code);

// One line of a mapping list: the target field of the record is set to
// the source field of the source slot, formatted with the code. A list
// ends with the line whose target is 0.
struct MappingLine {
  int target;
  int slot;
  int field;
  std::string_view code;
};

inline constexpr MappingLine kRecordAList[] = {
    {3, kSettingsSlot, 1, "A"},
    {4, kSettingsSlot, 2, "N2"},
    {5, kSettingsSlot, 3, "A"},
    {0, 0, 0, "0"},
};

inline constexpr MappingLine kRecordBList[] = {
    {12, kCommunicationSlot, 1, "N4"},
    {15, kCommunicationSlot, 2, "X"},
    {16, kCommunicationSlot, 3, "X"},
    {17, kCommunicationSlot, 4, "X"},
    {18, kCommunicationSlot, 5, "A"},
    {19, kCommunicationSlot, 7, "N2"},
    {20, kCommunicationSlot, 6, "N11"},
    {21, kCommunicationSlot, 8, "NN"},
    {22, kCommunicationSlot, 9, "NN"},
    {23, kCommunicationSlot, 10, "NN"},
    {24, kCommunicationSlot, 11, "NN"},
    {25, kCommunicationSlot, 12, "NN"},
    {26, kCommunicationSlot, 13, "NN"},
    {27, kCommunicationSlot, 14, "NN"},
    {28, kCommunicationSlot, 15, "NN"},
    {29, kCommunicationSlot, 16, "NN"},
    {30, kCommunicationSlot, 17, "NN"},
    {31, kCommunicationSlot, 29, "NN"},
    {32, kCommunicationSlot, 30, "NN"},
    {33, kCommunicationSlot, 18, "NN"},
    {34, kCommunicationSlot, 19, "NN"},
    {35, kCommunicationSlot, 20, "NN"},
    {36, kCommunicationSlot, 21, "NN"},
    {37, kCommunicationSlot, 22, "X"},
    {38, kSettingsSlot, 3, "A"},
    {39, kSettingsSlot, 27, "N5"},
    {40, kCommunicationSlot, 23, "X"},
    {41, kCommunicationSlot, 24, "X"},
    {42, kCommunicationSlot, 25, "D"},
    {43, kCommunicationSlot, 26, "X"},
    {0, 0, 0, "0"},
};

// Record Z has no list of its own: its count is set by the program.
inline constexpr MappingLine kRecordZList[] = {
    {0, 0, 0, "0"},
};

// A natural person's surname and first name as proposed from the company's
// name (CompanyData 2) and its continuation (CompanyData 3); " DI " is
// looked for in upper case, the parts are taken as written:
//  1. name + " " holds " DI ": the rest of the name after it, right-trimmed;
//     with a blank in it, surname before the first blank and first name
//     after it; without, the surname is the rest and the first name the
//     continuation up to its first blank (all of it, right-trimmed, when it
//     has none); an empty rest splits the continuation instead.
//  2. else " " + continuation + " " holds " DI ": the rest after it, split
//     at its first blank (nothing when the rest is empty).
//  3. else the name, right-trimmed, split at its first blank.
// Splitting at the first blank: the part before it is the surname, the
// part after it the first name; no blank makes the whole the surname.
struct PersonName {
  std::string surname;
  std::string first_name;
};

PersonName ProposeName(std::string_view name, std::string_view continuation);

}  // namespace suite::telematic
