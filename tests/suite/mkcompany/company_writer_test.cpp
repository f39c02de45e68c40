// The fixture builder: a company given record by record comes back from the
// drive exactly, with indexes that find it.
#include "suite/mkcompany/company_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "common/error_of.h"
#include "common/host_files.h"
#include "ledger/open_archives.h"
#include "runtime/basic/codec.h"
#include "runtime/error.h"
#include "suite/mkcompany/company.h"
#include "suite/mkcompany/drive_fixture.h"
#include "suite/mkcompany/journal_writer.h"
#include "suite/riroruz/riroruz_archives.h"

namespace suite::company {
namespace {

using basic::Amount;
using ledger::Archive;

Amount A(const char* text) { return Amount::FromText(text); }

class WrittenCompany : public ::testing::Test {
 protected:
  void SetUp() override {
    c_ = BaseCompany("01", 2003);
    c_.vat_codes = {VatCode("20", 20, 0, "ALIQUOTA 20%"),
                    VatCode("e", 0, 0, "ESENTE ART.10", ' ', '2'),
                    VatCode("D2", 20, 50, "ESIG. DIFFERITA", 'D', '1')};
    c_.regime_code = 2;
    c_.pro_rata_setting = -40;
    c_.pro_rata_file = "80,60\r\n";
    c_.flat_rate_pct = 4.5f;
    c_.layouts = SUITE_SOURCE_DIR "/layouts";
    c_.customers = {
        NewCustomer(
            {.name = "ROSSI MARIO", .account = "12010001", .fiscal_code = "RSSMRA85T10A562S"}),
        NewCustomer({.name = "ALFA S.R.L.",
                     .account = "12010002",
                     .fiscal_code = "01234567897",
                     .vat_number = "01234567897"})};
    c_.suppliers = {
        NewSupplier({.name = "BETA S.P.A.", .account = "40010001", .vat_number = "12345678903"})};
    c_.journals[2003] = {
        MakeEntry({.date = "05/01/03",
                   .register_code = "V1",
                   .party_account = "12010001",
                   .lines = {{"20", A("100"), A("20")}, {"E ", A("50.5"), A("0")}},
                   .cause_code = "FD",
                   .document_date = "28/12/02",
                   .text = "FATT. DIFFERITA",
                   .document_number = "     123"}),
        MakeEntry({.date = "03/01/03",  // out of date order: the index sorts it first
                   .register_code = "A2",
                   .party_account = "40010001",
                   .lines = {{"D2", A("10"), A("2")}},
                   .negative = true,
                   .cancelled = true}),
        MakeEntry({.date = "05/01/03", .register_code = "C1", .lines = {{"  ", A("7"), A("0")}}}),
    };
    c_.journals[2002] = {MakeEntry({.date = "31/12/02",
                                    .register_code = "V3",
                                    .party_account = "12010002",
                                    .lines = {{"20", A("1"), A("0.2")}}})};
    WriteCompany(f_.Drive(), c_);
    in_ = InputsOf(c_);
  }

  // Opens an archive the way the programs do; its record count.
  std::int64_t Open(Archive a, char year = 0) {
    return ledger::OpenArchive(f_.rt(), a, in_, {.year_digit = year}).records;
  }

  DriveFixture f_;
  Company c_;
  ledger::ArchiveInputs in_;
};

TEST_F(WrittenCompany, JournalAndLinesAsGiven) {
  const std::string mov = f_.HostBytes("MOV301.DAT");
  ASSERT_EQ(mov.size(), 3u * 70);
  const ledger::JournalEntry e1 = ledger::JournalEntry::Decode(RecordOf(mov, 70, 1));
  EXPECT_EQ(e1.entry_date, "05/01/03");
  EXPECT_EQ(e1.cause_code, "FD");
  EXPECT_EQ(e1.register_code, "V1");
  EXPECT_EQ(e1.document_date, "28/12/02");
  EXPECT_EQ(e1.entry_text.substr(0, 15), "FATT. DIFFERITA");
  EXPECT_FALSE(e1.CountsNegative());
  EXPECT_EQ(RecordOf(mov, 70, 1).substr(43, 8), "     123");
  const ledger::JournalEntry e2 = ledger::JournalEntry::Decode(RecordOf(mov, 70, 2));
  EXPECT_TRUE(e2.CountsNegative());
  EXPECT_TRUE(e2.IsCancelled());
  EXPECT_EQ(e2.document_date, "03/01/03");  // the entry date when none is given

  const std::string mvi = f_.HostBytes("MVI301.DAT");
  ASSERT_EQ(mvi.size(), 4u * 22);
  struct Line {
    float record;
    const char* code;
    Amount taxable, vat;
  };
  const Line lines[] = {{1, "20", A("100"), A("20")},
                        {1, "E ", A("50.5"), A("0")},
                        {2, "D2", A("10"), A("2")},
                        {3, "  ", A("7"), A("0")}};
  for (int i = 0; i < 4; ++i) {
    const std::string rec = RecordOf(mvi, 22, i + 1);
    const ledger::VatLine l = ledger::VatLine::Decode(rec);
    EXPECT_EQ(basic::GetSingle(rec, 0), lines[i].record) << i;
    EXPECT_EQ(l.line_vat_code, lines[i].code) << i;
    EXPECT_EQ(l.line_taxable, lines[i].taxable) << i;
    EXPECT_EQ(l.line_vat, lines[i].vat) << i;
  }

  // Entry 1: the customer, two revenue lines and the VAT; entry 2 the
  // supplier, one cost line, the VAT; entry 3 no account lines at all.
  const std::string mvc = f_.HostBytes("MVC301.DAT");
  ASSERT_EQ(mvc.size(), 7u * 60);
  EXPECT_EQ(ledger::AccountLine::Decode(RecordOf(mvc, 60, 1)).line_account, "12010001  ");
  EXPECT_EQ(basic::AmountFromField(RecordOf(mvc, 60, 1).data() + 44), A("170.5"));
  EXPECT_EQ(ledger::AccountLine::Decode(RecordOf(mvc, 60, 5)).line_account, "40010001  ");
  EXPECT_EQ(basic::GetSingle(RecordOf(mvc, 60, 7), 0), 2.0f);
}

TEST_F(WrittenCompany, IndexesFindTheRecords) {
  EXPECT_EQ(Open(Archive::kJournal), 3);
  EXPECT_EQ(Open(Archive::kVatLines), 4);
  EXPECT_EQ(Open(Archive::kAccountLines), 7);
  EXPECT_EQ(Open(Archive::kVatCodes), 3);
  EXPECT_EQ(Open(Archive::kCustomers), 2);
  EXPECT_EQ(Open(Archive::kSuppliers), 1);
  struct Case {
    std::string command;
    std::int16_t status;
    std::int64_t record;
  };
  const Case cases[] = {
      {"G\\1\\1\\030101", 15, 2},  // the earliest entry, though written second
      {"G\\1\\1\\030105", 0, 1},   // the first of two entries of that day
      {"N\\1", 0, 3},              // then the other one
      {"G\\1\\1\\030106", 13, 0},  // nothing after
      {"T\\1", 0, 3},
      {"S\\1\\6\\" + ledger::LineKey(1, 0), 0, 1},  // line 0 of entry 1: the customer
      {"S\\1\\6\\" + ledger::LineKey(2, 0), 0, 5},
      {"S\\1\\6\\" + ledger::LineKey(3, 0), 10, 0},  // entry 3 has no account lines
      {"S\\1\\4\\" + ledger::LineKey(1, 1), 0, 2},
      {"S\\1\\4\\" + ledger::LineKey(3, 0), 0, 4},
      {"S\\1\\4\\" + ledger::LineKey(1, 2), 10, 0},
      {"S\\1\\2\\E ", 0, 2},  // the one-letter code is stored and keyed as "E "
      {"S\\1\\2\\D2", 0, 3},
      {"T\\5", 0, 2},
      {"T\\7", 0, 1},
  };
  for (const Case& c : cases) {
    const DriveFixture::Result r = f_.Db(c.command);
    EXPECT_EQ(r.status, c.status) << c.command;
    if (c.status == 0 || c.status == 15) {
      EXPECT_EQ(r.number, c.record) << c.command;
    }
  }
  // The year before, in its own files.
  f_.rt().files.Close(ledger::EntryOf(Archive::kJournal).file_number);
  EXPECT_EQ(Open(Archive::kJournal, '2'), 1);
  EXPECT_EQ(f_.Db("G\\1\\1\\021231").status, 0);
}

TEST_F(WrittenCompany, PartiesAndTables) {
  const std::string cli = f_.HostBytes("CLI01.DAT");
  ASSERT_EQ(cli.size(), 2u * 341);
  const ledger::CustomerRecord rossi = ledger::CustomerRecord::Decode(RecordOf(cli, 341, 1));
  EXPECT_EQ(PartyName(rossi), "ROSSI MARIO" + std::string(19, ' '));
  EXPECT_EQ(rossi.party_account, "12010001  ");
  EXPECT_TRUE(rossi.IsFinalConsumer());
  EXPECT_EQ(rossi.same_year, ledger::AnnexGroup{});
  EXPECT_EQ(RecordOf(cli, 341, 1).substr(253, 88), std::string(88, '\0'));  // both groups: zeros
  EXPECT_FALSE(ledger::CustomerRecord::Decode(RecordOf(cli, 341, 2)).IsFinalConsumer());
  EXPECT_EQ(ledger::SupplierRecord::Decode(f_.HostBytes("FOR01.DAT")).vat_number, "12345678903");

  const std::string point = f_.HostBytes("POINT01.SYS");
  ASSERT_EQ(point.size(), 40u);
  EXPECT_EQ(basic::GetInt16(point, 0), 2);
  EXPECT_EQ(basic::GetInt16(point, 26), -40);
  EXPECT_EQ(f_.HostBytes("PRATA01.SYS"), "80,60\r\n");
  EXPECT_EQ(basic::GetSingle(f_.HostBytes("DFORF01.SYS"), 0), 4.5f);
  EXPECT_EQ(RecordOf(f_.HostBytes("TCONTI01.SYS"), 10, 26), "FD        ");
  EXPECT_EQ(
      ledger::VatCodeRecord::Decode(RecordOf(f_.HostBytes("TABIVA.SYS"), 40, 3)).non_deductible_pct,
      50.0f);
  for (const char* prog : {"PROGA01.SYS", "PROGV01.SYS", "PROGC01.SYS", "PROGS01.SYS"})
    EXPECT_EQ(f_.HostBytes(prog), std::string(3 * 16, '\0')) << prog;
  EXPECT_EQ(f_.HostBytes("IMPAL01.SYS"), std::string(60, '\0'));
  EXPECT_TRUE(std::filesystem::exists(f_.Host("IVAAN01.DAT")));
  EXPECT_EQ(std::filesystem::file_size(f_.Host("IVAAN01.DAT")), 0u);
}

TEST_F(WrittenCompany, PathFileAndLayouts) {
  EXPECT_EQ(f_.HostBytes("DBGPATH1.SYS"), "F:\\TRK\\\r\n");
  for (const char* layout : {"VATCOMM.TRK", "MOV.TRK", "CLI.TRK"})
    EXPECT_EQ(f_.HostBytes(std::string("TRK/") + layout),
              testkit::ReadFile(std::filesystem::path(SUITE_SOURCE_DIR "/layouts") / layout))
        << layout;
}

TEST_F(WrittenCompany, MenuConfigurationReadsBack) {
  const riroruz::MenuConfig config = riroruz::ParseMenuConfig(MenuConfigText(c_, {}), "test");
  ASSERT_EQ(config.companies.size(), 1u);
  EXPECT_EQ(config.companies[0].code, "01");
  EXPECT_EQ(config.companies[0].data_drive, "F");
  EXPECT_EQ(config.companies[0].company_data[2], "DEMO COMMERCIALE S.R.L.");
  EXPECT_EQ(config.companies[0].company_data[14], "01234560017");
  EXPECT_EQ(config.settings.work_date, "12-31-2003");
  EXPECT_EQ(config.settings.workstation_no, 1);
}

// Writing a smaller company over a larger one leaves nothing of the larger.
TEST(CompanyWriter, ReplacesFilesWhole) {
  DriveFixture f;
  Company c = BaseCompany();
  for (int i = 1; i <= 3; ++i)
    c.customers.push_back(NewCustomer(
        {.name = "CLIENTE " + std::to_string(i), .account = "1201000" + std::to_string(i)}));
  c.journals[2003] = {MakeEntry({.date = "02/01/03",
                                 .register_code = "V1",
                                 .party_account = "12010001",
                                 .lines = {{"20", A("1"), A("0.2")}}})};
  WriteCompany(f.Drive(), c);
  c.customers.resize(1);
  c.journals[2003].clear();
  WriteCompany(f.Drive(), c);
  EXPECT_EQ(std::filesystem::file_size(f.Host("CLI01.DAT")), 341u);
  EXPECT_EQ(std::filesystem::file_size(f.Host("MOV301.DAT")), 0u);
  EXPECT_EQ(std::filesystem::file_size(f.Host("MVI301.DAT")), 0u);
  const ledger::ArchiveInputs in = InputsOf(c);
  ledger::OpenArchive(f.rt(), Archive::kCustomers, in);
  EXPECT_EQ(f.Db("T\\5").number, 1);
  ledger::OpenArchive(f.rt(), Archive::kJournal, in);
  EXPECT_EQ(f.Db("G\\1\\1\\000101").status, 13);
}

TEST(CompanyWriter, RefusesWhatCannotBeKeyed) {
  DriveFixture f;
  {
    // Entry 100 000 cannot have lines: LineKey names records up to 99 999.
    JournalWriter w(f.Drive(), InputsOf(BaseCompany()), '3');
    Entry bare;
    bare.journal = NewJournalEntry();
    bare.journal.entry_date = "02/01/03";
    for (int i = 0; i < 99999; ++i) w.Add(bare);
    Entry lined = MakeEntry({.date = "02/01/03",
                             .register_code = "V1",
                             .party_account = "12010001",
                             .lines = {{"20", A("1"), A("0.2")}}});
    EXPECT_EQ(testkit::ErrorOf([&] { w.Add(lined); }), kIllegalFunction);
    EXPECT_EQ(w.Counts().entries, 99999);
    EXPECT_EQ(w.Counts().vat_lines, 0);
    EXPECT_EQ(w.Add(bare), 100000);  // without lines it can be written
  }
  // A "\" would split the key into two fields of the index command.
  Company c = BaseCompany();
  c.customers = {NewCustomer({.name = "ROSSI\\BIANCHI", .account = "12010001"})};
  EXPECT_EQ(testkit::ErrorOf([&] { WriteTables(f.Drive(), c); }), kIllegalFunction);
}

// The sides of the account lines follow the register type and the sign.
TEST(MakeEntry, AccountLineSides) {
  struct Case {
    const char* register_code;
    bool negative;
    const char* revenue_account;
    const char* vat_account;
    bool party_debit;
  };
  const Case cases[] = {
      {"V1", false, "60010001", "46010003", true},  {"V1", true, "60010001", "46010003", false},
      {"A2", false, "70010001", "46010002", false}, {"a2", true, "70010001", "46010002", true},
      {"C1", false, "60020001", "46010004", true},  {"D3", false, "60010001", "46010003", true},
  };
  for (const Case& c : cases) {
    const Entry e = MakeEntry({.date = "10/02/03",
                               .register_code = c.register_code,
                               .party_account = "P",
                               .lines = {{"20", A("10"), A("2")}},
                               .negative = c.negative});
    ASSERT_EQ(e.account_lines.size(), 3u) << c.register_code;
    auto debit = [&](int n) {
      return basic::AmountFromField(e.account_lines[static_cast<std::size_t>(n)].stored.data() +
                                    44);
    };
    auto credit = [&](int n) {
      return basic::AmountFromField(e.account_lines[static_cast<std::size_t>(n)].stored.data() +
                                    52);
    };
    const Amount total = c.party_debit ? debit(0) : credit(0);
    EXPECT_EQ(total, A("12")) << c.register_code << c.negative;
    EXPECT_EQ(e.account_lines[1].line_account, c.revenue_account);
    EXPECT_EQ(e.account_lines[2].line_account, c.vat_account);
    EXPECT_EQ(c.party_debit ? credit(1) + credit(2) : debit(1) + debit(2), A("12"))
        << c.register_code;
  }
}

}  // namespace
}  // namespace suite::company
