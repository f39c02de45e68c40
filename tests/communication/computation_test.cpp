// The fourteen totals the program appends, computed from small companies.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "common/host_files.h"
#include "communication/program_fixture.h"
#include "runtime/input/script_keys.h"

namespace suite::communication {
namespace {

using T = ledger::Total;
using company::Company;

struct ComputeCase {
  const char* name;
  void (*build)(Company&);
  std::vector<std::string> variables;
  std::map<ledger::Total, std::int64_t> expected;
};
void PrintTo(const ComputeCase& c, std::ostream* os) { *os << c.name; }

void NoJournal(Company&) {}

void EmptyJournal(Company& c) { c.journals[2003] = {}; }

void Sales(Company& c) {
  c.journals[2003] = {
      MakeEntry("15/03/03", "V1",
                {{"20", "1000", "200"},
                 {"ES", "500", "0"},
                 {"NI", "300", "0"},
                 {"C4", "400", "0"},
                 {"EX", "5000", "1000"}}),
      MakeEntry("16/03/03", "C1", {{"20", "100", "20"}}),
      // Intra-EU VAT and register kind D: VAT due, no operations.
      MakeEntry("17/03/03", "V2", {{"CE", "800", "160"}}),
      MakeEntry("18/03/03", "D1", {{"20", "300", "60"}, {"NI", "50", "0"}}),
      // Deferred chargeability: operations, no VAT due.
      MakeEntry("19/03/03", "V1", {{"DF", "250", "50"}}),
  };
}

void Purchases(Company& c) {
  c.journals[2003] = {
      MakeEntry("20/03/03", "A1",
                {{"20", "2000", "400"},
                 {"50", "1000", "200"},
                 {"IN", "100", "20"},
                 {"OR", "600", "120"},
                 {"RT", "700", "140"}}),
      MakeEntry("21/03/03", "A2",
                {{"CE", "800", "160"},
                 {"C4", "90", "18"},
                 {"ES", "50", "0"},
                 {"NI", "60", "0"},
                 {"DF", "900", "180"},
                 {"EX", "70", "14"}}),
  };
}

void SkippedEntriesAndLines(Company& c) {
  company::Entry blank = MakeEntry("22/03/03", "V1", {{"20", "1", "1"}});
  blank.vat_lines[0].line_vat_code = "  ";
  c.journals[2003] = {
      MakeEntry("22/03/03", "V1", {{"20", "9999", "1999"}}, {.cancelled = true}),
      MakeEntry("22/03/03", "X1", {{"20", "8888", "1777"}}),
      // An unknown code and a blank one are passed over; the line after
      // them still counts, and a code in lower case is found.
      MakeEntry("22/03/03", "v1", {{"ZZ", "777", "77"}, {"es", "10", "0"}}),
      blank,
  };
}

void Reversing(Company& c) {
  c.journals[2003] = {
      MakeEntry("10/04/03", "V1", {{"20", "1000", "200"}, {"ES", "300", "0"}}, {.negative = true}),
      MakeEntry("11/04/03", "A1", {{"50", "1000", "200"}, {"OR", "100", "20"}}, {.negative = true}),
      MakeEntry("12/04/03", "V1", {{"20", "400", "80"}}),
  };
}

void NonDeductible100(Company& c) {
  c.journals[2003] = {
      MakeEntry("10/05/03", "A1", {{"IN", "1000", "200"}}),
      MakeEntry("10/05/03", "V1", {{"IN", "500", "100"}}),
  };
}

void TransportAtTheQuarter(Company& c) {
  c.journals[2003] = {
      MakeEntry("30/09/03", "V1", {{"TR", "1000", "100"}}),
      MakeEntry("01/10/03", "V1", {{"TR", "2000", "200"}}),
  };
}

void PreviousQuarterTransport(Company& c) {
  c.regime_code = 2;
  c.journals[2002] = {
      MakeEntry("30/09/02", "V1", {{"TR", "5000", "500"}}),
      MakeEntry("01/10/02", "V1", {{"TR", "1000", "100"}, {"20", "700", "140"}}),
      MakeEntry("15/11/02", "C1", {{"TR", "300", "30"}}),
      MakeEntry("01/12/02", "A1", {{"TR", "100", "10"}}),
  };
  c.journals[2003] = {MakeEntry("01/10/03", "V1", {{"TR", "2000", "200"}})};
}

void PreviousQuarterIgnored(Company& c) {
  PreviousQuarterTransport(c);
  c.regime_code = 0;
}

void DeferredInvoices(Company& c) {
  c.journals[2003] = {
      MakeEntry("10/01/03", "V1", {{"20", "1000", "200"}}, {.cause = "FD"}),
      MakeEntry("20/01/03", "V1", {{"20", "100", "20"}}, {.cause = "FD"}),
  };
  c.journals[2004] = {
      MakeEntry("10/01/04", "V1", {{"20", "500", "100"}, {"EX", "50", "10"}, {"DF", "30", "6"}},
                {.cause = "FD"}),
      MakeEntry("15/01/04", "V2", {{"50", "40", "8"}}, {.cause = "FD"}),
      MakeEntry("20/01/04", "V1", {{"20", "400", "80"}}, {.cause = "FD"}),
      MakeEntry("10/01/04", "V1", {{"20", "300", "60"}}, {.cause = "FV"}),
      MakeEntry("10/01/04", "A1", {{"20", "200", "40"}}, {.cause = "FD"}),
      MakeEntry("10/01/04", "C1", {{"20", "600", "120"}}, {.cause = "FD"}),
  };
}

void NoDeferredCause(Company& c) {
  DeferredInvoices(c);
  c.base_accounts[ledger::kDeferredInvoiceCauseRecord - 1] = "";
}

void SalesAndPurchases(Company& c) {
  c.journals[2003] = {
      MakeEntry("10/06/03", "V1", {{"20", "1001", "201"}}),
      MakeEntry("11/06/03", "A1", {{"20", "1000", "200"}}),
      MakeEntry("12/06/03", "A2", {{"20", "500", "101"}}),
  };
}

void FlatRateEmptyFile(Company& c) {
  SalesAndPurchases(c);
  c.regime_code = 3;
  c.flat_rate_pct.reset();
}

void FlatRate(Company& c) {
  SalesAndPurchases(c);
  c.regime_code = 3;
  c.flat_rate_pct = 37.5f;
}

void ProRata999(Company& c) {
  SalesAndPurchases(c);
  c.pro_rata_setting = 999;
}

void ProRata40(Company& c) {
  SalesAndPurchases(c);
  c.pro_rata_setting = 40;
}

void ProRataActivity1(Company& c) {
  SalesAndPurchases(c);
  c.pro_rata_setting = -40;
}

void PerActivity(Company& c) {
  c.pro_rata_setting = 40;
  c.pro_rata_file = "10,20,30\r\n40,50,60,70,80,90,100,110\r\n";
  c.journals[2003] = {
      MakeEntry("10/07/03", "A0", {{"20", "1000", "200"}}),
      MakeEntry("10/07/03", "A1", {{"20", "1000", "200"}}),
      MakeEntry("10/07/03", "A8", {{"20", "1000", "200"}}),
      MakeEntry("10/07/03", "A9", {{"20", "1000", "200"}}),
  };
}

void PerActivityWithoutSetting(Company& c) {
  PerActivity(c);
  c.pro_rata_setting = 0;
}

void DecimalsRoundedWhenStored(Company& c) {
  c.journals[2003] = {
      MakeEntry("10/08/03", "V1", {{"20", "1000.50", "200.49"}, {"ES", "0.5", "0"}})};
}

const ComputeCase kCases[] = {
    {"NoJournal", NoJournal, {}, {}},
    {"EmptyJournal", EmptyJournal, {}, {}},
    {"Sales",
     Sales,
     {},
     {{T::kActiveTotal, 2550},
      {T::kActiveExempt, 500},
      {T::kActiveNonTaxable, 300},
      {T::kActiveIntraEu, 400},
      {T::kVatDue, 440}}},
    {"Purchases",
     Purchases,
     {},
     {{T::kPassiveTotal, 6300},
      {T::kPassiveIntraEu, 800},
      {T::kPassiveExempt, 50},
      {T::kPassiveNonTaxable, 60},
      {T::kGoldSilverTaxable, 600},
      {T::kGoldSilverVat, 120},
      {T::kScrapTaxable, 700},
      {T::kScrapVat, 140},
      {T::kVatDeducted, 938}}},
    {"SkippedEntriesAndLines",
     SkippedEntriesAndLines,
     {},
     {{T::kActiveTotal, 10}, {T::kActiveExempt, 10}}},
    {"Reversing",
     Reversing,
     {},
     {{T::kActiveTotal, -900},
      {T::kActiveExempt, -300},
      {T::kVatDue, -120},
      {T::kPassiveTotal, -1100},
      {T::kGoldSilverTaxable, -100},
      {T::kGoldSilverVat, -20},
      {T::kVatDeducted, -120}}},
    {"NonDeductible100", NonDeductible100, {}, {{T::kPassiveTotal, 1000}, {T::kActiveTotal, 500}}},
    {"TransportAtTheQuarter",
     TransportAtTheQuarter,
     {},
     {{T::kActiveTotal, 3000}, {T::kVatDue, 100}}},
    {"PreviousQuarterTransport",
     PreviousQuarterTransport,
     {},
     {{T::kActiveTotal, 2000}, {T::kVatDue, 100}}},
    {"PreviousQuarterIgnored", PreviousQuarterIgnored, {}, {{T::kActiveTotal, 2000}}},
    {"DeferredInvoices", DeferredInvoices, {}, {{T::kActiveTotal, 1100}, {T::kVatDue, 140}}},
    {"NoDeferredCause", NoDeferredCause, {}, {{T::kActiveTotal, 1100}, {T::kVatDue, 220}}},
    {"FlatRateEmptyFile",
     FlatRateEmptyFile,
     {},
     {{T::kActiveTotal, 1001}, {T::kPassiveTotal, 1500}}},
    // 37.5 % of 201 is 75.375.
    {"FlatRate",
     FlatRate,
     {},
     {{T::kActiveTotal, 1001}, {T::kPassiveTotal, 1500}, {T::kVatDue, 75}}},
    {"ProRata999",
     ProRata999,
     {},
     {{T::kActiveTotal, 1001}, {T::kPassiveTotal, 1500}, {T::kVatDue, 201}}},
    // 40 % of 301 is 120.4.
    {"ProRata40",
     ProRata40,
     {},
     {{T::kActiveTotal, 1001},
      {T::kPassiveTotal, 1500},
      {T::kVatDue, 201},
      {T::kVatDeducted, 120}}},
    // Register 2 in full, register 1 at 40 %.
    {"ProRataActivity1",
     ProRataActivity1,
     {},
     {{T::kActiveTotal, 1001},
      {T::kPassiveTotal, 1500},
      {T::kVatDue, 201},
      {T::kVatDeducted, 181}}},
    // 10 % of 200, 20 % of 200, 90 % of 200; register 9 has no rate, and
    // the tenth number of the file is never read.
    {"PerActivity",
     PerActivity,
     {"GPRORATA=99"},
     {{T::kPassiveTotal, 4000}, {T::kVatDeducted, 240}}},
    {"PerActivityOtherSwitch",
     PerActivity,
     {"GPRORATA=9"},
     {{T::kPassiveTotal, 4000}, {T::kVatDeducted, 320}}},
    {"PerActivityWithoutSetting",
     PerActivityWithoutSetting,
     {"GPRORATA=99"},
     {{T::kPassiveTotal, 4000}, {T::kVatDeducted, 800}}},
    {"DecimalsRoundedWhenStored",
     DecimalsRoundedWhenStored,
     {},
     {{T::kActiveTotal, 1001}, {T::kActiveExempt, 1}, {T::kVatDue, 200}}},
};

class Computation : public ProgramTest, public ::testing::WithParamInterface<ComputeCase> {};

TEST_P(Computation, AppendsTheTotalsOfTheYear) {
  Company c = FixtureCompany();
  GetParam().build(c);
  Write(c);
  const Outcome o = Run("S", GetParam().variables);
  EXPECT_EQ(o.output, "CHAIN ZIDUZO\n");
  const std::vector<ledger::CommunicationRecord> records = Records();
  ASSERT_EQ(records.size(), 1u);
  ExpectTotals(records[0], GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Computation, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ComputeCase>& p) {
                           return std::string(p.param.name);
                         });

// The per-activity setting with 40 for activity 1 stored negated by the
// closing program: with q taken from the per-activity table instead, the
// deductible VAT of register 1 would vanish (0 here instead of 80).
TEST_F(ProgramTest, NegativeSettingKeepsActivity1sShareAtTheStoredPercentage) {
  Company c = FixtureCompany();
  c.pro_rata_setting = -40;
  c.journals[2003] = {MakeEntry("10/07/03", "A1", {{"20", "1000", "200"}}),
                      MakeEntry("10/07/03", "A3", {{"20", "100", "20"}})};
  Write(c);
  Run("S");
  ASSERT_EQ(Records().size(), 1u);
  ExpectTotals(Records()[0], {{T::kPassiveTotal, 1100}, {T::kVatDeducted, 100}});
}

// No percentages are made up for a per-activity file that is not there:
// the error box says so, and on Esc every activity counts 0 %.
TEST_F(ProgramTest, AMissingPerActivityFileGoesToTheErrorBox) {
  Company c = FixtureCompany();
  PerActivity(c);
  c.pro_rata_file.reset();
  Write(c);
  const Outcome o = Run("S<Snap box><Esc>", {"GPRORATA=99"});
  EXPECT_EQ(o.block.last_error_text, "Segnalato/a Programma non Disponibile");
  EXPECT_NE(testkit::ReadFile(SnapDir() / "box.txt").find("<Enter> Ritenta ... <Esc> Continua"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(Drive() / "PRATA01.SYS"));
  ASSERT_EQ(Records().size(), 1u);
  ExpectTotals(Records()[0], {{T::kPassiveTotal, 4000}});
}

// The working year's journal has lost its index: its entries cannot be
// found, and leaving them out without a word would store a communication
// that looks complete. The box names the index; Esc gives up the run after
// the previous year's quarter was read, and nothing is stored.
TEST_F(ProgramTest, AJournalWithoutItsIndexGoesToTheErrorBox) {
  Company c = FixtureCompany();
  PreviousQuarterTransport(c);
  c.journals[2003] = {MakeEntry("10/03/03", "V1", {{"20", "1000", "200"}}),
                      MakeEntry("11/03/03", "V1", {{"20", "3000", "600"}})};
  Write(c);
  std::filesystem::remove(Drive() / "MOV301.IDX");
  const Outcome o = Run("S<Esc>");
  EXPECT_EQ(o.block.last_error_text, "Segnalato/a Indice MOV301 Non Disponibile");
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_TRUE(Records().empty());
}

TEST_F(ProgramTest, MissingSettingsFileReadsAsZeroAndIsCreatedEmpty) {
  Company c = FixtureCompany();
  ProRata40(c);
  c.regime_code = 3;
  Write(c);
  std::filesystem::remove(Drive() / "POINT01.SYS");
  Run("S");
  ASSERT_EQ(Records().size(), 1u);
  ExpectTotals(Records()[0], {{T::kActiveTotal, 1001},
                              {T::kPassiveTotal, 1500},
                              {T::kVatDue, 201},
                              {T::kVatDeducted, 301}});
  EXPECT_TRUE(std::filesystem::exists(Drive() / "POINT01.SYS"));
  EXPECT_EQ(std::filesystem::file_size(Drive() / "POINT01.SYS"), 0u);
}

// The data files of a drive (.DAT and .SYS), by name.
std::map<std::string, std::string> DataFiles(const std::filesystem::path& drive) {
  std::map<std::string, std::string> files;
  for (const auto& item : std::filesystem::directory_iterator(drive)) {
    const std::string ext = item.path().extension().string();
    if (ext == ".DAT" || ext == ".SYS")
      files[item.path().filename().string()] = testkit::ReadFile(item.path());
  }
  return files;
}

// A journal cut inside its last record is named in the box before the scan
// reads an entry of it; while the box is up nothing is stored.
TEST_F(ProgramTest, AJournalCutInsideARecordIsNamedBeforeTheScan) {
  Company c = FixtureCompany();
  c.journals[2003] = {MakeEntry("10/03/03", "V1", {{"20", "1000", "200"}}),
                      MakeEntry("11/03/03", "V1", {{"20", "3000", "600"}})};
  Write(c);
  const std::filesystem::path journal = Drive() / "MOV301.DAT";
  std::filesystem::resize_file(journal, std::filesystem::file_size(journal) - 30);
  const std::map<std::string, std::string> before = DataFiles(Drive());
  EXPECT_THROW(Run("S<Snap box>"), input::KeyScriptExhausted);  // with the box up
  EXPECT_NE(testkit::ReadFile(SnapDir() / "box.txt").find("MOV301.DAT Incompleto: Usare ARCFIX"),
            std::string::npos);
  EXPECT_EQ(DataFiles(Drive()), before);
  // Esc gives the journal up: the run goes back to the menu, nothing stored.
  const Outcome o = Run("S<Esc>");
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(DataFiles(Drive()), before);
}

}  // namespace
}  // namespace suite::communication
