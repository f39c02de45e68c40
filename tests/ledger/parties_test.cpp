#include "ledger/parties.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "ledger/random_record.h"
#include "runtime/basic/amount_printer.h"
#include "runtime/basic/codec.h"
#include "runtime/basic/test_seed.h"
#include "runtime/error.h"

namespace suite::ledger {
namespace {

using basic::Amount;

// The offsets of the layout tables, field by field (field 14 onwards, where
// the two records part).
TEST(PartyLayout, WidthListsGiveTheTabledOffsets) {
  struct Case {
    int field;
    std::size_t offset;
    int stored_width;
  };
  const Case customer[] = {
      {3, 60, 10},  {9, 162, 16}, {10, 178, 11}, {14, 221, 2}, {15, 223, 1},
      {16, 224, 4}, {17, 228, 1}, {18, 229, 1},  {19, 230, 4}, {20, 234, 4},
      {21, 238, 5}, {22, 243, 5}, {23, 248, 1},  {24, 249, 4}, {25, 253, 8},
      {29, 285, 8}, {30, 293, 4}, {31, 297, 8},  {35, 329, 8}, {36, 337, 4},
  };
  for (const Case& c : customer) {
    EXPECT_EQ(FieldOffset(kCustomerStoredWidths, c.field), c.offset)
        << "customer field " << c.field;
    EXPECT_EQ(kCustomerStoredWidths[static_cast<std::size_t>(c.field - 1)], c.stored_width)
        << "customer field " << c.field;
  }
  const Case supplier[] = {
      {14, 221, 2}, {15, 223, 5}, {16, 228, 5}, {17, 233, 8}, {21, 265, 8},
      {22, 273, 4}, {23, 277, 8}, {27, 309, 8}, {28, 317, 4},
  };
  for (const Case& c : supplier) {
    EXPECT_EQ(FieldOffset(kSupplierStoredWidths, c.field), c.offset)
        << "supplier field " << c.field;
    EXPECT_EQ(kSupplierStoredWidths[static_cast<std::size_t>(c.field - 1)], c.stored_width)
        << "supplier field " << c.field;
  }
  EXPECT_EQ(FieldOffset(kCustomerStoredWidths, 37), 341u);
  EXPECT_EQ(FieldOffset(kSupplierStoredWidths, 29), 321u);
}

void PutGroup(std::string& r, std::size_t at, double t, double v, double e, double n, double d,
              float count) {
  basic::PutDouble(r, at, t);
  basic::PutDouble(r, at + 8, v);
  basic::PutDouble(r, at + 16, e);
  basic::PutDouble(r, at + 24, n);
  basic::PutDouble(r, at + 32, d);
  basic::PutSingle(r, at + 40, count);
}

// A private customer: 16-character fiscal code, no VAT number.
std::string HandWrittenCustomer() {
  std::string r(341, '.');
  r.replace(0, 30, "Rossi Mario                   ");
  r.replace(60, 10, "0401000017");
  r.replace(162, 16, "RSSMRA80A01H501U");
  r.replace(178, 11, "           ");
  PutGroup(r, 253, 1000.0, 200.0, 50.0, 25.5, 1275.5, 3.0f);
  PutGroup(r, 297, -100.0, -20.0, 0.0, 0.0, 7.25, 1.0f);
  return r;
}

TEST(CustomerRecord, ReadsIdentityAndBothGroupsAtTheirOffsets) {
  const CustomerRecord c = CustomerRecord::Decode(HandWrittenCustomer());
  EXPECT_EQ(c.party_account, "0401000017");
  EXPECT_EQ(c.fiscal_code, "RSSMRA80A01H501U");
  EXPECT_EQ(c.vat_number, "           ");
  EXPECT_TRUE(c.IsFinalConsumer());

  const AnnexGroup same{Amount::FromWhole(1000),     Amount::FromWhole(200),
                        Amount::FromWhole(50),       Amount::FromUnits(255000),
                        Amount::FromUnits(12755000), 3.0f};
  const AnnexGroup other{Amount::FromWhole(-100),
                         Amount::FromWhole(-20),
                         Amount{},
                         Amount{},
                         Amount::FromUnits(72500),
                         1.0f};
  EXPECT_EQ(c.same_year, same);
  EXPECT_EQ(c.other_year, other);
}

TEST(CustomerRecord, FinalConsumerHasSixteenCharacterCodeAndNoVatNumber) {
  struct Case {
    std::string fiscal_code;
    std::string vat_number;
    bool consumer;
  };
  const Case cases[] = {
      {"RSSMRA80A01H501U", "           ", true},  {"RSSMRA80A01H501U", "01234567890", false},
      {"01234567890     ", "           ", false},  // a company's code
      {"RSSMRA80A01H501 ", "           ", false},  // 15 characters
      {"RSSMRA80A01H501U", "          1", false},
  };
  for (const Case& c : cases) {
    std::string bytes = HandWrittenCustomer();
    bytes.replace(162, 16, c.fiscal_code);
    bytes.replace(178, 11, c.vat_number);
    EXPECT_EQ(CustomerRecord::Decode(bytes).IsFinalConsumer(), c.consumer)
        << "[" << c.fiscal_code << "][" << c.vat_number << "]";
  }
}

// What the annex initialisation does: clear the same-year group and the
// first four amounts of the other-year group, leave the rest alone.
TEST(CustomerRecord, ClearingTheGroupsKeepsTheOtherYearTotalAndCount) {
  std::string bytes = HandWrittenCustomer();
  bytes.replace(329, 12, "            ");  // other-year total and count hold blanks
  CustomerRecord c = CustomerRecord::Decode(bytes);
  c.same_year = AnnexGroup{};
  c.other_year.taxable = c.other_year.vat = c.other_year.exempt = c.other_year.non_taxable =
      Amount{};
  std::string out(341, '\0');
  c.Encode(out);

  std::string expected = bytes;
  PutGroup(expected, 253, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0f);
  for (std::size_t at : {297u, 305u, 313u, 321u}) basic::PutDouble(expected, at, 0.0);
  EXPECT_EQ(out, expected);
  EXPECT_EQ(out.substr(329, 12), "            ");
}

TEST(SupplierRecord, GroupsSitAt233And277) {
  std::string bytes(321, '\x20');
  bytes.replace(60, 10, "0501000002");
  bytes.replace(162, 16, "01234567890     ");
  bytes.replace(178, 11, "01234567890");
  bytes.replace(223, 10, "ABCDEFGHIJ");
  PutGroup(bytes, 233, 500.0, 100.0, 0.0, 12.0, 600.0, 2.0f);
  PutGroup(bytes, 277, 1.5, 0.25, 0.0, 0.0, 0.0, 0.0f);
  const SupplierRecord s = SupplierRecord::Decode(bytes);
  EXPECT_EQ(s.party_account, "0501000002");
  EXPECT_EQ(s.vat_number, "01234567890");
  EXPECT_EQ(s.same_year, (AnnexGroup{Amount::FromWhole(500), Amount::FromWhole(100), Amount{},
                                     Amount::FromWhole(12), Amount::FromWhole(600), 2.0f}));
  EXPECT_EQ(s.other_year, (AnnexGroup{Amount::FromUnits(15000), Amount::FromUnits(2500), Amount{},
                                      Amount{}, Amount{}, 0.0f}));

  SupplierRecord t = s;
  t.same_year.vat += Amount::FromUnits(5);  // 100.0005
  t.same_year.doc_count += 1.0f;
  std::string out(321, '\0');
  t.Encode(out);
  std::string expected = bytes;
  basic::PutDouble(expected, 241, 100.0005);
  basic::PutSingle(expected, 273, 3.0f);
  EXPECT_EQ(out, expected);
}

TEST(Parties, RoundTripKeepsEveryByte) {
  std::mt19937_64 rng(basic::TestSeed());
  for (int i = 0; i < 300; ++i) {
    const std::string c = RandomRecord(rng, CustomerRecord::kLength,
                                       {253, 261, 269, 277, 285, 297, 305, 313, 321, 329});
    std::string out(CustomerRecord::kLength, '\0');
    CustomerRecord::Decode(c).Encode(out);
    ASSERT_EQ(out, c) << "customer " << i;

    const std::string s = RandomRecord(rng, SupplierRecord::kLength,
                                       {233, 241, 249, 257, 265, 277, 285, 293, 301, 309});
    std::string out2(SupplierRecord::kLength, '\0');
    SupplierRecord::Decode(s).Encode(out2);
    ASSERT_EQ(out2, s) << "supplier " << i;
  }
}

TEST(Parties, RecordOfTheOtherKindIsRefused) {
  const std::string supplier_sized(321, ' ');
  try {
    CustomerRecord::Decode(supplier_sized);
    FAIL() << "a supplier-sized record was read as a customer";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), kIllegalFunction);
  }
}

}  // namespace
}  // namespace suite::ledger
