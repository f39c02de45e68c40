#include "suite/arcfix/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace suite::arcfix {
namespace {

using Args = std::vector<std::string>;

TEST(CommandLine, ReadsEveryCommand) {
  const CommandLine none = ParseCommandLine({});
  EXPECT_EQ(none.verb, Verb::kInteractive);

  const CommandLine list =
      ParseCommandLine({"list", "CLI.TRK", "FILTER=@A3>=1000", "FILTER=$A2='X'"});
  EXPECT_EQ(list.verb, Verb::kList);
  EXPECT_EQ(list.layout, "CLI.TRK");
  EXPECT_EQ(list.filters, (Args{"FILTER=@A3>=1000", "FILTER=$A2='X'"}));

  const CommandLine set =
      ParseCommandLine({"--drive=f", "set", "CLI.TRK", "12", "NOME=A=B", "3=", "--year", "2003"});
  EXPECT_EQ(set.verb, Verb::kSet);
  EXPECT_EQ(set.record, "12");
  ASSERT_EQ(set.assignments.size(), 2u);
  EXPECT_EQ(set.assignments[0].field, "NOME");
  EXPECT_EQ(set.assignments[0].value, "A=B");  // the first "=" separates
  EXPECT_EQ(set.assignments[1].field, "3");
  EXPECT_EQ(set.assignments[1].value, "");
  EXPECT_EQ(set.drive, 'F');
  EXPECT_EQ(set.year, "2003");

  const CommandLine add =
      ParseCommandLine({"add", "CLI.TRK", "--company", "01", "--workstation", "12"});
  EXPECT_EQ(add.verb, Verb::kAdd);
  EXPECT_TRUE(add.assignments.empty());
  EXPECT_EQ(add.company, "01");
  EXPECT_EQ(add.workstation, 12);

  EXPECT_EQ(ParseCommandLine({"get", "A.TRK", "1"}).verb, Verb::kGet);
  EXPECT_EQ(ParseCommandLine({"clear", "A.TRK", "1"}).verb, Verb::kClear);
  EXPECT_EQ(ParseCommandLine({"rebuild", "A.TRK"}).verb, Verb::kRebuild);
  EXPECT_EQ(ParseCommandLine({"list", "A.TRK", "--help"}).verb, Verb::kHelp);

  const CommandLine csv = ParseCommandLine({"export", "MOV.TRK", "FILTER=$A9='V1'"});
  EXPECT_EQ(csv.verb, Verb::kExport);
  EXPECT_EQ(csv.layout, "MOV.TRK");
  EXPECT_EQ(csv.filters, (Args{"FILTER=$A9='V1'"}));
  EXPECT_FALSE(csv.format);
  EXPECT_FALSE(csv.decimal_comma);
  const CommandLine comma =
      ParseCommandLine({"--decimal-comma", "export", "MOV.TRK", "--format=CSV", "--drive", "F"});
  EXPECT_EQ(comma.format, ExportFormat::kCsv);
  EXPECT_TRUE(comma.decimal_comma);
  EXPECT_EQ(comma.drive, 'F');  // the flag took no value
  EXPECT_EQ(ParseCommandLine({"export", "MOV.TRK", "--format", "json"}).format,
            ExportFormat::kJson);
}

TEST(CommandLine, RefusesWhatItCannotCarryOut) {
  const std::vector<Args> cases = {
      {"show", "A.TRK"},
      {"list"},
      {"get", "A.TRK"},
      {"get", "A.TRK", "1", "2"},
      {"set", "A.TRK", "1"},
      {"set", "A.TRK", "1", "=5"},
      {"list", "A.TRK", "NOME=X"},
      {"add", "A.TRK", "FILTER"},
      {"rebuild", "A.TRK", "X=1"},
      {"list", "A.TRK", "--drive"},
      {"list", "A.TRK", "--drive", "FF"},
      {"list", "A.TRK", "--drive", "1"},
      {"list", "A.TRK", "--company", "0/1"},
      {"list", "A.TRK", "--company", "123456789"},
      {"list", "A.TRK", "--year", "03"},
      {"list", "A.TRK", "--workstation", "0"},
      {"list", "A.TRK", "--workstation", "1000"},
      {"list", "A.TRK", "--colour", "1"},
      {"export"},
      {"export", "A.TRK", "1"},
      {"export", "A.TRK", "NOME=X"},
      {"export", "A.TRK", "--format", "xls"},
      {"export", "A.TRK", "--format"},
      {"export", "A.TRK", "--decimal-comma=S"},
      {"export", "A.TRK", "--format", "json", "--decimal-comma"},
      {"list", "A.TRK", "--decimal-comma"},
      {"get", "A.TRK", "1", "--format", "csv"},
      {"--decimal-comma"},
  };
  for (const Args& args : cases) {
    std::string line;
    for (const std::string& a : args) line += a + " ";
    EXPECT_THROW(ParseCommandLine(args), UsageError) << line;
  }
}

TEST(CommandLine, HelpTellsTheCommandsAndTheEnvironment) {
  const std::string help(HelpText());
  for (const char* word :
       {"list LAYOUT", "get LAYOUT REC", "set LAYOUT REC FIELD=VALUE", "add LAYOUT",
        "clear LAYOUT REC", "rebuild LAYOUT", "export LAYOUT", "--format", "--decimal-comma",
        "RFC 4180", "DD/MM/YYYY", "--drive", "--company", "--year", "--workstation",
        "SUITE_DRIVE_X", "SUITE_BLOCK", "Exit status"})
    EXPECT_NE(help.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace suite::arcfix
