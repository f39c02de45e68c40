// The initialisation step: what "S" clears, what "N" keeps, and runs over
// parts of the year.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "annex/record_batches.h"
#include "davuzare_fixture.h"

namespace suite::annex {
namespace {

using company::EntryFields;

class Initialisation : public DavuzareFixture {
 protected:
  void SetUp() override { AddStandardParties(); }

  void Sale(std::string date, std::string account, std::vector<company::LineFields> lines) {
    Add(EntryFields{.date = date, .register_code = "V1", .party_account = account, .lines = lines});
  }
  // Puts bytes at the start of a file of the drive, as another program of
  // the suite might have left them.
  void Scribble(std::string_view file, std::string_view bytes) {
    std::fstream f(Drive() / std::string(file), std::ios::binary | std::ios::in | std::ios::out);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  static ledger::AnnexGroup Group(int first, float count) {
    return {Money(std::to_string(first)),     Money(std::to_string(first + 1)),
            Money(std::to_string(first + 2)), Money(std::to_string(first + 3)),
            Money(std::to_string(first + 4)), count};
  }
};

TEST_F(Initialisation, YesClearsTheYearsTotalsButNotTheOtherYearsDocuments) {
  company.customers[0].same_year = Group(1, 6);
  company.customers[0].other_year = Group(10, 12);
  company.suppliers[1].same_year = Group(20, 2);
  company.suppliers[1].other_year = Group(30, 3);
  Sale("10/03/03", "12010002", {{"F9", Money("5"), Money("1")}, {"20", Money("100"), Money("20")}});
  Write();
  ASSERT_EQ(Run(Answers{}.Script()).status, 0);  // fills the progressives and the summary
  Scribble("PROGS01.SYS", std::string(16, '\x11'));

  Answers nothing;
  nothing.start = "010603";  // no entry from there on
  const RunOutcome out = Run(nothing.Script());
  ASSERT_EQ(out.status, 0);
  EXPECT_EQ(out.Cells(13, 1, 47), "     Registrazione da Aggiornare : 0");
  for (const char* file : {"PROGA", "PROGV", "PROGC", "PROGS"})
    for (int r = 1; r <= static_cast<int>(company.vat_codes.size()); ++r)
      EXPECT_EQ(Of(Progressive(file, r)), (Pair{})) << file << " " << r;
  EXPECT_EQ(FileBytes("PROGS01.SYS"), std::string(16 * company.vat_codes.size(), '\0'));
  EXPECT_EQ(Customer(1).same_year, ledger::AnnexGroup{});
  EXPECT_EQ(Customer(1).other_year, (ledger::AnnexGroup{{}, {}, {}, {}, Money("14"), 12.0f}));
  EXPECT_EQ(Customer(2).same_year, ledger::AnnexGroup{});
  EXPECT_EQ(Supplier(2).other_year, (ledger::AnnexGroup{{}, {}, {}, {}, Money("34"), 3.0f}));
  const ledger::AnnexSummary s = Summary();
  EXPECT_EQ(s.kind9_count, 0.0f);
  EXPECT_EQ(s.kind9_taxable, Money("0"));
  EXPECT_EQ(s.kind9_total, Money("0"));
  EXPECT_EQ(s.subject_taxable, Money("0"));  // the run's figures: none
}

TEST_F(Initialisation, NoAddsToWhatIsThereAndStillFindsTheParties) {
  company.customers[0].same_year = {Money("50"), Money("10"), {}, {}, Money("60"), 3.0f};
  Sale("10/03/03", "12010001", {{"20", Money("100"), Money("20")}, {"F9", Money("1"), {}}});
  Write();
  Scribble("PROGS01.SYS", std::string(16, '\x11'));
  Answers no;
  no.init = "N";
  ASSERT_EQ(Run(no.Script()).status, 0);
  EXPECT_EQ(Customer(1).same_year,
            (ledger::AnnexGroup{Money("150"), Money("30"), {}, {}, Money("181"), 4.0f}));
  ASSERT_EQ(Run(no.Script()).status, 0);
  EXPECT_EQ(Customer(1).same_year,
            (ledger::AnnexGroup{Money("250"), Money("50"), {}, {}, Money("302"), 5.0f}));
  EXPECT_EQ(Of(Progressive("PROGV", k20)), (Pair{Money("200"), Money("40")}));
  EXPECT_EQ(Summary().kind9_count, 2.0f);
  EXPECT_EQ(Summary().kind9_total, Money("2"));
  EXPECT_EQ(Summary().consumer_taxable, Money("101"));  // one run's
  EXPECT_EQ(FileBytes("PROGS01.SYS").substr(0, 16), std::string(16, '\x11'));
}

TEST_F(Initialisation, PartyRecordsChangeInTheirGroupsAloneOverManyRecords) {
  // More customers than one batch of records, sales to some of them on
  // both sides of the batch's end, neighbours and not.
  constexpr int kCustomers = 400;
  static_assert(kCustomers * ledger::CustomerRecord::kLength > kBatchBytes);
  const std::set<int> sold = {1, 3, 385, 386, 400};
  for (int i = 4; i <= kCustomers; ++i) {
    char account[16];
    std::snprintf(account, sizeof account, "1202%04d", i);
    company.customers.push_back(
        company::NewCustomer({"CLIENTE " + std::to_string(i), account, "",
                              "0" + std::string(account) + "00", "", "", "", "", false}));
  }
  for (int i = 1; i <= kCustomers; ++i) {
    company.customers[static_cast<std::size_t>(i - 1)].same_year = Group(i, 2);
    company.customers[static_cast<std::size_t>(i - 1)].other_year = Group(i + 10, 3);
    if (sold.count(i) != 0)
      Sale("10/03/03", company.customers[static_cast<std::size_t>(i - 1)].party_account,
           {{"20", Money("100"), Money("20")}});
  }
  for (std::size_t i = 0; i < company.suppliers.size(); ++i) {
    company.suppliers[i].same_year = Group(50, 4);
    company.suppliers[i].other_year = Group(60, 5);
  }

  // What the clearing leaves of a record: its groups as a run with "S"
  // must leave them, every other byte as it was.
  const auto cleared = [](std::string bytes, const ledger::PartyLayout& layout) {
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(layout.same_year_group),
                ledger::AnnexGroup::kLength, '\0');
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(layout.other_year_group), 4 * 8,
                '\0');  // the first four amounts
    return bytes;
  };
  constexpr auto kLength = static_cast<std::size_t>(ledger::CustomerRecord::kLength);
  for (const char* init : {"S", "N"}) {
    SCOPED_TRACE(init);
    const bool clear = std::string_view(init) == "S";
    Write();
    const std::string customers = FileBytes("CLI01.DAT");
    const std::string suppliers = FileBytes("FOR01.DAT");
    ASSERT_EQ(customers.size(), kCustomers * kLength);
    Answers answers;
    answers.init = init;
    ASSERT_EQ(Run(answers.Script()).status, 0);

    const std::string after = FileBytes("CLI01.DAT");
    ASSERT_EQ(after.size(), customers.size());
    for (int i = 1; i <= kCustomers; ++i) {
      const std::size_t at = static_cast<std::size_t>(i - 1) * kLength;
      std::string expected = customers.substr(at, kLength);
      if (clear) expected = cleared(expected, ledger::kCustomerLayout);
      std::string got = after.substr(at, kLength);
      if (sold.count(i) != 0) {
        const ledger::AnnexGroup sale{Money("100"), Money("20"), {}, {}, Money("120"), 1.0f};
        const ledger::AnnexGroup added = {
            Money(std::to_string(i + 100)), Money(std::to_string(i + 21)),
            Money(std::to_string(i + 2)),   Money(std::to_string(i + 3)),
            Money(std::to_string(i + 124)), 3.0f};
        EXPECT_EQ(Customer(i).same_year, clear ? sale : added) << "customer " << i;
        // The rest of the record as without the sale.
        const std::size_t group = ledger::kCustomerLayout.same_year_group;
        got.replace(group, ledger::AnnexGroup::kLength, expected, group,
                    ledger::AnnexGroup::kLength);
      }
      EXPECT_TRUE(got == expected) << "customer " << i;
    }
    const std::string suppliers_after = FileBytes("FOR01.DAT");
    const auto supplier_length = static_cast<std::size_t>(ledger::SupplierRecord::kLength);
    ASSERT_EQ(suppliers_after.size(), suppliers.size());
    for (std::size_t at = 0; at < suppliers.size(); at += supplier_length) {
      const std::string before = suppliers.substr(at, supplier_length);
      EXPECT_TRUE(suppliers_after.substr(at, supplier_length) ==
                  (clear ? cleared(before, ledger::kSupplierLayout) : before))
          << "supplier at " << at;
    }
  }
}

TEST_F(Initialisation, EveryPartyKeepsItsRecordNumberInTheAnnexIndex) {
  // An account the index engine cannot take as a key (it holds the field
  // separator) must not move the parties after it onto other records.
  company.customers.insert(
      company.customers.begin(),
      company::NewCustomer({"ERRATO", "1201\\0009", "", "", "", "", "", "", false}));
  Sale("10/03/03", "12010002", {{"20", Money("100"), Money("20")}});
  Write();
  ASSERT_EQ(Run(Answers{}.Script()).status, 0);
  EXPECT_EQ(Customer(1).same_year, ledger::AnnexGroup{});
  EXPECT_EQ(Customer(3).same_year.taxable, Money("100"));  // BIANCHI SRL, now record 3
}

TEST_F(Initialisation, TwoHalvesWithoutInitialisationGiveTheWholeYear) {
  Sale("15/01/03", "12010001", {{"20", Money("100"), Money("20")}, {"E1", Money("3"), {}}});
  Sale("20/03/03", "12010002", {{"10", Money("200.5"), Money("20.05")}, {"F9", Money("4"), {}}});
  Add(EntryFields{.date = "02/04/03",
                  .register_code = "A1",
                  .party_account = "40010001",
                  .lines = {{"20", Money("300"), Money("60")}},
                  .document_date = "30/12/02"});
  Add(EntryFields{.date = "30/06/03",
                  .register_code = "C1",
                  .party_account = "18010001",
                  .lines = {{"20", Money("10"), Money("2")}}});
  Sale("01/07/03", "12010001", {{"20", Money("1000"), Money("200")}});
  Add(EntryFields{.date = "15/09/03",
                  .register_code = "V2",
                  .party_account = "12010003",
                  .lines = {{"N8", Money("70"), {}}, {"F9", Money("6"), {}}},
                  .negative = true});
  Add(EntryFields{.date = "20/11/03",
                  .register_code = "A2",
                  .party_account = "40010002",
                  .lines = {{"10", Money("40"), Money("4")}}});
  Sale("31/12/03", "12010002", {{"OR", Money("8"), Money("1.6")}});
  Write();
  const char* files[] = {"PROGA01.SYS", "PROGV01.SYS", "PROGC01.SYS", "CLI01.DAT", "FOR01.DAT"};

  ASSERT_EQ(Run(Answers{}.Script()).status, 0);
  std::string whole;
  for (const char* f : files) whole += FileBytes(f);
  const ledger::AnnexSummary year = Summary();

  Answers second;
  second.start = "010703";
  ASSERT_EQ(Run(second.Script()).status, 0);  // the second half alone, for its split
  const ledger::AnnexSummary second_alone = Summary();

  Answers first;
  first.end = "300603";
  ASSERT_EQ(Run(first.Script()).status, 0);
  second.init = "N";
  ASSERT_EQ(Run(second.Script()).status, 0);
  std::string halves;
  for (const char* f : files) halves += FileBytes(f);
  EXPECT_TRUE(halves == whole);
  const ledger::AnnexSummary s = Summary();
  EXPECT_EQ(s.kind9_count, year.kind9_count);
  EXPECT_EQ(s.kind9_taxable, year.kind9_taxable);
  EXPECT_EQ(s.kind9_total, year.kind9_total);
  EXPECT_EQ(s.consumer_taxable, second_alone.consumer_taxable);
  EXPECT_EQ(s.consumer_vat, second_alone.consumer_vat);
  EXPECT_EQ(s.subject_taxable, second_alone.subject_taxable);
  EXPECT_EQ(s.subject_vat, second_alone.subject_vat);
  EXPECT_NE(s.consumer_taxable, year.consumer_taxable);
  EXPECT_NE(s.subject_taxable, year.subject_taxable);
}

}  // namespace
}  // namespace suite::annex
