// Record filters: the "FILTER=" conditions of a parameter text.
//
// SetFilter gathers the clauses of a parameter text into a FilterText, the
// conditions joined by ";". FilterResult tells whether the records now read
// into the archive slots pass every condition; the selection list lists a
// record only when the answer is kHolds.
//
// A condition is: operand, operator, operand, blanks allowed before each.
// Operands:
//   'text'          the characters up to the next quote (or to the end of
//                   the condition when the quote is never closed)
//   digits[.digits] a number; no sign can be written, and a number starts
//                   with a digit (".5" is not one)
//   @Sn             field n of slot S read as a number
//   $Sn             field n of slot S as text
//   $Sn,start,len   the part of that text from character `start` with
//                   `len` characters (empty when the text is shorter than
//                   start); start and len are both 1..31999
// S is a capital from A (slot 1) to K (slot 11); field 0 is the record
// number. A date field ("D") is read as YYMMDD first, so dates compare in
// time order, both as numbers and as texts.
//
// Operators, found by collecting the run of "><=&" characters and looking
// it up in kOperatorTable (position / 3, numbers above 7 less 3):
//   "&&" (also "&")  the shorter text occurs inside the longer (texts only)
//   "="  ">"  "<"  "<>" (also "><")  ">=" (also "=>")  "<=" (also "=<")
//
// Comparison rules:
//  1. Numbers compare as fixed-point amounts of four decimals.
//  2. Texts compare in upper case (a..z only), byte by byte by code, a
//     text that is the start of another being the smaller. Trailing blanks
//     do not count: fields are blank-padded to their width, so $A2='ALFA'
//     must hold for a field of ten holding "ALFA      ". The empty text
//     occurs inside every text.
//  3. Both operands must be of one kind (text with text, number with
//     number), and "&&" takes texts only.
//
// What cannot be read (the result is kUnreadable, and no record passes):
//  - no operator, or a run of operator characters not in the table;
//  - operands of different kinds, "&&" between numbers;
//  - "@" or "$" not followed by a capital letter and a field number, a
//    slot letter L..Z (there are only 11 slots), a field number above the
//    slot's field count, a substring start or length outside 1..31999;
//  - an operand starting with any other character, first or second: a
//    condition with a side that has no value has no answer, and listing
//    every record or none on a guess would hide the mistake;
//  - a number written in the condition too large for an amount.
// Whether a condition can be read thus never depends on the record: a
// field whose number passes the amount range counts as the range's end.
// An empty condition (blanks only, a list starting with ";" or two ";" in
// a row) holds: it adds nothing to the list. Characters after the second
// operand are not looked at.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace suite::filter {

// What FilterResult answers.
enum FilterStatus : std::int16_t {
  kHolds = 0,        // every condition holds (also: no condition at all)
  kFails = 1,        // some condition is false
  kUnreadable = -1,  // some condition cannot be read
};

// Where the operands' fields come from: the archive slots with the record
// each one holds now. Texts are code page 437.
class FieldSource {
 public:
  virtual ~FieldSource() = default;
  // Field `field` (0 = the record number) of the current record of `slot`.
  virtual std::string GetField(int slot, int field) = 0;
  // Number of fields of the slot's layout; 0 for a slot without one.
  virtual int FieldCount(int slot) = 0;
  // The one-character type of a field ('D' for a date).
  virtual char FieldType(int slot, int field) = 0;
};

inline constexpr int kSlotCount = 11;
inline constexpr int kMaxSubstring = 31999;
// The character appended to a condition while it is read.
inline constexpr char kEndMark = '\x15';
// The operator lookup text.
inline constexpr std::string_view kOperatorTable = "  && =  >  <  <> >= <= >< => =<";

// Every "FILTER=" clause of `parameter_text`, in order, joined by ";". A
// clause runs from after "FILTER=" to before the next ";" or to the end.
std::string SetFilter(std::string_view parameter_text);

// kHolds, kFails or kUnreadable for the records now in the slots. The
// conditions are taken in order and the first answer that is not kHolds is
// the result.
std::int16_t FilterResult(FieldSource& fields, std::string_view condition_list);

// The operator number of a run of operator characters: 1 "&&", 2 "=",
// 3 ">", 4 "<", 5 "<>", 6 ">=", 7 "<="; 0 when the run is not in the table.
int OperatorNumber(std::string_view run);

}  // namespace suite::filter
