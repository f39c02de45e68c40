/*
 * Checks the text that a sheet export is made of, from the smallest part up: numbers as plain
 * decimals, then the quoting of one value for CSV and JSON, then whole sheets. A cell holds its
 * value as text with a kind beside it, and the writer decides from the kind and the options how it
 * appears. Sheet passes the header, the rows and Finish through one writer and returns everything
 * written, so that line ends and brackets are compared too.
 */
#include "suite/arcfix/spreadsheet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace suite::arcfix {
namespace {

TEST(Spreadsheet, NumbersAreExactWithoutNoise) {
  // An amount is counted in ten-thousandths: 12345600 is 1234.56. The smallest value has no
  // positive counterpart in 64 bits, so it cannot be handled by negating it first.
  const std::vector<std::pair<std::int64_t, std::string>> amounts = {
      {0, "0"},         {12345600, "1234.56"},
      {-2500, "-0.25"}, {1, "0.0001"},
      {-10000, "-1"},   {std::numeric_limits<std::int64_t>::min(), "-922337203685477.5808"},
  };
  for (const auto& [units, text] : amounts) EXPECT_EQ(AmountDecimal(units), text) << units;

  // The result has the fewest digits that read back as the same float, never an exponent, and no
  // sign on zero. 16777217 is 2^24 + 1, which a float cannot hold, so the literal is already
  // 16777216.
  const std::vector<std::pair<float, std::string>> singles = {
      {0.1F, "0.1"},
      {-0.0F, "0"},
      {20.0F, "20"},
      {1234.56F, "1234.56"},
      {1e20F, "100000000000000000000"},
      {16777217.0F, "16777216"},
      {-0.0001F, "-0.0001"},
      {1.5e-5F, "0.000015"},
  };
  for (const auto& [value, text] : singles) EXPECT_EQ(SingleDecimal(value), text) << text;

  // The sum really differs from 0.3 in its last bits, so all 17 digits must stay.
  const std::vector<std::pair<double, std::string>> doubles = {
      {0.1 + 0.2, "0.30000000000000004"}, {-0.0, "0"},         {1e16, "10000000000000000"},
      {-1.25e17, "-125000000000000000"},  {1e-7, "0.0000001"}, {2.5e-7, "0.00000025"}};
  for (const auto& [value, text] : doubles) EXPECT_EQ(DoubleDecimal(value), text) << text;

  // Blanks before the number and needless zeros are dropped. Text that is not a number gives an
  // empty string: a blank after the sign, a second point, or no digit at all.
  const std::vector<std::pair<std::string, std::string>> plain = {
      {"   12.50", "12.5"}, {"   -0.50", "-0.5"}, {"   -0.00", "0"}, {".5", "0.5"},
      {"007", "7"},         {"+3.10", "3.1"},     {"12A", ""},       {"", ""},
      {" - 1", ""},         {"1.2.3", ""},        {".", ""},
  };
  for (const auto& [text, decimal] : plain) EXPECT_EQ(PlainDecimal(text), decimal) << text;
}

TEST(Spreadsheet, QuotesAsRfc4180AndJsonWant) {
  struct Case {
    std::string text;
    char separator;
    std::string csv;
  };
  // Quotes appear only around a value holding the separator in use, a quote, or a line end
  // character; the other separator stays bare. Quotes inside are doubled, and outer blanks are
  // kept.
  const std::vector<Case> cases = {
      {"ROSSI", ',', "ROSSI"},
      {"ROSSI, BIANCHI", ',', "\"ROSSI, BIANCHI\""},
      {"ROSSI, BIANCHI", ';', "ROSSI, BIANCHI"},
      {"A;B", ';', "\"A;B\""},
      {"A;B", ',', "A;B"},
      {"DETTO \"IL BIONDO\"", ',', "\"DETTO \"\"IL BIONDO\"\"\""},
      {"a\rb", ',', "\"a\rb\""},
      {"a\nb", ';', "\"a\nb\""},
      {"", ',', ""},
      {" già ", ',', " già "},
  };
  for (const Case& c : cases) EXPECT_EQ(CsvField(c.text, c.separator), c.csv) << c.text;

  const std::vector<std::pair<std::string, std::string>> json = {
      {"ROSSI", "\"ROSSI\""},
      {"DETTO \"X\"", "\"DETTO \\\"X\\\"\""},
      {"F:\\IVC\\", "\"F:\\\\IVC\\\\\""},
      {std::string("a\tb\n\x01", 5), "\"a\\tb\\n\\u0001\""},
      {"già ε", "\"già ε\""},
  };
  for (const auto& [text, literal] : json) EXPECT_EQ(JsonString(text), literal) << text;
}

std::string Sheet(SheetOptions options, const std::vector<std::vector<Cell>>& rows) {
  std::ostringstream out;
  // The second name contains a comma on purpose: the header needs quotes when the comma separates
  // and none when the semicolon does.
  SheetWriter writer(out, options, {"CODICE", "NOME, RAGIONE", "IMPORTO", "ATTIVO"});
  for (const auto& row : rows) writer.Row(row);
  writer.Finish();
  return out.str();
}

TEST(Spreadsheet, WritesCsvAndJson) {
  using K = Cell::Kind;
  const std::vector<std::vector<Cell>> rows = {
      {{K::kText, "A1"},
       {K::kText, "ROSSI; \"LUCA\""},
       {K::kNumber, "-1234.5"},
       {K::kLogical, "1"}},
      {{K::kText, ""}, {K::kText, "Verdì"}, {K::kNoValue, ""}, {K::kLogical, "0"}},
  };
  EXPECT_EQ(Sheet({}, rows),
            "CODICE,\"NOME, RAGIONE\",IMPORTO,ATTIVO\r\n"
            "A1,\"ROSSI; \"\"LUCA\"\"\",-1234.5,1\r\n"
            ",Verdì,,0\r\n");
  // The second option changes the separator and the decimal sign together, so "-1234,5" needs no
  // quotes.
  EXPECT_EQ(Sheet({SheetFormat::kCsv, true}, rows),
            "CODICE;NOME, RAGIONE;IMPORTO;ATTIVO\r\n"
            "A1;\"ROSSI; \"\"LUCA\"\"\";-1234,5;1\r\n"
            ";Verdì;;0\r\n");
  // JSON keeps apart what CSV writes alike: an empty text is "", a missing number is null.
  EXPECT_EQ(
      Sheet({SheetFormat::kJson, false}, rows),
      "[\n"
      "{\"CODICE\": \"A1\", \"NOME, RAGIONE\": \"ROSSI; \\\"LUCA\\\"\", \"IMPORTO\": -1234.5, "
      "\"ATTIVO\": true},\n"
      "{\"CODICE\": \"\", \"NOME, RAGIONE\": \"Verdì\", \"IMPORTO\": null, \"ATTIVO\": false}\n"
      "]\n");
  // With no rows, JSON has nowhere to show the names, while CSV still writes its header.
  EXPECT_EQ(Sheet({SheetFormat::kJson, false}, {}), "[]\n");
  EXPECT_EQ(Sheet({}, {}), "CODICE,\"NOME, RAGIONE\",IMPORTO,ATTIVO\r\n");

  // One field: its empty value is quoted, or the row would be an empty line.
  std::ostringstream one;
  SheetWriter writer(one, {}, {"NOTE"});
  writer.Row({{Cell::Kind::kText, ""}});
  writer.Row({{Cell::Kind::kText, "x"}});
  writer.Finish();
  EXPECT_EQ(one.str(), "NOTE\r\n\"\"\r\nx\r\n");
}

}  // namespace
}  // namespace suite::arcfix
