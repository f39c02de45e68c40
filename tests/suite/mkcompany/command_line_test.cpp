#include "suite/mkcompany/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace suite::company {
namespace {

CommandLine Parse(std::vector<std::string_view> args) {
  return ParseCommandLine(args, "/shipped/layouts");
}

TEST(CommandLine, OptionsAndDefaults) {
  const CommandLine d = Parse({"--drive", "/tmp/f"});
  EXPECT_EQ(d.drive_dir, "/tmp/f");
  EXPECT_EQ(d.options.drive, 'F');
  EXPECT_EQ(d.options.company_code, "01");
  EXPECT_EQ(d.options.year, 2003);
  EXPECT_EQ(d.options.entries, 2000);
  EXPECT_EQ(d.options.seed, 1u);
  EXPECT_EQ(d.options.layouts, "/shipped/layouts");
  EXPECT_TRUE(d.menu_config.empty());

  const CommandLine c = Parse(
      {"--drive",     "/d",   "--letter",    "g",       "--company",     "ab1",
       "--year",      "1999", "--entries",   "1000000", "--seed",        "18446744073709551615",
       "--regime",    "3",    "--prorata",   "-40",     "--customers",   "12",
       "--suppliers", "7",    "--templates", "/t",      "--menu-config", "/m.conf"});
  EXPECT_EQ(c.options.drive, 'G');
  EXPECT_EQ(c.options.company_code, "AB1");
  EXPECT_EQ(c.options.year, 1999);
  EXPECT_EQ(c.options.entries, 1000000);
  EXPECT_EQ(c.options.seed, 18446744073709551615u);
  EXPECT_EQ(c.options.regime_code, 3);
  EXPECT_EQ(c.options.pro_rata_setting, -40);
  EXPECT_EQ(c.options.customers, 12);
  EXPECT_EQ(c.options.suppliers, 7);
  EXPECT_EQ(c.options.layouts, "/t");
  EXPECT_EQ(c.menu_config, "/m.conf");
  EXPECT_TRUE(Parse({"--help"}).help);
}

TEST(CommandLine, Refused) {
  const std::vector<std::vector<std::string_view>> cases = {
      {},                                       // no drive
      {"--drive"},                              // no value
      {"--drive", "/d", "--color", "red"},      // unknown option
      {"--drive", "/d", "--company", "12345"},  // too long for the file names
      {"--drive", "/d", "--company", "0-1"},
      {"--drive", "/d", "--year", "2019"},  // the next year would read as 1920
      {"--drive", "/d", "--year", "1920"},
      {"--drive", "/d", "--entries", "-1"},
      {"--drive", "/d", "--entries", "12x"},
      {"--drive", "/d", "--entries", "10000001"},
      {"--drive", "/d", "--seed", "-3"},
      {"--drive", "/d", "--prorata", "40000"},
      {"--drive", "/d", "--letter", "FF"},
      {"--drive", "/d", "--letter", "3"},
  };
  for (const auto& args : cases) {
    std::string shown;
    for (std::string_view a : args) shown += std::string(a) + " ";
    EXPECT_THROW(Parse(args), UsageError) << shown;
  }
}

}  // namespace
}  // namespace suite::company
