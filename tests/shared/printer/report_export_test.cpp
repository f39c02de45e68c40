// The CSV copies of the reports: the text as RFC 4180 has it, the amounts,
// the file names, and the write into the export folder with its failures.
#include "shared/printer/report_export.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/faulty_host.h"
#include "common/frame_fixture.h"
#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "shared/error_trap.h"

namespace suite::shared {
namespace {

TEST(CsvTextTest, FieldsAreQuotedOnlyWhereTheyMustBe) {
  struct Case {
    std::string field;
    std::string csv;
  };
  const Case cases[] = {
      {"", ""},
      {"IVA 20", "IVA 20"},
      {"a,b", "\"a,b\""},
      {"di \"tipo\"", "\"di \"\"tipo\"\"\""},
      {"riga\r\naltra",
       "riga\xE2\x99\xAA\xE2\x97\x99"
       "altra"},  // as the screen shows them
      {" 1", "\" 1\""},
      {"gi\x85", "gi\xC3\xA0"},  // code page 437 "à" as UTF-8
  };
  for (const Case& c : cases)
    EXPECT_EQ(CsvText({{c.field, "x"}}), c.csv + ",x\r\n") << "field: " << c.field;
  EXPECT_EQ(CsvText({{"a"}, {"b", "c"}}), "a\r\nb,c\r\n");
}

TEST(CsvTextTest, AmountsHaveADecimalPointAndTheDecimalsTheyNeed) {
  struct Case {
    const char* amount;
    const char* csv;
  };
  const Case cases[] = {
      {"0", "0"},         {"1234", "1234"},     {"1234.5", "1234.5"},    {"-0.5", "-0.5"},
      {"19.25", "19.25"}, {"0.0001", "0.0001"}, {"-1000000", "-1000000"}};
  for (const Case& c : cases)
    EXPECT_EQ(CsvAmount(basic::Amount::FromText(c.amount)), c.csv) << "amount: " << c.amount;
}

TEST(CsvTextTest, FileNamesKeepOnlyLettersAndDigitsOfTheBlock) {
  EXPECT_EQ(ExportFileName("riepilogo-iva", "01", "12/31/2003"), "riepilogo-iva_01_2003.csv");
  EXPECT_EQ(ExportFileName("tabella-iva", "7 ", "12-31-1999"), "tabella-iva_7_1999.csv");
  EXPECT_EQ(ExportFileName("tabella-iva", "../x", "2003"), "tabella-iva____x_2003.csv");
}

TEST(ExportReportTest, WritesTheFileWholeAndNothingWithoutAFolder) {
  testkit::ScratchDir dir("report_export");
  core::Runtime rt({}, "");
  EXPECT_FALSE(ExportReport(rt, "a.csv", {{"x"}}));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

  rt.export_folder = dir.path().string();
  ASSERT_TRUE(ExportReport(rt, "a.csv", {{"x", "y"}, {"1"}}));
  EXPECT_EQ(testkit::ReadFile(dir.path() / "a.csv"), "x,y\r\n1\r\n");
  // A second copy replaces the first; no temporary file is left.
  ASSERT_TRUE(ExportReport(rt, "a.csv", {{"z"}}));
  EXPECT_EQ(testkit::ReadFile(dir.path() / "a.csv"), "z\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

// A copy the host refuses shows the box with what the host said, and
// leaves neither the copy nor its temporary file.
TEST(ExportReportTest, AHostFailureShowsItsMessageAndLeavesNothing) {
  struct Case {
    testkit::HostCall call;
    int err;
    const char* message;
  };
  const Case cases[] = {
      {testkit::HostCall::kOpen, EACCES, "Percorso/Archivio non Accessibile"},
      {testkit::HostCall::kOpen, ENOENT, "Percorso non Trovato"},
      {testkit::HostCall::kWrite, ENOSPC, "Disco Pieno"},
      {testkit::HostCall::kRename, EACCES, "Percorso/Archivio non Accessibile"},
  };
  for (const Case& c : cases) {
    testkit::ScratchDir dir("report_export");
    testkit::FaultyHostFiles host;
    host.Fail(c.call, c.err);
    core::Runtime rt({}, "");
    rt.export_folder = dir.path().string();
    rt.export_files = &host;
    rt.trap = MakeErrorTrap(Program::kVatClose);
    auto keys = std::make_unique<testkit::ClockKeys>(
        rt.console.screen, std::vector<std::string>{"\x1b"}, 36000.0, 0.05);
    testkit::ClockKeys& seen = *keys;
    rt.UseKeys(std::move(keys));
    EXPECT_FALSE(ExportReport(rt, "a.csv", {{"x"}})) << c.message;
    ASSERT_FALSE(seen.seen.empty()) << c.message;
    EXPECT_TRUE(testkit::Shows(seen.seen[0], 11, c.message)) << c.message << " " << c.err;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << c.message;
  }
}

}  // namespace
}  // namespace suite::shared
