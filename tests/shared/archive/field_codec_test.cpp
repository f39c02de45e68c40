/*
 * Checks how a single field's text becomes stored bytes and text again, without any file or
 * record. FieldBytes encodes by the field's type and width, and FieldText decodes by the same
 * definition. The tables list both results because a trip may change the value: text is padded or
 * cut, decimals are dropped and odd logical values become false. Values or widths that a numeric
 * type cannot take must raise a runtime error, whose number ErrorOf returns.
 */
#include "shared/archive/field_codec.h"

#include <gtest/gtest.h>

#include <string>

#include "common/error_of.h"
#include "runtime/error.h"

namespace suite::archive {
namespace {

FieldDef Def(char type, int width) {
  FieldDef def;
  def.name = "F";
  def.type = type;
  def.width = static_cast<std::int16_t>(width);
  return def;
}

// Builds the string byte by byte, so zero bytes stay in it; a plain literal turned into a string
// would stop at the first one.
std::string Bytes(std::initializer_list<int> codes) {
  std::string out;
  for (int c : codes) out += static_cast<char>(c);
  return out;
}

using testkit::ErrorOf;

// A value set into a field, the bytes stored, and the text read back.
struct RoundTrip {
  char type;
  int width;
  std::string value;
  std::string stored;
  std::string text;
};

TEST(FieldCodec, StoresAndReadsEveryType) {
  // A type the codec does not know fills its whole width with byte 168, whatever the value, and
  // reads back as those same bytes.
  const std::string q3(3, static_cast<char>(168));
  // Year 19 is stored as 2019 but 20 as 1920, so the century changes between them. For type 3 in
  // width 6, the point and three decimals take 4 places, and the integer part keeps its first two
  // digits: 12.500. Type 0 keeps the last digits instead, 456 out of 123456. Binary numbers are
  // stored low byte first: 300 is 0x012C, so 2C 01. Type @ counts ten-thousandths, so -0.25 is
  // stored as -2500.
  const RoundTrip cases[] = {
      {'D', 8, "05/03/19", "20190305", "05/03/19"},
      {'D', 8, "05/03/20", "19200305", "05/03/20"},
      {'D', 8, "31/12/99", "19991231", "31/12/99"},
      {'D', 8, "", "        ", ""},
      {'D', 8, "00/00/00", "        ", ""},
      {'L', 1, "1", "T", "1"},
      {'L', 1, "2", "F", "0"},
      {'L', 1, "", "F", "0"},
      {'L', 1, "1.5", "F", "0"},
      {'2', 8, "12.5", "   12.50", "12.50"},
      {'2', 8, "-3", "   -3.00", "-3.00"},
      {'2', 8, "-0.5", "   -0.50", "-0.50"},
      {'2', 8, "-3.789", "   -3.78", "-3.78"},  // decimals are cut, not rounded
      {'2', 8, "", "    0.00", "0.00"},
      {'2', 8, "7.5 ", "    7.50", "7.50"},
      {'3', 6, "123456.5", "12.500", "12.500"},  // integer part cut to its room
      {'2', 3, "12.5", ".50", ".50"},            // no room left for the integer part
      {'0', 5, "42", "   42", "42"},
      {'0', 5, "-7", "   -7", "-7"},
      {'0', 3, "123456", "456", "456"},
      {'C', 5, "ab", "ab   ", "ab   "},
      {'C', 3, "abcdef", "abc", "abc"},
      {'M', 5, " ab", " ab  ", "ab"},
      {'%', 2, "300.5", Bytes({0x2C, 0x01}), "300"},  // halves to even
      {'%', 2, "-1", Bytes({0xFF, 0xFF}), "-1"},
      {'%', 4, "7", Bytes({0x07, 0x00, ' ', ' '}), "7"},
      {'%', 2, "abc", Bytes({0, 0}), "0"},
      {'&', 4, "70000", Bytes({0x70, 0x11, 0x01, 0x00}), "70000"},
      {'*', 1, "65", "A", "65"},
      {'!', 4, "1.5", Bytes({0x00, 0x00, 0xC0, 0x3F}), "1.5"},
      {'#', 8, "1", Bytes({0, 0, 0, 0, 0, 0, 0xF0, 0x3F}), "1"},
      {'@', 8, "-0.25", Bytes({0x3C, 0xF6, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), "-.25"},
      {'X', 3, "anything", q3, q3},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(std::string(1, c.type) + " width " + std::to_string(c.width) + " value '" +
                 c.value + "'");
    const FieldDef def = Def(c.type, c.width);
    const std::string stored = FieldBytes(def, c.value);
    EXPECT_EQ(stored, c.stored);
    // Decodes the bytes just produced and not the expected ones, so a wrong encoding can fail both
    // checks.
    EXPECT_EQ(FieldText(def, stored), c.text);
  }
}

// Type @ is a whole number of ten-thousandths, so 1234.5678 is held exactly as 12345678. Type # is
// a double and is rounded to four decimals only when it is read. Neither puts a zero before the
// point.
TEST(FieldCodec, AmountsReadBackToFourDecimals) {
  const struct {
    char type;
    std::string value;
    std::string text;
  } cases[] = {
      {'#', "1234.56", "1234.56"},
      {'#', "0.00005", ".0001"},  // the double's ten-thousandths, halves away from zero
      {'@', "1234.5678", "1234.5678"},
      {'@', "-99999999.9999", "-99999999.9999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const FieldDef def = Def(c.type, 8);
    EXPECT_EQ(FieldText(def, FieldBytes(def, c.value)), c.text);
  }
}

// Includes bytes that other writers may leave in a file. S, Y and T are true, but lower-case t is
// not; a date of zeros is empty; "$" keeps its outer blanks, where a number loses them.
TEST(FieldCodec, StoredTextsReadByTheirOwnRules) {
  const struct {
    char type;
    std::string stored;
    std::string text;
  } cases[] = {
      {'L', "S", "1"}, {'L', "Y", "1"},       {'L', "T", "1"},         {'L', "N", "0"},
      {'L', "t", "0"}, {'D', "00000000", ""}, {'$', " a b ", " a b "}, {'4', "  1.2500", "1.2500"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.type) + " '" + c.stored + "'");
    EXPECT_EQ(FieldText(Def(c.type, static_cast<int>(c.stored.size())), c.stored), c.text);
  }
}

TEST(FieldCodec, RawTextIsLeftToTheCaller) {
  // "$" comes back unchanged, not fitted: the record decides (record files
  // pad it, dBASE III fields take its own length).
  EXPECT_EQ(FieldBytes(Def('$', 5), "ab"), "ab");
  EXPECT_EQ(FieldBytes(Def('$', 2), "abcd"), "abcd");
}

// Two different errors: a field too narrow for its binary type, or a one-byte value outside 0 to
// 255, is an illegal function, while a number too big for the type itself is an overflow, such as
// 40000 in an int16 whose top is 32767.
TEST(FieldCodec, NumbersThatDoNotFitAreErrors) {
  const struct {
    char type;
    int width;
    std::string value;
    int error;
  } cases[] = {
      {'%', 1, "1", kIllegalFunction},  // half an int16 is never stored
      {'#', 4, "1", kIllegalFunction},   {'@', 7, "1", kIllegalFunction},
      {'*', 1, "256", kIllegalFunction}, {'*', 1, "-1", kIllegalFunction},
      {'%', 2, "40000", kOverflow},      {'&', 4, "3000000000", kOverflow},
      {'!', 4, "1E300", kOverflow},      {'2', 8, "1E300", kOverflow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.type) + " width " + std::to_string(c.width) + " " + c.value);
    EXPECT_EQ(ErrorOf([&] { FieldBytes(Def(c.type, c.width), c.value); }), c.error);
  }
  // Reading checks the width too, so four bytes are never taken for a double of eight.
  EXPECT_EQ(ErrorOf([] { FieldText(Def('#', 4), "abcd"); }), kIllegalFunction);
  EXPECT_EQ(ErrorOf([] { FieldText(Def('%', 1), "a"); }), kIllegalFunction);
}

}  // namespace
}  // namespace suite::archive
