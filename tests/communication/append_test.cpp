#include "communication/append.h"

#include <gtest/gtest.h>

namespace suite::communication {
namespace {

using basic::Amount;

TEST(NextRecordNumber, FollowsTheLastRecordWholeOrPartial) {
  struct Case {
    std::int64_t length;
    std::int64_t record;
  };
  for (const Case c : {Case{0, 1}, Case{200, 2}, Case{400, 3}, Case{1, 2}, Case{199, 2},
                       Case{450, 4}, Case{599, 4}, Case{600, 4}, Case{2'000'000'000, 10'000'001}})
    EXPECT_EQ(NextRecordNumber(c.length), c.record) << c.length << " bytes";
}

TEST(RecordOf, StoresEachTotalInItsFieldRoundedToTheUnit) {
  CommunicationTotals t;
  t.active_total = Amount::FromText("1000.5");
  t.active_non_taxable = Amount::FromText("1.4999");
  t.active_exempt = Amount::FromWhole(3);
  t.active_intra_eu = Amount::FromWhole(4);
  t.passive_total = Amount::FromText("-2.5");
  t.passive_non_taxable = Amount::FromWhole(6);
  t.passive_exempt = Amount::FromWhole(7);
  t.passive_intra_eu = Amount::FromWhole(8);
  t.gold_silver_taxable = Amount::FromWhole(9);
  t.gold_silver_vat = Amount::FromWhole(10);
  t.vat_due = Amount::FromWhole(11);
  t.vat_deducted = Amount::FromWhole(12);
  t.scrap_taxable = Amount::FromWhole(13);
  t.scrap_vat = Amount::FromWhole(14);
  t.activity_vat[1] = Amount::FromWhole(99);  // not stored

  const ledger::CommunicationRecord r = RecordOf(t, "12-31-2003");
  EXPECT_EQ(r.Year(), "2003");
  const std::pair<int, std::int64_t> expected[] = {
      {8, 1001}, {9, 1},   {10, 3},  {11, 4},  {12, -3}, {13, 6}, {14, 7},  {15, 8},
      {16, 9},   {17, 10}, {18, 11}, {19, 12}, {20, 0},  {21, 0}, {29, 13}, {30, 14}};
  for (const auto& [field, whole] : expected)
    EXPECT_EQ(r.AmountField(field), Amount::FromWhole(whole)) << "field " << field;
}

}  // namespace
}  // namespace suite::communication
