// The programs' opening sequence on a drive: what it creates, what it keeps
// and how it fails.
#include "ledger/open_archives.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/error_of.h"
#include "runtime/error.h"
#include "suite/mkcompany/company_writer.h"
#include "suite/mkcompany/drive_fixture.h"

namespace suite::ledger {
namespace {

using company::DriveFixture;
using testkit::ErrorOf;

const ArchiveInputs kIn{"F", "01", "12-31-2003"};

TEST(ArchiveTable, OneRowPerArchiveOnTheSuitesChannels) {
  std::set<int> numbers;
  for (const ArchiveEntry& how : AllArchives()) {
    EXPECT_EQ(&EntryOf(how.archive), &how);
    // The stem and year digit are those of the archive's own name.
    const std::string name =
        how.extension.empty() ? IndexName(how.archive, kIn) : DataFileName(how.archive, kIn);
    std::string expected = "F:" + std::string(how.stem) + (how.yearly() ? "3" : "");
    EXPECT_EQ(name.substr(0, expected.size()), expected) << how.stem;
    EXPECT_EQ(name.ends_with(how.extension), true) << how.stem;
    if (!how.extension.empty()) {
      EXPECT_TRUE(numbers.insert(how.file_number).second) << "file number of " << how.stem;
    }
    EXPECT_EQ(how.index == IndexUse::kNone, how.key_length == 0) << how.stem;
  }
  // The channels every program shares.
  const std::pair<Archive, int> channels[] = {{Archive::kJournal, 1},
                                              {Archive::kVatCodes, 2},
                                              {Archive::kVatLines, 4},
                                              {Archive::kCustomers, 5},
                                              {Archive::kAccountLines, 6},
                                              {Archive::kSuppliers, 7},
                                              {Archive::kCustomerAnnexIndex, 8},
                                              {Archive::kSupplierAnnexIndex, 9}};
  for (const auto& [archive, channel] : channels) EXPECT_EQ(EntryOf(archive).channel, channel);
}

// On an empty drive: every data file is made empty; the archives whose index
// is made when empty get one, the others report the missing index without
// raising.
TEST(OpenArchive, OnAnEmptyDrive) {
  DriveFixture f;
  struct Case {
    Archive archive;
    const char* file;
    bool index_made;
  };
  const Case cases[] = {
      {Archive::kJournal, "MOV301.DAT", false},
      {Archive::kVatLines, "MVI301.DAT", true},
      {Archive::kAccountLines, "MVC301.DAT", true},
      {Archive::kCustomers, "CLI01.DAT", true},
      {Archive::kSuppliers, "FOR01.DAT", true},
      {Archive::kVatCodes, "TABIVA.SYS", false},
      {Archive::kSalesProgressives, "PROGV01.SYS", false},
  };
  for (const Case& c : cases) {
    const ArchiveEntry& how = EntryOf(c.archive);
    const OpenedArchive opened = OpenArchive(f.rt(), c.archive, kIn);
    EXPECT_EQ(opened.records, 0) << c.file;
    EXPECT_TRUE(std::filesystem::exists(f.Host(c.file))) << c.file;
    EXPECT_TRUE(f.rt().files.IsOpen(how.file_number)) << c.file;
    if (how.index == IndexUse::kNone) {
      EXPECT_EQ(opened.index_status, 0) << c.file;
      continue;
    }
    EXPECT_EQ(opened.index_status == 0, c.index_made) << c.file;
    EXPECT_EQ(f.rt().db_status, opened.index_status) << c.file;
    EXPECT_EQ(f.Db("T\\" + std::to_string(how.channel)).status == 0, c.index_made) << c.file;
  }
}

// A file with records keeps its index: no "C" is sent over it.
TEST(OpenArchive, KeepsTheIndexOfAFileWithRecords) {
  DriveFixture f;
  company::Company c = company::BaseCompany();
  c.customers = {company::NewCustomer({.name = "ROSSI MARIO", .account = "12010001"}),
                 company::NewCustomer({.name = "BIANCHI ANNA", .account = "12010002"})};
  company::WriteTables(f.Drive(), c);
  const OpenedArchive opened = OpenArchive(f.rt(), Archive::kCustomers, kIn);
  EXPECT_EQ(opened.records, 2);
  EXPECT_EQ(opened.index_status, 0);
  EXPECT_EQ(f.Db("T\\5").number, 2);
  EXPECT_EQ(f.Db("G\\1\\5\\BIANCHI").number, 2);
}

TEST(OpenArchive, AnnexIndexIsEmptiedAtEveryOpening) {
  DriveFixture f;
  EXPECT_EQ(OpenArchive(f.rt(), Archive::kCustomerAnnexIndex, kIn).index_status, 0);
  EXPECT_EQ(f.Db("I\\8\\12010001").status, 0);
  EXPECT_EQ(f.Db("T\\8").number, 1);
  OpenArchive(f.rt(), Archive::kCustomerAnnexIndex, kIn);
  EXPECT_EQ(f.Db("T\\8").number, 0);
  EXPECT_TRUE(std::filesystem::exists(f.Host("ALLC01.IDX")));
  EXPECT_FALSE(std::filesystem::exists(f.Host("ALLC01")));
}

TEST(OpenArchive, OtherYearAndOtherFileNumber) {
  DriveFixture f;
  OpenArchive(f.rt(), Archive::kVatLines, kIn, {.year_digit = '4', .file_number = 30});
  EXPECT_TRUE(f.rt().files.IsOpen(30));
  EXPECT_FALSE(f.rt().files.IsOpen(4));
  EXPECT_TRUE(std::filesystem::exists(f.Host("MVI401.DAT")));
  EXPECT_EQ(f.Db("T\\4").status, 0);  // the index stays on its channel
}

// Failures of the data file come as RuntimeError, and leave the file number
// closed so that the error box's retry can run the statement again.
TEST(OpenArchive, FailuresAreRaisedAndRetryable) {
  DriveFixture f;
  const ArchiveInputs unmapped{"Q", "01", "12-31-2003"};
  EXPECT_EQ(ErrorOf([&] { OpenArchive(f.rt(), Archive::kJournal, unmapped); }), kDiskNotReady);
  EXPECT_FALSE(f.rt().files.IsOpen(1));

  // Held by another open that denies everything (another workstation).
  dos::FileTable other(f.rt().drives);
  other.Open(
      1, "F:MVI301.DAT",
      {.mode = dos::OpenMode::kRandom, .share = dos::Share::kExclusive, .record_length = 22});
  EXPECT_EQ(ErrorOf([&] { OpenArchive(f.rt(), Archive::kVatLines, kIn); }), kPermissionDenied);
  EXPECT_FALSE(f.rt().files.IsOpen(4));
  other.Close(1);
  EXPECT_EQ(ErrorOf([&] { OpenArchive(f.rt(), Archive::kVatLines, kIn); }), 0);

  // A number already open is the caller's fault: 55.
  EXPECT_EQ(ErrorOf([&] { OpenArchive(f.rt(), Archive::kVatLines, kIn); }), kFileAlreadyOpen);
}

}  // namespace
}  // namespace suite::ledger
