// The update pass on small companies: what each kind of entry adds to the
// progressives, the party groups and the summary record, read back from
// the files.
#include <gtest/gtest.h>

#include "davuzare_fixture.h"

namespace suite::annex {
namespace {

using company::EntryFields;

class UpdatePass : public DavuzareFixture {
 protected:
  void SetUp() override { AddStandardParties(); }

  void Sale(std::string date, std::string account, std::vector<company::LineFields> lines,
            bool negative = false) {
    Add(EntryFields{.date = date,
                    .register_code = "V1",
                    .party_account = account,
                    .lines = lines,
                    .negative = negative});
  }
};

TEST_F(UpdatePass, SaleToAFinalConsumer) {
  Sale("10/03/03", "12010001",
       {{"20", Money("100"), Money("20")}, {"E1", Money("50"), Money("0")}});
  Write();
  const RunOutcome out = Run(Answers{}.Script());
  ASSERT_EQ(out.status, 0);
  EXPECT_EQ(out.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(Of(Progressive("PROGV", k20)), (Pair{Money("100"), Money("20")}));
  EXPECT_EQ(Of(Progressive("PROGV", kE1)), (Pair{Money("50"), Money("0")}));
  EXPECT_EQ(Of(Progressive("PROGA", k20)), (Pair{}));
  EXPECT_EQ(Customer(1).same_year, (ledger::AnnexGroup{Money("100"), Money("20"), Money("50"),
                                                       Money("0"), Money("170"), 1.0f}));
  const ledger::AnnexSummary s = Summary();
  EXPECT_EQ(s.consumer_taxable, Money("150"));
  EXPECT_EQ(s.consumer_vat, Money("20"));
  EXPECT_EQ(s.subject_taxable, Money("0"));
  EXPECT_EQ(out.block.last_error_text, "");
  EXPECT_EQ(out.block.exit_summary, "DAVUZARE: aggiornati 1 movimento, 1 cliente, 0 fornitori");
}

TEST_F(UpdatePass, StopsAtTheFirstEntryAfterTheEndDate) {
  // Record order is not date order: the January entry is record 1.
  Sale("02/01/04", "12010001", {{"20", Money("1000"), Money("200")}});
  Sale("15/12/03", "12010001", {{"20", Money("100"), Money("20")}});
  Sale("31/12/03", "12010001", {{"20", Money("10"), Money("2")}});
  Sale("03/01/04", "12010001", {{"20", Money("10000"), Money("2000")}});
  Write();
  const RunOutcome out = Run(Answers{}.Script());
  ASSERT_EQ(out.status, 0);
  EXPECT_EQ(Of(Progressive("PROGV", k20)), (Pair{Money("110"), Money("22")}));
  EXPECT_EQ(Customer(1).same_year.doc_count, 2.0f);
  EXPECT_EQ(out.Cells(13, 1, 47),
            "     Registrazione da Aggiornare : 3");  // the third one ended the pass
}

TEST_F(UpdatePass, RegisterSelector) {
  Add(EntryFields{.date = "01/02/03",
                  .register_code = "V1",
                  .party_account = "12010002",
                  .lines = {{"20", Money("1"), {}}}});
  Add(EntryFields{.date = "01/02/03",
                  .register_code = "V3",
                  .party_account = "12010002",
                  .lines = {{"20", Money("10"), {}}}});
  Add(EntryFields{.date = "01/02/03",
                  .register_code = "D3",
                  .party_account = "12010002",
                  .lines = {{"20", Money("100"), {}}}});
  Add(EntryFields{.date = "01/02/03",
                  .register_code = "v3",
                  .party_account = "12010002",
                  .lines = {{"20", Money("1000"), {}}}});
  Add(EntryFields{.date = "01/02/03",
                  .register_code = "A3",
                  .party_account = "40010001",
                  .lines = {{"20", Money("2"), {}}}});
  Add(EntryFields{.date = "01/02/03",
                  .register_code = "A2",
                  .party_account = "40010001",
                  .lines = {{"20", Money("20"), {}}}});
  Add(EntryFields{.date = "01/02/03",
                  .register_code = "C3",
                  .party_account = "18010001",
                  .lines = {{"20", Money("3"), {}}}});
  Add(EntryFields{.date = "01/02/03",
                  .register_code = "X3",
                  .party_account = "12010002",
                  .lines = {{"20", Money("9"), {}}}});
  Write();
  struct Case {
    std::string selector;
    std::string sales, purchases, receipts;
  };
  const Case cases[] = {{"3", "1110", "2", "3"},
                        {".", "1111", "22", "3"},
                        {"1", "1", "0", "0"},
                        {"7", "0", "0", "0"}};
  for (const Case& c : cases) {
    Answers answers;
    answers.selector = c.selector;
    ASSERT_EQ(Run(answers.Script()).status, 0);  // initialisation "S": every run from zero
    EXPECT_EQ(Progressive("PROGV", k20).prog_taxable, Money(c.sales)) << c.selector;
    EXPECT_EQ(Progressive("PROGA", k20).prog_taxable, Money(c.purchases)) << c.selector;
    EXPECT_EQ(Progressive("PROGC", k20).prog_taxable, Money(c.receipts)) << c.selector;
  }
}

TEST_F(UpdatePass, CreditNoteSubtractsButCountsAsADocument) {
  Sale("10/03/03", "12010001", {{"20", Money("100"), Money("20")}});
  Sale("20/03/03", "12010001", {{"20", Money("30"), Money("6")}}, true);
  Write();
  ASSERT_EQ(Run(Answers{}.Script()).status, 0);
  EXPECT_EQ(Of(Progressive("PROGV", k20)), (Pair{Money("70"), Money("14")}));
  EXPECT_EQ(Customer(1).same_year, (ledger::AnnexGroup{Money("70"), Money("14"), Money("0"),
                                                       Money("0"), Money("84"), 2.0f}));
  EXPECT_EQ(Summary().consumer_taxable, Money("70"));
  EXPECT_EQ(Summary().consumer_vat, Money("14"));
}

TEST_F(UpdatePass, ReceiptsOnAnAccountThatIsNoCustomer) {
  Add(EntryFields{.date = "05/05/03",
                  .register_code = "C1",
                  .party_account = "18010001",
                  .lines = {{"20", Money("100"), Money("20")}, {"X1", Money("50"), {}}}});
  Write();
  const RunOutcome out = Run(Answers{}.Script());
  ASSERT_EQ(out.status, 0);  // no error box: a box would have run the key script out
  EXPECT_EQ(out.block.last_error_text, "");
  EXPECT_EQ(Of(Progressive("PROGC", k20)), (Pair{Money("100"), Money("20")}));
  EXPECT_EQ(Of(Progressive("PROGC", kX1)), (Pair{Money("50"), Money("0")}));
  EXPECT_EQ(Summary().consumer_taxable, Money("100"));  // kind 0 is left out
  EXPECT_EQ(Summary().consumer_vat, Money("20"));
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(Customer(c).same_year, ledger::AnnexGroup{}) << c;
}

TEST_F(UpdatePass, OtherSalesAddToTheSalesProgressivesOnly) {
  Add(EntryFields{.date = "05/05/03",
                  .register_code = "D1",
                  .party_account = "12010001",
                  .lines = {{"20", Money("100"), Money("20")}, {"F9", Money("5"), {}}}});
  Write();
  ASSERT_EQ(Run(Answers{}.Script()).status, 0);
  EXPECT_EQ(Of(Progressive("PROGV", k20)), (Pair{Money("100"), Money("20")}));
  EXPECT_EQ(Of(Progressive("PROGV", kF9)), (Pair{Money("5"), Money("0")}));
  EXPECT_EQ(Customer(1).same_year, ledger::AnnexGroup{});
  const ledger::AnnexSummary s = Summary();
  EXPECT_EQ(s.consumer_taxable, Money("0"));
  EXPECT_EQ(s.subject_taxable, Money("0"));
  EXPECT_EQ(s.kind9_count, 0.0f);
}

TEST_F(UpdatePass, KindsFiveSixAndNineCountOnlyAsDocument) {
  Sale("05/05/03", "12010002",
       {{"OR", Money("100"), Money("20")},
        {"RT", Money("50"), Money("10")},
        {"F9", Money("30"), {}},
        {"20", Money("10"), Money("2")}});
  Write();
  ASSERT_EQ(Run(Answers{}.Script()).status, 0);
  EXPECT_EQ(Customer(2).same_year, (ledger::AnnexGroup{Money("10"), Money("2"), Money("0"),
                                                       Money("0"), Money("222"), 1.0f}));
  const ledger::AnnexSummary s = Summary();
  EXPECT_EQ(s.kind9_count, 1.0f);
  EXPECT_EQ(s.kind9_taxable, Money("30"));
  EXPECT_EQ(s.kind9_vat, Money("0"));
  EXPECT_EQ(s.kind9_total, Money("30"));
  EXPECT_EQ(s.subject_taxable, Money("190"));
  EXPECT_EQ(s.subject_vat, Money("32"));
  EXPECT_EQ(Of(Progressive("PROGV", kOR)), (Pair{Money("100"), Money("20")}));
  EXPECT_EQ(Of(Progressive("PROGV", kRT)), (Pair{Money("50"), Money("10")}));
}

TEST_F(UpdatePass, ConsumerOrSubjectByFiscalCodeAndVatNumber) {
  Sale("05/05/03", "12010001", {{"20", Money("1"), {}}});    // 16-character code, no VAT number
  Sale("05/05/03", "12010002", {{"20", Money("10"), {}}});   // VAT number
  Sale("05/05/03", "12010003", {{"20", Money("100"), {}}});  // 11-digit code, no VAT number
  Write();
  ASSERT_EQ(Run(Answers{}.Script()).status, 0);
  EXPECT_EQ(Summary().consumer_taxable, Money("1"));
  EXPECT_EQ(Summary().subject_taxable, Money("110"));
}

TEST_F(UpdatePass, DocumentOfAnotherYearGoesToTheOtherGroup) {
  Add(EntryFields{.date = "10/01/03",
                  .register_code = "A1",
                  .party_account = "40010002",
                  .lines = {{"20", Money("100"), Money("20")}, {"E1", Money("7"), {}}},
                  .document_date = "28/12/02"});
  Write();
  ASSERT_EQ(Run(Answers{}.Script()).status, 0);
  const ledger::SupplierRecord s = Supplier(2);
  EXPECT_EQ(s.same_year, ledger::AnnexGroup{});
  EXPECT_EQ(s.other_year, (ledger::AnnexGroup{Money("100"), Money("20"), Money("7"), Money("0"),
                                              Money("0"), 0.0f}));
  EXPECT_EQ(Of(Progressive("PROGA", k20)), (Pair{Money("100"), Money("20")}));
}

TEST_F(UpdatePass, EntriesThatAreSkipped) {
  const std::vector<company::LineFields> line = {{"20", Money("100"), Money("20")}};
  Add(EntryFields{.date = "05/05/03",
                  .register_code = "V1",
                  .party_account = "12010001",
                  .lines = line,
                  .cancelled = true});
  Add(EntryFields{
      .date = "05/05/03", .register_code = "S1", .party_account = "12010001", .lines = line});
  Add(EntryFields{
      .date = "05/05/03", .register_code = "V1", .party_account = std::nullopt, .lines = line});
  Add(EntryFields{.date = "05/05/03", .register_code = "V1", .party_account = "", .lines = line});
  // Lines without a VAT code are passed over, the entry is not.
  Add(EntryFields{.date = "06/05/03",
                  .register_code = "V1",
                  .party_account = "12010002",
                  .lines = {{"", Money("500"), {}}, {"10", Money("1"), {}}}});
  Write();
  ASSERT_EQ(Run(Answers{}.Script()).status, 0);
  EXPECT_EQ(Of(Progressive("PROGV", k20)), (Pair{}));
  EXPECT_EQ(Customer(1).same_year, ledger::AnnexGroup{});
  EXPECT_EQ(Of(Progressive("PROGV", k10)), (Pair{Money("1"), Money("0")}));
  EXPECT_EQ(Customer(2).same_year.doc_total, Money("1"));
}

}  // namespace
}  // namespace suite::annex
