// Records of an archive as a spreadsheet reads them: what `arcfix export`
// writes, CSV (RFC 4180) or JSON, in UTF-8.
//
// One cell per field, from the field's type (field_codec.h of the archive
// library):
//   "C"            the text without the blanks that pad it; eight
//                  characters that make a valid DD/MM/YY (the accounting
//                  archives keep their dates so, as text) become the date
//                  DD/MM/YYYY, the century by the archives' rule: "20"
//                  before a two-digit year below "20", "19" otherwise
//   "M"            the text trimmed, eight-character dates as for "C"
//   "$"            the bytes as they are
//   "D"            DD/MM/YYYY with the year the field stores (YYYYMMDD);
//                  empty when the field is
//   "*" "%" "&"    the whole number
//   "!"            the single's shortest decimal that reads back to it
//   "#"            the amount as the programs read it: the double rounded
//                  to four decimals, trailing zeros dropped; a double no
//                  amount can hold, its own shortest decimal
//   "@"            the four-decimal count, trailing zeros dropped
//   "0".."9"       the number the decimal text writes, trailing zeros
//                  dropped; a text that is no plain number, VAL's reading
//   "L"            logical: "1" or "0"; JSON true or false
//   any other      the text the library gives (code 168 repeated)
// Numbers never take an exponent or a thousands separator; "-0" is "0". A
// single or double that is no number (NaN, infinity) is an empty cell (JSON
// null).
//
// CSV: a header row of the field names, then one row per record; fields
// separated by "," (";" with the decimal comma, which then stands for the
// point of every number); CR LF after every row; a field that holds the
// separator, a double quote, CR or LF is put in double quotes, its quotes
// doubled, and so is the empty field of a one-field row (an empty line
// would be read as no row at all). JSON: an array with one object per
// record, keyed by the field names in field order; numbers as numbers,
// logicals as booleans, all else as strings, escaped as JSON wants; one
// object a line.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "shared/archive/archive_library.h"

namespace suite::arcfix {

enum class SheetFormat { kCsv, kJson };

struct SheetOptions {
  SheetFormat format = SheetFormat::kCsv;
  bool decimal_comma = false;  // CSV only: "," in numbers, ";" between fields
};

struct Cell {
  enum class Kind { kText, kNumber, kLogical, kNoValue };
  Kind kind = Kind::kText;
  std::string text;  // UTF-8; a number's decimal text with "."; "1"/"0"
};

// The cell of field `field` of the record in the slot (read through
// GetField, so a field outside the record fails as it does there).
Cell CellOf(archive::ArchiveLibrary& library, int slot, int field);

// Whether the record's cells are all what StoreRecord "C" leaves: empty
// texts and dates, zeros, false (a field of a type the library does not
// know reads the same either way).
bool IsClearedRecord(const archive::Slot& slot, const std::vector<Cell>& cells);

// The number texts the cells hold (exposed for the tests).
std::string AmountDecimal(std::int64_t ten_thousandths);
std::string SingleDecimal(float value);
std::string DoubleDecimal(double value);
// A plain decimal text ([sign] digits [. digits], blanks around it) as
// above; empty when the text is none.
std::string PlainDecimal(std::string_view text);

// Writes the sheet: the header (CSV row, or the opening of the JSON
// array) when made, one row per Row, the end at Finish.
class SheetWriter {
 public:
  SheetWriter(std::ostream& out, SheetOptions options, std::vector<std::string> names);
  void Row(const std::vector<Cell>& cells);
  void Finish();

 private:
  void CsvRow(const std::vector<std::string>& texts);

  std::ostream& out_;
  SheetOptions options_;
  std::vector<std::string> names_;  // UTF-8
  std::int64_t rows_ = 0;
};

// A CSV field quoted when it must be (exposed for the tests).
std::string CsvField(std::string_view text, char separator);
// A JSON string literal, quotes included.
std::string JsonString(std::string_view text);

}  // namespace suite::arcfix
