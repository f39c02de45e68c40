// What one VAT line adds, by register type, party and annex kind.
#include "annex/entry_totals.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/basic/amount.h"

namespace suite::annex {
namespace {

using basic::Amount;
using T = RegisterType;

Amount M(std::string_view text) { return Amount::FromText(text); }

TEST(EntryTotals, RegisterTypesByLetter) {
  const std::pair<char, RegisterType> cases[] = {
      {'A', T::kPurchases}, {'V', T::kSales}, {'C', T::kReceipts}, {'D', T::kOtherSales},
      {'S', T::kNone},      {' ', T::kNone},  {'v', T::kNone},  // the caller upper-cases
  };
  for (const auto& [letter, type] : cases) EXPECT_EQ(RegisterTypeOf(letter), type) << letter;
}

TEST(EntryTotals, OneLineByTypePartyAndKind) {
  struct Case {
    const char* what;
    LineFacts line;
    EntryTotals totals;  // expected
    RunFigures run;      // expected
  };
  const Amount z;
  auto facts = [](T type, bool party, bool consumer, char kind, Amount taxable, Amount vat) {
    LineFacts f;
    f.type = type;
    f.has_party = party;
    f.final_consumer = consumer;
    f.annex_kind = kind;
    f.taxable = taxable;
    f.vat = vat;
    return f;
  };
  const Case cases[] = {
      {"sale to a consumer, kind 1",
       facts(T::kSales, true, true, '1', M("100"), M("20")),
       {M("100"), M("20"), z, z, M("120"), 1},
       {0, z, z, M("100"), M("20"), z, z}},
      {"sale to a subject, kind 4",
       facts(T::kSales, true, false, '4', M("50"), M("10")),
       {M("50"), M("10"), z, z, M("60"), 1},
       {0, z, z, z, z, M("50"), M("10")}},
      {"purchase, kind 2",
       facts(T::kPurchases, true, false, '2', M("30"), z),
       {z, z, M("30"), z, M("30"), 1},
       {}},
      {"receipt from a subject, kind 3",
       facts(T::kReceipts, true, false, '3', M("7.5"), z),
       {z, z, z, M("7.5"), M("7.5"), 1},
       {0, z, z, z, z, M("7.5"), z}},
      {"kind 0 adds nothing", facts(T::kSales, true, true, '0', M("100"), M("20")), {}, {}},
      {"kind 5: document only",
       facts(T::kSales, true, true, '5', M("100"), M("20")),
       {z, z, z, z, M("120"), 1},
       {0, z, z, M("100"), M("20"), z, z}},
      {"kind 6 on a purchase",
       facts(T::kPurchases, true, false, '6', M("10"), M("2")),
       {z, z, z, z, M("12"), 1},
       {}},
      {"a kind outside the legend",
       facts(T::kPurchases, true, false, '7', M("10"), M("2")),
       {z, z, z, z, M("12"), 1},
       {}},
      {"kind 9",
       facts(T::kPurchases, true, false, '9', M("40"), M("8")),
       {z, z, z, z, M("48"), 1},
       {1, M("40"), M("8"), z, z, z, z}},
      {"credit note to a consumer",
       facts(T::kSales, true, true, '1', M("-100"), M("-20")),
       {M("-100"), M("-20"), z, z, M("-120"), 1},
       {0, z, z, M("-100"), M("-20"), z, z}},
      {"receipt without a party",
       facts(T::kReceipts, false, false, '1', M("100"), M("20")),
       {},
       {0, z, z, M("100"), M("20"), z, z}},
      {"receipt without a party, kind 0",
       facts(T::kReceipts, false, false, '0', M("100"), M("20")),
       {},
       {}},
      {"receipt without a party, kind 9",
       facts(T::kReceipts, false, false, '9', M("100"), M("20")),
       {},
       {0, z, z, M("100"), M("20"), z, z}},
      {"sale whose party was not found",
       facts(T::kSales, false, false, '1', M("100"), M("20")),
       {},
       {}},
      {"other sales (D)", facts(T::kOtherSales, false, false, '1', M("100"), M("20")), {}, {}},
  };
  for (const Case& c : cases) {
    EntryTotals totals;
    RunFigures run;
    AddLine(c.line, totals, run);
    EXPECT_EQ(totals, c.totals) << c.what;
    EXPECT_EQ(run, c.run) << c.what;
  }
}

TEST(EntryTotals, LinesOfOneEntrySumAndFlagOnce) {
  EntryTotals totals;
  RunFigures run;
  LineFacts f;
  f.type = T::kSales;
  f.has_party = true;
  f.annex_kind = '1';
  f.taxable = M("100");
  f.vat = M("20");
  AddLine(f, totals, run);
  f.annex_kind = '2';
  f.taxable = M("0.0001");
  f.vat = Amount{};
  AddLine(f, totals, run);
  EXPECT_EQ(totals.taxable, M("100"));
  EXPECT_EQ(totals.exempt, M("0.0001"));
  EXPECT_EQ(totals.doc_total, M("120.0001"));
  EXPECT_EQ(totals.doc_flag, 1);
  EXPECT_EQ(run.subject_taxable, M("100.0001"));
}

TEST(EntryTotals, GroupsTakeTheirShare) {
  const EntryTotals entry{M("1"), M("2"), M("3"), M("4"), M("10"), 1};
  ledger::AnnexGroup same{M("100"), M("100"), M("100"), M("100"), M("100"), 5.0f};
  ledger::AnnexGroup other = same;
  AddToGroup(entry, true, same);
  AddToGroup(entry, false, other);
  EXPECT_EQ(same, (ledger::AnnexGroup{M("101"), M("102"), M("103"), M("104"), M("110"), 6.0f}));
  // The other year's total and count are not kept by the pass.
  EXPECT_EQ(other, (ledger::AnnexGroup{M("101"), M("102"), M("103"), M("104"), M("100"), 5.0f}));
}

TEST(EntryTotals, SummaryAddsKind9AndReplacesTheSplit) {
  ledger::AnnexSummary summary;
  summary.kind9_count = 2.0f;
  summary.kind9_taxable = M("10");
  summary.kind9_vat = M("1");
  summary.kind9_total = M("11");
  summary.consumer_taxable = M("999");
  summary.subject_vat = M("999");
  RunFigures run;
  run.kind9_count = 3;
  run.kind9_taxable = M("5");
  run.kind9_vat = M("0.5");
  run.consumer_taxable = M("7");
  AddToSummary(run, summary);
  EXPECT_EQ(summary.kind9_count, 5.0f);
  EXPECT_EQ(summary.kind9_taxable, M("15"));
  EXPECT_EQ(summary.kind9_vat, M("1.5"));
  EXPECT_EQ(summary.kind9_total, M("16.5"));
  EXPECT_EQ(summary.consumer_taxable, M("7"));
  EXPECT_EQ(summary.subject_vat, Amount{});
}

}  // namespace
}  // namespace suite::annex
