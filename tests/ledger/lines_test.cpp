#include "ledger/lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "common/error_of.h"
#include "ledger/random_record.h"
#include "runtime/basic/amount_printer.h"
#include "runtime/basic/codec.h"
#include "runtime/basic/test_seed.h"
#include "runtime/error.h"

namespace suite::ledger {
namespace {

using basic::Amount;

using testkit::ErrorOf;

TEST(LineKey, RecordInFiveAndLineInThreeRightAligned) {
  struct Case {
    std::int64_t record;
    int line;
    std::string key;
  };
  const Case cases[] = {
      {5, 7, "    5  7"}, {123, 0, "  123  0"},     {123, 12, "  123 12"},
      {1, 0, "    1  0"}, {99999, 999, "99999999"}, {10000, 100, "10000100"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LineKey(c.record, c.line), c.key) << c.record << "/" << c.line;
  // The same keys written in place, one text for all of them: each entry
  // and line overwrites the digits of the one before, longer or shorter.
  LineKeyText text;
  for (const Case& c : cases) {
    text.SetEntry(c.record);
    EXPECT_EQ(text.Line(c.line), c.key) << c.record << "/" << c.line;
  }
}

TEST(LineKey, NumbersThatCannotBeKeyedRaiseIllegalFunction) {
  struct Case {
    std::int64_t record;
    int line;
  };
  const Case cases[] = {{100000, 0}, {0, 0}, {-5, 1}, {1, 1000}, {1, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf([&] { LineKey(c.record, c.line); }), kIllegalFunction)
        << c.record << "/" << c.line;
    LineKeyText text;
    EXPECT_EQ(ErrorOf([&] {
                text.SetEntry(c.record);
                text.Line(c.line);
              }),
              kIllegalFunction)
        << c.record << "/" << c.line;
  }
}

std::string HandWrittenVatLine() {
  std::string r(22, '\0');
  r.replace(0, 4, "\x01\x02\x03\x04");
  basic::PutDouble(r, 4, 1234.56);
  r.replace(12, 2, "20");
  basic::PutDouble(r, 14, -246.91);
  return r;
}

TEST(VatLine, ReadsAmountsAndCodeAtTheirOffsets) {
  const VatLine l = VatLine::Decode(HandWrittenVatLine());
  EXPECT_EQ(l.line_taxable, Amount::FromUnits(12345600));
  EXPECT_EQ(l.line_vat_code, "20");
  EXPECT_EQ(l.line_vat, Amount::FromUnits(-2469100));
  EXPECT_TRUE(l.HasVatCode());
}

TEST(VatLine, CodeOrAccountStartingAtCode32OrLowerIsBlank) {
  struct Case {
    std::string text;
    bool present;
  };
  const Case cases[] = {
      {"20", true},
      {"A ", true},
      {"! ", true},
      {" 2", false},
      {std::string("\0\0", 2), false},
      {"\x1F"
       "A",
       false},
      {"\x85 ", true},
      {"", false},
  };
  for (const Case& c : cases) {
    VatLine v;
    v.line_vat_code = c.text;
    AccountLine a;
    a.line_account = c.text;
    EXPECT_EQ(v.HasVatCode(), c.present) << c.text;
    EXPECT_EQ(a.HasAccount(), c.present) << c.text;
  }
}

TEST(VatLine, AnAmountIsRewrittenOnlyWhenItsValueChanges) {
  std::string bytes = HandWrittenVatLine();
  basic::PutDouble(bytes, 4, 0.1 + 0.2);  // 0.30000000000000004 on disk
  VatLine l = VatLine::Decode(bytes);
  EXPECT_EQ(l.line_taxable, Amount::FromUnits(3000));

  std::string out(22, '\0');
  l.line_taxable = Amount::FromUnits(3000);  // the same value: bytes stay
  l.Encode(out);
  EXPECT_EQ(out, bytes);

  l.line_taxable = Amount::FromUnits(4000);
  l.line_vat = Amount{};
  l.Encode(out);
  std::string expected = bytes;
  basic::PutDouble(expected, 4, 0.4);
  basic::PutDouble(expected, 14, 0.0);
  EXPECT_EQ(out, expected);
}

TEST(VatLine, DamagedAmountRaisesOverflowInsteadOfReadingZero) {
  const double bad[] = {std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity(), -1e300, 1e15};
  for (double value : bad) {
    std::string bytes = HandWrittenVatLine();
    basic::PutDouble(bytes, 14, value);
    EXPECT_EQ(ErrorOf([&] { VatLine::Decode(bytes); }), kOverflow) << value;
  }
}

TEST(AccountLine, ReadsTheAccountAndKeepsTheRest) {
  std::string bytes(60, '\0');
  bytes.replace(0, 4, std::string("\xFF\x00\x10\x20", 4));
  bytes.replace(4, 10, "0401000017");
  bytes.replace(14, 30, "Cliente Rossi Mario           ");
  basic::PutDouble(bytes, 44, 1220.0);
  basic::PutDouble(bytes, 52, -0.0);
  AccountLine l = AccountLine::Decode(bytes);
  EXPECT_EQ(l.line_account, "0401000017");
  EXPECT_TRUE(l.HasAccount());

  l.line_account = "0402";
  std::string out(60, '\0');
  l.Encode(out);
  std::string expected = bytes;
  expected.replace(4, 10, "0402      ");
  EXPECT_EQ(out, expected);
}

TEST(Lines, RoundTripKeepsEveryByte) {
  std::mt19937_64 rng(basic::TestSeed());
  for (int i = 0; i < 500; ++i) {
    const std::string vat = RandomRecord(rng, VatLine::kLength, {4, 14});
    std::string out(VatLine::kLength, '\0');
    VatLine::Decode(vat).Encode(out);
    ASSERT_EQ(out, vat) << "VAT line " << i;

    // The account line's amounts are not read: any bytes at all.
    const std::string account = RandomRecord(rng, AccountLine::kLength, {});
    std::string out2(AccountLine::kLength, '\0');
    AccountLine::Decode(account).Encode(out2);
    ASSERT_EQ(out2, account) << "account line " << i;
  }
}

}  // namespace
}  // namespace suite::ledger
