// Numbers too long for their fields in every table kept in a record file:
// each cell shows a text that fits (the same value where one exists, else
// the value rounded to what fits, else the cell cut), and Enter through the
// whole row, then Esc, leaves the file byte for byte as it was.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "ledger/vat_code.h"
#include "runtime/basic/codec.h"
#include "tables/setupco_fixture.h"

namespace suite::tables {
namespace {

std::string VatCode(const char* code, float rate, float non_deductible, const char* text) {
  std::string b(ledger::VatCodeRecord::kLength, ' ');
  ledger::VatCodeRecord{code, rate, non_deductible, text, ' ', '1'}.Encode(b);
  return b;
}

std::string Discount(const char* code, const std::array<float, 10>& rates) {
  std::string b(42, ' ');
  basic::PutText(b, 0, 2, code);
  for (std::size_t k = 0; k < rates.size(); ++k) basic::PutSingle(b, 2 + 4 * k, rates[k]);
  return b;
}

std::string Singles(const std::vector<float>& values) {
  std::string out;
  for (float v : values) {
    std::string b(4, '\0');
    basic::PutSingle(b, 0, v);
    out += b;
  }
  return out;
}

// Code 01, from 10000 to -1000 days, 12345 instalments, first excluded
// month 255, 100 per cent: none of them fits its field of 2 or 3.
std::string PaymentTerm() {
  std::string b(50, ' ');
  basic::PutText(b, 0, 2, "01");
  basic::PutText(b, 2, 1, "1");
  basic::PutText(b, 3, 1, "S");
  basic::PutInt16(b, 4, 10000);
  basic::PutInt16(b, 6, -1000);
  basic::PutInt16(b, 8, 12345);
  basic::PutByte(b, 10, 255);
  basic::PutByte(b, 11, 12);
  basic::PutByte(b, 12, 5);
  basic::PutText(b, 13, 1, "R");
  basic::PutText(b, 14, 30, "RIMESSA DIRETTA");
  basic::PutText(b, 44, 4, "2.5");
  basic::PutByte(b, 48, 100);
  b[49] = '\x07';
  return b;
}

struct Shown {
  int column;  // screen column of the cell
  const char* text;
};

struct NumberCase {
  const char* name;
  const char* table;  // NextProgramParam
  const char* file;
  std::string bytes;
  int fields;                // the Enters that confirm every field of the first row(s)
  std::vector<Shown> shown;  // on screen row 10, the table's first row
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class NumberCells : public SetupCoTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberCells, EnterThroughTheRowLeavesTheFileAsItWas) {
  const NumberCase& c = GetParam();
  Write();
  SetFile(c.file, c.bytes);
  const ProgramOutcome o =
      RunTable(c.table, "<Snap OPEN>" + Repeat("<Enter>", c.fields) + "<Snap DONE><Esc>");
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(o.keys_left, 0u);
  EXPECT_EQ(o.beeps, 0);
  for (const char* snap : {"OPEN", "DONE"}) {
    const std::string line = LineOf(SnapText(snap), 10) + " ";
    for (const Shown& s : c.shown) {
      const std::string text = s.text;
      // The cell and the blank after it: nothing of a longer text behind.
      EXPECT_EQ(line.substr(static_cast<std::size_t>(s.column - 1), text.size() + 1), text + " ")
          << snap << " column " << s.column << ": " << line;
    }
  }
  EXPECT_EQ(FileBytes(c.file), c.bytes);
}

const NumberCase kCases[] = {
    // Rate and non-deductible part in five characters.
    {"VatCodes",
     "2",
     "TABIVA.SYS",
     VatCode("22", 22, 100.0f / 3.0f, "PARZIALMENTE INDETRAIBILE"),
     6,
     {{22, "22"}, {30, "33.33"}}},
    {"Discounts",
     "3",
     "TABSCONT.SYS",
     Discount("A ", {12.345f, 1.0f / 3.0f, 1.2345e-4f, 1e-10f, -2.5f, 0, 0, 0, 0, 0}),
     11,
     {{21, "12.35"}, {27, ".3333"}, {33, "1E-4"}, {39, "1E-10"}, {45, "-2.5"}}},
    // Band limit and duty in eight: STR$ would give 1.234568E+07, another
    // single.
    {"StampDuty",
     "4",
     "TABBOLLI.SYS",
     Singles({12345678.0f, 1.0f / 3.0f, 0.5f, 1e-10f}),
     4,
     {{27, "12345678"}, {52, ".3333333"}}},
    // Whole numbers: 10000 in three is 1E4; where no digit fits the cell
    // is cut, and still kept.
    {"PaymentTerms",
     "1",
     "TABPAG.SYS",
     PaymentTerm(),
     13,
     {{23, "10"}, {29, "1E4"}, {33, "-10"}, {37, "12"}, {41, "25"}, {44, "12"}, {47, "5"}}},
};

INSTANTIATE_TEST_SUITE_P(Tables, NumberCells, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace suite::tables
