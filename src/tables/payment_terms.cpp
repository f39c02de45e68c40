// The payment terms table, TableChoice 1: TABPAG.SYS, 50-byte records, one
// row of 13 cells per record, and its index TABPAG built again on every
// save. The one table where a code may take several rows: a code another
// row has is taken after "Codice Multiplo?".
//
// | offset | width | field        | column | kind                         |
// |--------|-------|--------------|--------|------------------------------|
// | 0      | 2     | PayCode      | 1      | text                         |
// | 2      | 1     | PayType      | 2      | text                         |
// | 3      | 1     | EndOfMonth   | 4      | text                         |
// | 4      | 2     | RangeFrom    | 5      | integer                      |
// | 6      | 2     | RangeTo      | 6      | integer                      |
// | 8      | 2     | Instalments  | 7      | integer                      |
// | 10     | 1     | Excluded1    | 8      | byte                         |
// | 11     | 1     | Excluded2    | 9      | byte                         |
// | 12     | 1     | Shift        | 10     | byte                         |
// | 13     | 1     | DueFlag      | 11     | text                         |
// | 14     | 30    | PaymentMeans | 12     | text (20 shown, 30 typed)    |
// | 44     | 4     | DiscountPct  | 13     | text                         |
// | 48     | 1     | PayPercent   | 3      | byte                         |
// | 49     | 1     | reserved     | -      | kept as the record had it    |
#include "runtime/basic/codec.h"
#include "runtime/basic/text.h"
#include "runtime/input/choice_box.h"
#include "runtime/input/keys.h"
#include "tables/cell_numbers.h"
#include "tables/company_tables.h"

namespace suite::tables {
namespace {

constexpr int kColumns = 13;
constexpr int kRecordLength = 50;
constexpr int kMeansColumn = 12;
constexpr std::size_t kReservedOffset = 49;
constexpr char kReservedNew = ' ';  // the reserved byte of a record written new

enum class Field { kText, kInteger, kByte };
struct FieldOf {
  int column;
  std::size_t offset;
  std::size_t width;
  Field kind;
};
// In grid-column order.
constexpr FieldOf kFields[kColumns] = {
    {1, 0, 2, Field::kText},    {2, 2, 1, Field::kText},    {3, 48, 1, Field::kByte},
    {4, 3, 1, Field::kText},    {5, 4, 2, Field::kInteger}, {6, 6, 2, Field::kInteger},
    {7, 8, 2, Field::kInteger}, {8, 10, 1, Field::kByte},   {9, 11, 1, Field::kByte},
    {10, 12, 1, Field::kByte},  {11, 13, 1, Field::kText},  {12, 14, 30, Field::kText},
    {13, 44, 4, Field::kText},
};

std::string Trimmed(std::string text) {
  basic::TrimBlanks(text);
  return text;
}

// Esc on "Codice Multiplo?" refuses the code, any other key takes it; a
// row without payment means takes those of the first other row of the
// code that has some.
bool TakeRepeatedCode(core::Runtime& rt, TableGrid& grid, int row, const std::string& code) {
  if (input::MessageBox(rt.console, {"Codice Multiplo?"}, 1, -1, 0, 0) == input::key::kEsc)
    return false;
  std::string& means = grid.At(row, kMeansColumn);
  if (!IsBlank(means)) return true;
  const std::string_view wanted = basic::WithoutTrailingBlanks(code);
  for (int other = 1; grid.CellNumber(other, 1) <= grid.used_cells; ++other) {
    if (other == row || basic::WithoutTrailingBlanks(grid.At(other, 1)) != wanted) continue;
    const std::string& found = grid.At(other, kMeansColumn);
    if (IsBlank(found)) continue;
    means = Trimmed(found);
    break;
  }
  return true;
}

// The record of row `row`; the reserved byte from `old`, the record the
// file has there (empty for a new one).
std::string Record(const TableGrid& grid, int row, const std::string& old) {
  std::string bytes(kRecordLength, ' ');
  bytes[kReservedOffset] = old.size() == kRecordLength ? old[kReservedOffset] : kReservedNew;
  for (const FieldOf& f : kFields) {
    const std::string& cell = grid.At(row, f.column);
    switch (f.kind) {
      case Field::kText:
        basic::PutText(bytes, f.offset, f.width, cell);
        break;
      case Field::kInteger:
        basic::PutInt16(bytes, f.offset, IntegerOf(cell));
        break;
      case Field::kByte:
        basic::PutByte(bytes, f.offset, ByteOf(cell));
        break;
    }
  }
  return bytes;
}

}  // namespace

TableDescription PaymentTermsDescription() {
  return {
      .heading = "Cod. Tipo %  FM Da- A  Rate Escl. Sh. Scad  Mezzo Pagamento     %Sc.",
      .row_label = "Pagamento",
      .columns = {{14, 2, " "},
                  {19, 1, "N"},
                  {23, 2, "N", 0, true},
                  {26, 1, "A"},
                  {29, 3, "N", 0, true},
                  {33, 3, "N", 0, true},
                  {37, 2, "N", 0, true},
                  {41, 2, "N", 0, true},
                  {44, 2, "N", 0, true},
                  {47, 2, "N", 0, true},
                  {52, 1, "A"},
                  {55, 5150, " ", 10},
                  {77, 4, "N"}},
      .repeated_code = TakeRepeatedCode,
      .print_heading =
          "            Cod. Tipo FM  Da - A  Rate  Escl. Sh. Scad  Mezzo Pagamento"
          "               %Sc.",
  };
}

void LoadPaymentTerms(core::Runtime&, TableFile& file, TableGrid& grid) {
  LoadRows(file, grid, [&](int row, const std::string& bytes) {
    for (const FieldOf& f : kFields) {
      std::string& cell = grid.At(row, f.column);
      switch (f.kind) {
        case Field::kText:
          cell = basic::GetText(bytes, f.offset, f.width);
          break;
        case Field::kInteger:
          cell = NumberCell(std::int64_t{basic::GetInt16(bytes, f.offset)});
          break;
        case Field::kByte:
          cell = NumberCell(std::int64_t{basic::GetByte(bytes, f.offset)});
          break;
      }
    }
  });
}

void SavePaymentTerms(core::Runtime& rt, TableFile& file, TableGrid& grid) {
  SaveCodedRows(rt, file, grid,
                [&](int row, const std::string& old) { return Record(grid, row, old); });
}

}  // namespace suite::tables
