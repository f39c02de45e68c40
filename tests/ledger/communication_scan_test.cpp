/*
 * Checks that a working date in month-day-year order, of which only the year counts, becomes an
 * ordered list of scans and the cut-off keys of that year.
 */
#include "ledger/communication_scan.h"

#include <gtest/gtest.h>

namespace suite::ledger {
namespace {

using P = PeriodKind;

TEST(PlanScans, ReadsTheEdgesOfTheNeighbouringYearsOnlyWhenTheSettingsAskForThem) {
  EXPECT_EQ(PlanScans("12-31-2003", 0, false),
            (std::vector<ScanParameters>{{'3', P::kYear, "01/01/03", "31/12/03"}}));
  EXPECT_EQ(PlanScans("12-31-2003", 2, true),
            (std::vector<ScanParameters>{{'2', P::kTransport, "01/10/02", "31/12/02"},
                                         {'3', P::kYear, "01/01/03", "31/12/03"},
                                         {'4', P::kDeferred, "01/01/04", "15/01/04"}}));
  // RegimeCode 3 (flat rate) reads no previous year.
  EXPECT_EQ(PlanScans("12-31-2003", 3, false).size(), 1u);
}

TEST(PlanScans, CrossesDecadesAndCenturiesByTheYearNumber) {
  // The first character is the last digit of the year scanned, so the year before 2000 must be
  // worked out as 1999 to give 9 and 01/10/99.
  EXPECT_EQ(PlanScans("06-15-2000", 2, true),
            (std::vector<ScanParameters>{{'9', P::kTransport, "01/10/99", "31/12/99"},
                                         {'0', P::kYear, "01/01/00", "31/12/00"},
                                         {'1', P::kDeferred, "01/01/01", "15/01/01"}}));
  // Without a transport scan the year comes first, so the deferred scan is at index 1.
  EXPECT_EQ(PlanScans("01-01-2009", 0, true)[1],
            (ScanParameters{'0', P::kDeferred, "01/01/10", "15/01/10"}));
}

TEST(CutOffsFor, AreTheKeysOfTheWorkingYear) {
  const CutOffKeys keys = CutOffsFor("12-31-2003");
  EXPECT_EQ(keys.september_30, "20030930");
  EXPECT_EQ(keys.january_15, "20030115");
}

}  // namespace
}  // namespace suite::ledger
