#include "ledger/totals.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "ledger/pointer_file.h"
#include "ledger/random_record.h"
#include "runtime/basic/amount_printer.h"
#include "runtime/basic/codec.h"
#include "runtime/basic/test_seed.h"

namespace suite::ledger {
namespace {

using basic::Amount;

TEST(VatProgressive, TaxableThenVat) {
  std::string bytes(16, '\0');
  basic::PutDouble(bytes, 0, 15000.75);
  basic::PutDouble(bytes, 8, 3000.15);
  VatProgressive p = VatProgressive::Decode(bytes);
  EXPECT_EQ(p.prog_taxable, Amount::FromUnits(150007500));
  EXPECT_EQ(p.prog_vat, Amount::FromUnits(30001500));

  p.prog_taxable -= Amount::FromUnits(7500);
  std::string out(16, '\0');
  p.Encode(out);
  EXPECT_EQ(basic::GetDouble(out, 0), 15000.0);
  EXPECT_EQ(out.substr(8), bytes.substr(8));
}

TEST(VatProgressive, NewRecordIsTwoDoubleZeros) {
  std::string out(16, '\x55');
  VatProgressive{}.Encode(out);
  EXPECT_EQ(out, std::string(16, '\0'));
}

TEST(AnnexSummary, FieldsAtTheirOffsets) {
  std::string bytes(60, '\0');
  basic::PutSingle(bytes, 0, 4.0f);
  const double values[] = {100.0, 20.0, 120.0, 5000.5, 1100.11, 8000.0, 1760.0};
  for (std::size_t i = 0; i < 7; ++i) basic::PutDouble(bytes, 4 + 8 * i, values[i]);
  AnnexSummary s = AnnexSummary::Decode(bytes);
  EXPECT_EQ(s.kind9_count, 4.0f);
  EXPECT_EQ(s.kind9_taxable, Amount::FromWhole(100));
  EXPECT_EQ(s.kind9_vat, Amount::FromWhole(20));
  EXPECT_EQ(s.kind9_total, Amount::FromWhole(120));
  EXPECT_EQ(s.consumer_taxable, Amount::FromUnits(50005000));
  EXPECT_EQ(s.consumer_vat, Amount::FromUnits(11001100));
  EXPECT_EQ(s.subject_taxable, Amount::FromWhole(8000));
  EXPECT_EQ(s.subject_vat, Amount::FromWhole(1760));

  // Clearing the kind-9 figures leaves the other four as they are.
  s.kind9_count = 0.0f;
  s.kind9_taxable = s.kind9_vat = s.kind9_total = Amount{};
  std::string out(60, '\0');
  s.Encode(out);
  EXPECT_EQ(out.substr(0, 28), std::string(28, '\0'));
  EXPECT_EQ(out.substr(28), bytes.substr(28));
}

TEST(PointerSetting, SignedLittleEndianSetting) {
  struct Case {
    std::string bytes;
    std::int16_t value;
  };
  const Case cases[] = {
      {std::string("\xE7\x03", 2), kProRataNothingDeductible},
      {std::string("\x00\x00", 2), kProRataNone},
      {std::string("\xE7\xFF", 2), -25},
      {std::string("\x02\x00", 2), 2},
      {std::string("\x00\x80", 2), -32768},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PointerSetting::Decode(c.bytes).value, c.value);
    std::string out(2, '?');
    PointerSetting{c.value}.Encode(out);
    EXPECT_EQ(out, c.bytes) << c.value;
  }
}

TEST(Totals, RoundTripKeepsEveryByte) {
  std::mt19937_64 rng(basic::TestSeed());
  for (int i = 0; i < 500; ++i) {
    const std::string p = RandomRecord(rng, VatProgressive::kLength, {0, 8});
    std::string out(VatProgressive::kLength, '\0');
    VatProgressive::Decode(p).Encode(out);
    ASSERT_EQ(out, p) << "progressive " << i;

    // The count is a single of any bits, NaNs included.
    const std::string s = RandomRecord(rng, AnnexSummary::kLength, {4, 12, 20, 28, 36, 44, 52});
    std::string out2(AnnexSummary::kLength, '\0');
    AnnexSummary::Decode(s).Encode(out2);
    ASSERT_EQ(out2, s) << "summary " << i;
  }
}

}  // namespace
}  // namespace suite::ledger
