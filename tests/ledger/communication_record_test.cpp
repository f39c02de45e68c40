#include "ledger/communication_record.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "common/error_of.h"
#include "runtime/basic/amount_printer.h"
#include "runtime/basic/codec.h"
#include "runtime/basic/test_seed.h"
#include "runtime/error.h"

namespace suite::ledger {
namespace {

using basic::Amount;

using testkit::ErrorOf;

// The new record of 2003 written out by hand: text fields blank, doubles
// zero, the date field blank although it is 8 bytes wide.
std::string NewRecordOf2003() {
  std::string r = "2003";
  r += std::string(32, ' ');       // fields 2-7
  r += std::string(14 * 8, '\0');  // fields 8-21
  r += std::string(3, ' ');        // 22-24
  r += std::string(8, ' ');        // 25, the date
  r += std::string(4, ' ');        // 26-28
  r += std::string(16, '\0');      // 29-30
  r += std::string(21, ' ');       // 31
  return r;
}

TEST(CommunicationRecord, NewRecordForTheWorkingYear) {
  const CommunicationRecord r = CommunicationRecord::NewForYear("01-15-2003");
  EXPECT_EQ(std::string(r.bytes.data(), r.bytes.size()), NewRecordOf2003());
  EXPECT_EQ(r.Year(), "2003");
  EXPECT_EQ(r.Field(20), std::string(8, '\0'));
  EXPECT_EQ(r.Field(21), std::string(8, '\0'));
  EXPECT_EQ(r.Field(25), "        ");
  EXPECT_EQ(r.Field(28), " ");
  EXPECT_FALSE(r.IsTransmitted());
  EXPECT_EQ(r.AmountField(20), Amount{});
}

TEST(CommunicationRecord, TotalsSitInTheirFieldsRoundedToTheUnit) {
  struct Case {
    Total total;
    std::size_t offset;
    Amount value;
    double stored;
  };
  const Case cases[] = {
      {Total::kActiveTotal, 36, Amount::FromUnits(12345000), 1235.0},   // 1234.5
      {Total::kActiveNonTaxable, 44, Amount::FromUnits(-25000), -3.0},  // -2.5
      {Total::kActiveExempt, 52, Amount::FromUnits(4999), 0.0},
      {Total::kActiveIntraEu, 60, Amount::FromUnits(5000), 1.0},
      {Total::kPassiveTotal, 68, Amount::FromWhole(1000000), 1000000.0},
      {Total::kPassiveNonTaxable, 76, Amount::FromUnits(-4999), 0.0},
      {Total::kPassiveExempt, 84, Amount::FromUnits(99999), 10.0},
      {Total::kPassiveIntraEu, 92, Amount::FromUnits(10001), 1.0},
      {Total::kGoldSilverTaxable, 100, Amount::FromUnits(123456789), 12346.0},
      {Total::kGoldSilverVat, 108, Amount::FromUnits(-123455000), -12346.0},
      {Total::kVatDue, 116, Amount::FromUnits(7), 0.0},
      {Total::kVatDeducted, 124, Amount::FromUnits(15000), 2.0},
      {Total::kScrapTaxable, 163, Amount::FromUnits(6660000), 666.0},
      {Total::kScrapVat, 171, Amount::FromUnits(-1), 0.0},
  };
  CommunicationRecord r = CommunicationRecord::NewForYear("01-15-2003");
  for (const Case& c : cases) r.SetTotal(c.total, c.value);
  for (const Case& c : cases) {
    const int field = static_cast<int>(c.total);
    EXPECT_EQ(CommunicationRecord::FieldOffset(field), c.offset) << field;
    EXPECT_EQ(basic::GetDouble(r.bytes, c.offset), c.stored) << field;
    EXPECT_EQ(r.GetTotal(c.total), Amount::FromDouble(c.stored)) << field;
  }
  // Nothing else moved.
  std::string rest(r.bytes.data(), r.bytes.size());
  std::string expected = NewRecordOf2003();
  for (const Case& c : cases) {
    rest.replace(c.offset, 8, 8, '*');
    expected.replace(c.offset, 8, 8, '*');
  }
  EXPECT_EQ(rest, expected);
}

TEST(CommunicationRecord, FieldsByNumberFollowTheWidthList) {
  CommunicationRecord r = CommunicationRecord::NewForYear("12/31/2004");
  r.SetField(5, "RSSMRA80A01H501U-too-long");
  r.SetField(6, "0123");
  r.SetField(25, "28/02/05");
  r.SetField(2, "x");
  r.SetField(22, "X");
  r.SetField(23, "1");
  r.MarkTransmitted();
  EXPECT_EQ(std::string(r.bytes.data() + 7, 16), "RSSMRA80A01H501U");
  EXPECT_EQ(std::string(r.bytes.data() + 23, 11), "0123       ");
  EXPECT_EQ(std::string(r.bytes.data() + 151, 8), "28/02/05");
  EXPECT_EQ(r.bytes[162], '1');
  EXPECT_TRUE(r.IsTransmitted());
  EXPECT_TRUE(r.IsMarkSet(2));
  EXPECT_TRUE(r.IsMarkSet(22));
  EXPECT_FALSE(r.IsMarkSet(23));
  EXPECT_FALSE(r.IsMarkSet(24));
  EXPECT_EQ(r.Year(), "2004");
}

TEST(CommunicationRecord, FieldNumbersAndKindsAreChecked) {
  CommunicationRecord r = CommunicationRecord::NewForYear("01-15-2003");
  EXPECT_EQ(ErrorOf([&] { r.Field(0); }), kSubscriptRange);
  EXPECT_EQ(ErrorOf([&] { r.SetField(32, "x"); }), kSubscriptRange);
  EXPECT_EQ(ErrorOf([&] { r.AmountField(25); }), kIllegalFunction);  // the date
  EXPECT_EQ(ErrorOf([&] { r.AmountField(1); }), kIllegalFunction);
  EXPECT_EQ(ErrorOf([&] { CommunicationRecord::Decode(std::string(199, ' ')); }), kIllegalFunction);
  EXPECT_EQ(std::string(r.bytes.data(), r.bytes.size()), NewRecordOf2003());
}

TEST(CommunicationRecord, ShortWorkDateGivesWhatItHas) {
  EXPECT_EQ(CommunicationRecord::NewForYear("03").Year(), "03  ");
}

TEST(CommunicationRecord, RoundTripKeepsEveryByte) {
  std::mt19937_64 rng(basic::TestSeed());
  for (int i = 0; i < 100; ++i) {
    std::string bytes(CommunicationRecord::kLength, '\0');
    for (char& c : bytes) c = static_cast<char>(rng() & 0xFF);
    std::string out(CommunicationRecord::kLength, '\0');
    CommunicationRecord::Decode(bytes).Encode(out);
    ASSERT_EQ(out, bytes) << i;
  }
}

TEST(CommunicationHandOverParam, CarriesTheNumberAsTheNumberToTextConversionWritesIt) {
  EXPECT_EQ(CommunicationHandOverParam(1), "VATCOMM.DBG\\!NR 1");
  EXPECT_EQ(CommunicationHandOverParam(12), "VATCOMM.DBG\\!NR 12");
  EXPECT_EQ(CommunicationHandOverParam(1234567), "VATCOMM.DBG\\!NR 1234567");
}

}  // namespace
}  // namespace suite::ledger
