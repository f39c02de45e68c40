/*
 * Checks the rules that decide which entries a scan takes and which totals a VAT line feeds. One
 * table runs AddLine on empty totals and compares everything it changed as a single string, so a
 * total moved by mistake fails the row just like a missing one. Another table runs TakesEntry,
 * which looks at the register, cause, cancel state and date. The last tests cover trimming a cause
 * and taking the deductible share of a VAT amount.
 */
#include "ledger/communication_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace suite::ledger {
namespace {

using basic::Amount;

// The totals a line reached, as "name=value" in field order.
std::string Touched(const CommunicationTotals& t) {
  std::string out;
  auto add = [&](const char* name, Amount a) {
    // Zero totals are left out, so the expected text lists the whole effect of a line, and an
    // excluded line gives an empty string.
    if (a == Amount{}) return;
    if (!out.empty()) out += ' ';
    // AmountText puts one extra character before an amount that is not negative, which is cut here
    // to give AT=100; a negative amount keeps its first character, the minus sign.
    out += name + std::string("=") + basic::AmountText(a).substr(a.units() < 0 ? 0 : 1);
  };
  add("AT", t.active_total);
  add("ANT", t.active_non_taxable);
  add("AE", t.active_exempt);
  add("AIE", t.active_intra_eu);
  add("PT", t.passive_total);
  add("PNT", t.passive_non_taxable);
  add("PE", t.passive_exempt);
  add("PIE", t.passive_intra_eu);
  add("GST", t.gold_silver_taxable);
  add("GSV", t.gold_silver_vat);
  add("ST", t.scrap_taxable);
  add("SV", t.scrap_vat);
  add("DUE", t.vat_due);
  add("DED", t.vat_deducted);
  for (int i = 0; i < kActivities; ++i)
    add(("ACT" + std::to_string(i)).c_str(), t.activity_vat[static_cast<std::size_t>(i)]);
  return out;
}

struct LineCase {
  const char* name;
  PeriodKind period;
  char kind;
  char annex_kind;
  char regime;
  EntryFacts flags;  // kind, activity and sign are set from the row
  const char* touched;
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LineRules : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineRules, FeedsTheTotalsOfItsKindClassAndRegime) {
  const LineCase& c = GetParam();
  EntryFacts entry = c.flags;
  entry.kind = c.kind;
  // A register other than 0, so that VAT added to the first slot by mistake reads ACT0=20 and not
  // ACT3=20.
  entry.activity = 3;
  // Taxable amount and VAT differ so that the text shows which of the two a total received, as in
  // GST=100 GSV=20.
  const LineFacts line{c.annex_kind, c.regime, Amount::FromWhole(100), Amount::FromWhole(20)};
  CommunicationTotals totals;
  AddLine(c.period, entry, line, totals);
  EXPECT_EQ(Touched(totals), c.touched);
}

constexpr EntryFacts kPlain{};
// For a sale of regime T this moves the VAT out of the year scan and into the transport scan. That
// scan covers October to December of the previous year, so the VAT of a sale in October 2002 is
// counted with 2003, and only there.
constexpr EntryFacts kAfterSeptember{.after_september = true};
// Both facts together take a sale's VAT out of the year scan, and the deferred scan made for the
// year before counts it. The two constants below hold one fact each and show that neither is
// enough alone.
constexpr EntryFacts kDeferredEarly{.deferred_cause = true, .up_to_january_15 = true};
constexpr EntryFacts kDeferredLate{.deferred_cause = true};
constexpr EntryFacts kEarlyOtherCause{.up_to_january_15 = true};

INSTANTIATE_TEST_SUITE_P(
    Cases, LineRules,
    ::testing::Values(
        LineCase{"PurchaseTaxable", PeriodKind::kYear, 'A', '1', ' ', kPlain,
                 "PT=100 DED=20 ACT3=20"},
        LineCase{"PurchaseNonTaxable", PeriodKind::kYear, 'A', '3', ' ', kPlain,
                 "PT=100 PNT=100 DED=20 ACT3=20"},
        LineCase{"PurchaseExempt", PeriodKind::kYear, 'A', '2', ' ', kPlain,
                 "PT=100 PE=100 DED=20 ACT3=20"},
        LineCase{"PurchaseIntraEu", PeriodKind::kYear, 'A', '4', 'I', kPlain,
                 "PT=100 PIE=100 DED=20 ACT3=20"},
        LineCase{"PurchaseIntraEuGoodsWithoutRegimeI", PeriodKind::kYear, 'A', '4', ' ', kPlain,
                 "PT=100 DED=20 ACT3=20"},
        LineCase{"PurchaseGoldSilver", PeriodKind::kYear, 'A', '5', ' ', kPlain,
                 "PT=100 GST=100 GSV=20 DED=20 ACT3=20"},
        LineCase{"PurchaseScrap", PeriodKind::kYear, 'A', '6', ' ', kPlain,
                 "PT=100 ST=100 SV=20 DED=20 ACT3=20"},
        LineCase{"PurchaseDeferredRegime", PeriodKind::kYear, 'A', '1', 'D', kPlain, "PT=100"},
        LineCase{"PurchaseOutsideTheLegend", PeriodKind::kYear, 'A', '9', ' ', kPlain,
                 "PT=100 DED=20 ACT3=20"},
        LineCase{"ExcludedClass", PeriodKind::kYear, 'V', '0', ' ', kPlain, ""},
        LineCase{"ExcludedPurchase", PeriodKind::kYear, 'A', '0', ' ', kPlain, ""},
        LineCase{"Sale", PeriodKind::kYear, 'V', '1', ' ', kPlain, "AT=100 DUE=20"},
        LineCase{"SaleNonTaxable", PeriodKind::kYear, 'V', '3', ' ', kPlain,
                 "AT=100 ANT=100 DUE=20"},
        LineCase{"ReceiptExempt", PeriodKind::kYear, 'C', '2', ' ', kPlain, "AT=100 AE=100 DUE=20"},
        LineCase{"SaleIntraEuGoods", PeriodKind::kYear, 'V', '4', ' ', kPlain,
                 "AT=100 AIE=100 DUE=20"},
        LineCase{"SaleIntraEuVat", PeriodKind::kYear, 'V', '4', 'I', kPlain, "DUE=20"},
        LineCase{"SaleGoldIsOnlyTheTotal", PeriodKind::kYear, 'V', '5', ' ', kPlain,
                 "AT=100 DUE=20"},
        LineCase{"KindDSale", PeriodKind::kYear, 'D', '3', ' ', kPlain, "DUE=20"},
        LineCase{"SaleDeferredRegime", PeriodKind::kYear, 'V', '1', 'D', kPlain, "AT=100"},
        LineCase{"TransportBySeptember", PeriodKind::kYear, 'V', '1', 'T', kPlain, "AT=100 DUE=20"},
        LineCase{"TransportAfterSeptember", PeriodKind::kYear, 'V', '1', 'T', kAfterSeptember,
                 "AT=100"},
        LineCase{"OtherRegimeAfterSeptember", PeriodKind::kYear, 'V', '1', ' ', kAfterSeptember,
                 "AT=100 DUE=20"},
        LineCase{"DeferredCauseByJanuary15", PeriodKind::kYear, 'V', '1', ' ', kDeferredEarly,
                 "AT=100"},
        LineCase{"DeferredCauseLater", PeriodKind::kYear, 'V', '1', ' ', kDeferredLate,
                 "AT=100 DUE=20"},
        LineCase{"OtherCauseByJanuary15", PeriodKind::kYear, 'V', '1', ' ', kEarlyOtherCause,
                 "AT=100 DUE=20"},
        LineCase{"DeferredCausePurchaseCountsInFull", PeriodKind::kYear, 'A', '1', ' ',
                 kDeferredEarly, "PT=100 DED=20 ACT3=20"},
        LineCase{"TransportScanTakesRegimeT", PeriodKind::kTransport, 'V', '1', 'T',
                 kAfterSeptember, "DUE=20"},
        LineCase{"TransportScanTakesRegimeTOfClass0", PeriodKind::kTransport, 'V', '0', 'T', kPlain,
                 "DUE=20"},
        LineCase{"TransportScanSkipsOtherRegimes", PeriodKind::kTransport, 'V', '1', ' ', kPlain,
                 ""},
        LineCase{"DeferredScanAnyClassAndRegime", PeriodKind::kDeferred, 'V', '0', 'D',
                 kDeferredEarly, "DUE=20"}),
    [](const ::testing::TestParamInfo<LineCase>& p) { return std::string(p.param.name); });

struct EntryCase {
  const char* name;
  PeriodKind period;
  char kind;
  bool deferred_cause;
  bool cancelled;
  const char* date_key;
  bool taken;
};
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class EntrySelection : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EntrySelection, TakesTheEntriesOfItsPeriodAndRegisters) {
  const EntryCase& c = GetParam();
  EntryFacts entry;
  entry.kind = c.kind;
  entry.deferred_cause = c.deferred_cause;
  // Keys are year, month and day as eight digits, so their text order is calendar order, and both
  // bounds belong to the period. The blank date 00000000 sorts below 20030101 and so lies outside.
  // The same 2003 bounds serve the transport and deferred rows, which test registers and cause
  // rather than real windows.
  EXPECT_EQ(TakesEntry(c.period, entry, c.cancelled, c.date_key, "20030101", "20031231"), c.taken);
}

// The year scan takes registers A, V, C and D; the transport scan refuses receipts (C), and the
// deferred scan takes a sale only with the deferred cause.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntrySelection,
    ::testing::Values(
        EntryCase{"YearPurchase", PeriodKind::kYear, 'A', false, false, "20030615", true},
        EntryCase{"YearReceipt", PeriodKind::kYear, 'C', false, false, "20030615", true},
        EntryCase{"YearKindD", PeriodKind::kYear, 'D', false, false, "20030615", true},
        EntryCase{"YearOtherRegister", PeriodKind::kYear, 'X', false, false, "20030615", false},
        EntryCase{"FirstDayIncluded", PeriodKind::kYear, 'V', false, false, "20030101", true},
        EntryCase{"LastDayIncluded", PeriodKind::kYear, 'V', false, false, "20031231", true},
        EntryCase{"DayBefore", PeriodKind::kYear, 'V', false, false, "20021231", false},
        EntryCase{"DayAfter", PeriodKind::kYear, 'V', false, false, "20040101", false},
        EntryCase{"BlankDate", PeriodKind::kYear, 'V', false, false, "00000000", false},
        EntryCase{"Cancelled", PeriodKind::kYear, 'V', false, true, "20030615", false},
        EntryCase{"TransportSale", PeriodKind::kTransport, 'V', false, false, "20030615", true},
        EntryCase{"TransportReceipt", PeriodKind::kTransport, 'C', false, false, "20030615", false},
        EntryCase{"DeferredWithCause", PeriodKind::kDeferred, 'V', true, false, "20030615", true},
        EntryCase{"DeferredOtherCause", PeriodKind::kDeferred, 'V', false, false, "20030615",
                  false},
        EntryCase{"DeferredPurchase", PeriodKind::kDeferred, 'A', true, false, "20030615", false}),
    [](const ::testing::TestParamInfo<EntryCase>& p) { return std::string(p.param.name); });

TEST(LineRulesHelpers, CauseLosesTrailingBlanksAndZeroBytesOnly) {
  EXPECT_EQ(TrimmedCause("FD        "), "FD");
  EXPECT_EQ(TrimmedCause("D "), "D");
  // Built by count, because a literal of zero bytes would end at the first one when converted to a
  // string.
  EXPECT_EQ(TrimmedCause(std::string(10, '\0')), "");
  EXPECT_EQ(TrimmedCause(" F"), " F");
}

// The second argument is the percentage that cannot be deducted, so 60 leaves 40 % and 100 leaves
// nothing. The result is not rounded to cents: half of 123.45 stays 61.725.
TEST(LineRulesHelpers, EffectiveVatKeepsTheDeductibleShareExactly) {
  const Amount vat = Amount::FromText("123.45");
  EXPECT_EQ(EffectiveVat(vat, 0.0f), vat);
  EXPECT_EQ(EffectiveVat(vat, 100.0f), Amount{});
  EXPECT_EQ(EffectiveVat(vat, 50.0f), Amount::FromText("61.725"));
  // 40 % of 123.45 is 49.38: the single 40 counts as exactly 40.
  EXPECT_EQ(EffectiveVat(vat, 60.0f), Amount::FromText("49.38"));
  // A share kept as a single (33.3 is 33.29999923...) counts as the 33.3 it
  // shows: 100 x 0.667 exactly.
  EXPECT_EQ(EffectiveVat(Amount::FromWhole(100), 33.3f), Amount::FromText("66.7"));
  // The sign passes straight through, so a reversed amount takes back exactly what the positive
  // one gave.
  EXPECT_EQ(EffectiveVat(-vat, 50.0f), Amount::FromText("-61.725"));
}

}  // namespace
}  // namespace suite::ledger
