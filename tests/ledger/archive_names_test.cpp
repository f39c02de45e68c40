#include "ledger/archive_names.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "common/error_of.h"
#include "ledger/currency_record.h"
#include "runtime/error.h"

namespace suite::ledger {
namespace {

using testkit::ErrorOf;

const ArchiveInputs kCompany01{"C", "01", "01/15/2003"};

TEST(ArchiveNames, EveryArchiveOfCompany01In2003) {
  struct Case {
    Archive archive;
    std::string file;   // empty: index only
    std::string index;  // empty: no index
  };
  const Case cases[] = {
      {Archive::kJournal, "C:MOV301.DAT", "C:MOV301"},
      {Archive::kVatLines, "C:MVI301.DAT", "C:MVI301"},
      {Archive::kAccountLines, "C:MVC301.DAT", "C:MVC301"},
      {Archive::kChart, "C:PDC01.DAT", "C:PDC01"},
      {Archive::kCustomers, "C:CLI01.DAT", "C:CLI01"},
      {Archive::kSuppliers, "C:FOR01.DAT", "C:FOR01"},
      {Archive::kCustomerAnnexIndex, "", "C:ALLC01"},
      {Archive::kSupplierAnnexIndex, "", "C:ALLF01"},
      {Archive::kPurchaseProgressives, "C:PROGA01.SYS", ""},
      {Archive::kSalesProgressives, "C:PROGV01.SYS", ""},
      {Archive::kReceiptProgressives, "C:PROGC01.SYS", ""},
      {Archive::kOtherProgressives, "C:PROGS01.SYS", ""},
      {Archive::kAnnexSummary, "C:IMPAL01.SYS", ""},
      {Archive::kSettings, "C:POINT01.SYS", ""},
      {Archive::kVatCodes, "C:TABIVA.SYS", "C:TABIVA"},
      {Archive::kBaseAccounts, "C:TCONTI01.SYS", ""},
      {Archive::kCounterEntries, "C:TCPAR01.SYS", "C:TCPAR01"},
      {Archive::kCommunication, "C:IVAAN01.DAT", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " " + c.index);
    if (c.file.empty())
      EXPECT_EQ(ErrorOf([&] { DataFileName(c.archive, kCompany01); }), kIllegalFunction);
    else
      EXPECT_EQ(DataFileName(c.archive, kCompany01), c.file);
    if (c.index.empty())
      EXPECT_EQ(ErrorOf([&] { IndexName(c.archive, kCompany01); }), kIllegalFunction);
    else
      EXPECT_EQ(IndexName(c.archive, kCompany01), c.index);
  }
}

TEST(ArchiveNames, ThreeDigitCompanyCutsOnlyTheBaseAccountName) {
  const ArchiveInputs in{"D", "123", "12-31-1999"};
  EXPECT_EQ(DataFileName(Archive::kBaseAccounts, in), "D:TCONT123.SYS");
  EXPECT_EQ(DataFileName(Archive::kCounterEntries, in), "D:TCPAR123.SYS");
  EXPECT_EQ(DataFileName(Archive::kJournal, in), "D:MOV9123.DAT");
  EXPECT_EQ(IndexName(Archive::kSupplierAnnexIndex, in), "D:ALLF123");
}

TEST(ArchiveNames, AnotherYearDigitNamesThatYearsJournalArchivesOnly) {
  EXPECT_EQ(DataFileName(Archive::kJournal, kCompany01, '2'), "C:MOV201.DAT");
  EXPECT_EQ(IndexName(Archive::kVatLines, kCompany01, '4'), "C:MVI401");
  EXPECT_EQ(DataFileName(Archive::kCustomers, kCompany01, '4'), "C:CLI01.DAT");
}

TEST(ArchiveNames, EmptyWorkDateCannotNameTheJournal) {
  const ArchiveInputs in{"C", "01", ""};
  EXPECT_EQ(ErrorOf([&] { DataFileName(Archive::kJournal, in); }), kIllegalFunction);
  EXPECT_EQ(ErrorOf([&] { IndexName(Archive::kAccountLines, in); }), kIllegalFunction);
  EXPECT_EQ(DataFileName(Archive::kSettings, in), "C:POINT01.SYS");
}

TEST(ArchiveNames, InputsComeFromTheSharedBlock) {
  handover::SharedBlock block;
  block.data_drive = "E";
  block.company_code = "07";
  block.work_date = "06/30/2004";
  EXPECT_EQ(DataFileName(Archive::kSalesProgressives, InputsFrom(block)), "E:PROGV07.SYS");
  EXPECT_EQ(DataFileName(Archive::kVatLines, InputsFrom(block)), "E:MVI407.DAT");
}

TEST(CompanyFileNames, CarryTheCompanyCodeWhole) {
  const ArchiveInputs in{"F", "123", ""};
  EXPECT_EQ(PerActivityFileName(in), "F:PRATA123.SYS");
  EXPECT_EQ(FlatRateFileName(in), "F:DFORF123.SYS");
}

// The names the company tables program, VATCOMM and VATFILE have always
// built by hand, letter for letter.
TEST(OtherFileNames, AreTheNamesTheProgramsBuild) {
  struct Case {
    OtherFile file;
    const char* bare;
    const char* name;
    const char* index;  // empty: no index
    int record_length;
  };
  const ArchiveInputs in{"F", "01", "01/15/2003"};
  const Case cases[] = {
      {OtherFile::kPaymentTerms, "TABPAG.SYS", "F:TABPAG.SYS", "F:TABPAG", 50},
      {OtherFile::kDiscounts, "TABSCONT.SYS", "F:TABSCONT.SYS", "F:TABSCONT", 42},
      {OtherFile::kStampDuty, "TABBOLLI.SYS", "F:TABBOLLI.SYS", "", 4},
      {OtherFile::kCurrencies, "TABMONEY.SYS", "F:TABMONEY.SYS", "F:TABMONEY", 26},
      {OtherFile::kExchangeSettings, "VAL_BASE.INI", "F:VAL_BASE.INI", "", 0},
      {OtherFile::kPriceLists, "LISTMAGA.INI", "F:LISTMAGA.INI", "", 0},
      {OtherFile::kPerActivity, "PRATA01.SYS", "F:PRATA01.SYS", "", 0},
      {OtherFile::kFlatRate, "DFORF01.SYS", "F:DFORF01.SYS", "", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BareFileName(c.file, in.company_code), c.bare);
    EXPECT_EQ(FileName(c.file, in), c.name);
    EXPECT_EQ(EntryOf(c.file).record_length, c.record_length);
    if (*c.index == '\0')
      EXPECT_EQ(ErrorOf([&] { IndexName(c.file, in); }), kIllegalFunction);
    else
      EXPECT_EQ(IndexName(c.file, in), c.index);
  }
  // The currency group's names as the tables and the company writer have them.
  EXPECT_EQ(BareFileName(OtherFile::kCurrencies, "01"), kCurrencyFile);
  EXPECT_EQ(IndexName(OtherFile::kCurrencies, in), "F:" + std::string(kCurrencyIndex));
  EXPECT_EQ(BareFileName(OtherFile::kExchangeSettings, "01"), kExchangeSettingsFile);
  EXPECT_EQ(BareFileName(OtherFile::kPriceLists, "01"), kPriceListsFile);
  EXPECT_EQ(ErrorOf([&] { EntryOf(static_cast<OtherFile>(8)); }), kIllegalFunction);
}

TEST(OtherFileNames, PutTheDataDriveAsTheBlockHasIt) {
  handover::SharedBlock block;
  block.data_drive = "D";
  block.company_code = "123";
  EXPECT_EQ(OnDataDrive(block, "TABPAG"), "D:TABPAG");
  EXPECT_EQ(OnDataDrive(InputsFrom(block), "TABSCONT"), "D:TABSCONT");
  EXPECT_EQ(FileName(OtherFile::kPerActivity, InputsFrom(block)), "D:PRATA123.SYS");
  block.data_drive.clear();
  EXPECT_EQ(OnDataDrive(block, "TABBOLLI.SYS"), ":TABBOLLI.SYS");
}

TEST(TelematicNames, AreTheNamesVatFileBuilds) {
  struct Case {
    std::int16_t workstation;
    const char* working;
    const char* fresh;  // in the directory C:\IVA
  };
  const Case cases[] = {
      {3, "TELANN3.TMP", "C:\\IVA\\TELANN3.NEW"},
      {12, "TELANN12.TMP", "C:\\IVA\\TELANN12.NEW"},
      {0, "TELANN0.TMP", "C:\\IVA\\TELANN0.NEW"},
      {-3, "TELANN-3.TMP", "C:\\IVA\\TELANN-3.NEW"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.working);
    EXPECT_EQ(TelematicWorkingName(c.workstation), c.working);
    EXPECT_EQ(TelematicFreshName("C:\\IVA\\", c.workstation), c.fresh);
  }
  EXPECT_EQ(TelematicFreshName("", 3), "TELANN3.NEW");
  EXPECT_EQ(TelematicFileProposal("1", "2003"), "DA001-03.IVC");
  EXPECT_EQ(TelematicFileProposal("12345", "2004"), "DA345-04.IVC");
  EXPECT_EQ(TelematicFileProposal("", "3"), "DA000-3.IVC");
}

// The lock lies beside the telematic file, whatever directory its name
// takes it to.
TEST(TelematicNames, TheLockIsInTheDirectoryOfTheFile) {
  struct Case {
    const char* path;
    const char* lock;
  };
  const Case cases[] = {
      {"C:\\IVA\\DA001-03.IVC", "C:\\IVA\\TELANN.LCK"},
      {"C:\\IVA\\SUB\\DA001-03.IVC", "C:\\IVA\\SUB\\TELANN.LCK"},
      {"C:\\IVA/DA001-03.IVC", "C:\\IVA/TELANN.LCK"},
      {"C:DA001-03.IVC", "C:TELANN.LCK"},
      {"DA001-03.IVC", "TELANN.LCK"},
  };
  for (const Case& c : cases) EXPECT_EQ(TelematicLockName(c.path), c.lock) << c.path;
}

// The table at the top of catalogue.h is the catalogue, row for row.
TEST(Catalogue, ItsCommentTableSaysWhatItsRowsHold) {
  std::ifstream header(std::string(SUITE_SOURCE_DIR) + "/src/ledger/catalogue.h");
  ASSERT_TRUE(header) << "catalogue.h not found";
  std::vector<std::vector<std::string>> rows;
  const std::regex gap(" {2,}");
  for (std::string line; std::getline(header, line);) {
    if (line.rfind("//   k", 0) != 0) continue;
    std::vector<std::string> cells;
    const std::string text = line.substr(5);
    for (std::sregex_token_iterator it(text.begin(), text.end(), gap, -1), end; it != end; ++it)
      cells.push_back(*it);
    rows.push_back(cells);
  }
  ASSERT_EQ(rows.size(), kCatalogue.size());
  const auto number = [](int n) { return n == 0 ? std::string("-") : std::to_string(n); };
  const auto use = [](IndexUse u) {
    switch (u) {
      case IndexUse::kNone:
        return "none";
      case IndexUse::kOpen:
        return "opened";
      case IndexUse::kCreateWhenEmpty:
        return "created when empty";
      case IndexUse::kCreateAlways:
        return "created every time";
    }
    return "?";
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ArchiveEntry& e = kCatalogue[i];
    const std::vector<std::string>& cells = rows[i];
    SCOPED_TRACE(cells.empty() ? std::string("(empty)") : cells[0]);
    ASSERT_EQ(cells.size(), 8u);
    std::string name(e.stem);
    if (e.yearly()) name += " y";
    if (e.naming == Naming::kYearAndCompany || e.naming == Naming::kCompany) name += " cc";
    if (e.naming == Naming::kCompanyFile) name += "cc";
    std::string data = name + " " + std::string(e.extension);
    if (e.naming == Naming::kCompanyFile) data += " (*)";
    EXPECT_EQ(cells[1], e.index_only() ? "(index only)" : data);
    EXPECT_EQ(cells[2], e.indexed() ? name : "(none)");
    EXPECT_EQ(cells[3], number(e.record_length));
    EXPECT_EQ(cells[4], number(e.file_number));
    EXPECT_EQ(cells[5], number(e.channel));
    EXPECT_EQ(cells[6], number(e.key_length));
    EXPECT_EQ(cells[7], use(e.index));
  }
}

TEST(ArchiveNames, AnArchiveOutsideTheCatalogueIsTheCallersFault) {
  const auto unknown = static_cast<Archive>(kCatalogue.size());
  EXPECT_EQ(ErrorOf([&] { EntryOf(unknown); }), kIllegalFunction);
  EXPECT_EQ(ErrorOf([&] { DataFileName(unknown, kCompany01); }), kIllegalFunction);
  EXPECT_EQ(ErrorOf([&] { IndexName(unknown, kCompany01, '3'); }), kIllegalFunction);
}

}  // namespace
}  // namespace suite::ledger
