#include "runtime/handover/block_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "runtime/error.h"
#include "runtime/handover/block_fixture.h"

namespace suite::handover {
namespace {

using testkit::ReadFile;
using testkit::ScratchDir;
using testkit::WriteFile;

bool HasLine(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

TEST(BlockFile, EveryMemberRoundTripsAndRewritesByteForByte) {
  const SharedBlock block = FilledBlock();
  const std::string text = FormatBlock(block);
  const SharedBlock back = ParseBlock(text);
  EXPECT_EQ(back, block);
  EXPECT_EQ(FormatBlock(back), text);
}

TEST(BlockFile, WritesEveryMemberInTableOrder) {
  const std::string text = FormatBlock(SharedBlock{});
  // Members equal to empty or zero are written too: 10 plain members, the
  // arrays 9 + 9 + 16 + 9, 2 more, CompanyData 31, three currency groups of
  // three, and the last 9.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10 + 43 + 2 + 31 + 9 + 9);
  const char* const order[] = {
      "DataDrive=",         "WorkstationNo=0",       "CurrentPrinter=0",
      "PrinterWidth(0)=0",  "PrinterWidth(8)=0",     "PrinterPageLength(0)=0",
      "Colour(15)=0",       "HeaderTexts(8)=",       "LastErrorText=",
      "ScreenRows=0",       "CompanyData(0)=",       "CompanyData(30)=",
      "CurrencyRate(1)=0",  "CurrencyRounding(1)=",  "CurrencyDecimals(1)=0",
      "CurrencyRate(2)=0",  "CurrencyDecimals(3)=0", "HelpContext=0",
      "AmountSeparator2=0", "PrintCtlRuleStart=",
  };
  size_t at = 0;
  for (const char* line : order) {
    const size_t found = ("\n" + text).find(std::string("\n") + line + "\n");
    ASSERT_NE(found, std::string::npos) << line;
    EXPECT_GE(found, at) << line << " out of order";
    at = found;
  }
  EXPECT_TRUE(text.ends_with("PrintCtlRuleStart=\n"));
}

TEST(BlockFile, TextValuesAreEscapedUtf8) {
  struct Case {
    std::string cp437;
    std::string in_file;
  };
  const Case cases[] = {
      {"", ""},
      {"gi\x85", "già"},
      {"C:\\DATI\\", "C:\\\\DATI\\\\"},
      {std::string("\x00\x01\x1F", 3), "\\x00\\x01\\x1F"},
      {"\r\n", "\\x0D\\x0A"},
      {"\x7F\xFF\xEE", "⌂\u00A0ε"},
      {"a=b", "a=b"},  // only the first "=" ends the name
      {" x ", " x "},
  };
  for (const Case& c : cases) {
    SharedBlock block{};
    block.company_data[4] = c.cp437;
    const std::string text = FormatBlock(block);
    EXPECT_TRUE(HasLine(text, "CompanyData(4)=" + c.in_file)) << c.in_file;
    EXPECT_EQ(ParseBlock("CompanyData(4)=" + c.in_file).company_data[4], c.cp437) << c.in_file;
  }
}

TEST(BlockFile, ReaderTakesLowerCaseHexAndControlGlyphs) {
  EXPECT_EQ(ParseBlock("PendingInput=\\x0d\\x1b").pending_input, "\r\x1B");
  EXPECT_EQ(ParseBlock("PendingInput=☺").pending_input, "\x01");
}

TEST(BlockFile, NumbersAreWrittenAsPlainDecimals) {
  struct Case {
    std::int16_t value;
    const char* text;
  };
  for (const Case& c :
       {Case{0, "0"}, Case{-1, "-1"}, Case{32767, "32767"}, Case{-32768, "-32768"}}) {
    SharedBlock block{};
    block.help_step = c.value;
    EXPECT_TRUE(HasLine(FormatBlock(block), std::string("HelpStep=") + c.text)) << c.text;
    EXPECT_EQ(ParseBlock(std::string("HelpStep=") + c.text).help_step, c.value) << c.text;
  }
  EXPECT_EQ(ParseBlock("HelpStep=007").help_step, 7);
}

TEST(BlockFile, RateIsWrittenInItsShortestExactForm) {
  struct Case {
    float value;
    const char* text;
  };
  for (const Case& c : {Case{1936.27f, "1936.27"}, Case{0.1f, "0.1"}, Case{1e-05f, "1e-05"},
                        Case{-2.5f, "-2.5"}, Case{1.0f, "1"}}) {
    SharedBlock block{};
    block.Currency(2).rate = c.value;
    EXPECT_TRUE(HasLine(FormatBlock(block), std::string("CurrencyRate(2)=") + c.text)) << c.text;
  }
}

TEST(BlockFile, AnyFiniteRateReadsBackToTheSameBits) {
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::vector<float> values = {0.0f,
                               -0.0f,
                               std::numeric_limits<float>::min(),
                               std::numeric_limits<float>::denorm_min(),
                               -std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::epsilon()};
  while (values.size() < 1000) {
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (std::isfinite(value)) values.push_back(value);
  }
  for (float value : values) {
    SharedBlock block{};
    block.Currency(3).rate = value;
    const SharedBlock back = ParseBlock(FormatBlock(block));
    ASSERT_EQ(std::bit_cast<std::uint32_t>(back.Currency(3).rate),
              std::bit_cast<std::uint32_t>(value))
        << value;
  }
}

TEST(BlockFile, MissingMembersAreEmptyAndOrderIsFree) {
  EXPECT_EQ(ParseBlock(""), SharedBlock{});
  SharedBlock expected{};
  expected.data_drive = "F";
  expected.colour[15] = 7;
  // No final line end, members in any order, empty lines passed over.
  EXPECT_EQ(ParseBlock("Colour(15)=7\nDataDrive=F"), expected);
  EXPECT_EQ(ParseBlock("\nColour(15)=7\n\nDataDrive=F\n\n"), expected);

  // A file written in another order reads the same and is rewritten in ours.
  const std::string text = FormatBlock(FilledBlock());
  std::vector<std::string> lines;
  for (size_t pos = 0; pos < text.size();) {
    const size_t end = text.find('\n', pos);
    lines.push_back(text.substr(pos, end - pos + 1));
    pos = end + 1;
  }
  std::string reversed;
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) reversed += *it;
  EXPECT_EQ(FormatBlock(ParseBlock(reversed)), text);
}

TEST(BlockFile, BadLinesAreErrorsNamingTheLine) {
  struct Case {
    std::string text;
    int line;
    std::string says;
  };
  const Case cases[] = {
      {"DataDrive=F\nFoo=1\n", 2, "unknown name \"Foo\""},
      {"datadrive=F\n", 1, "unknown name \"datadrive\""},
      {"DataDrive=F\nCompanyCode\n", 2, "no \"=\""},
      {"PendingInput=a\\qb\n", 1, "bad escape \"\\qb\""},
      {"PendingInput=a\\x4\n", 1, "bad escape"},
      {"PendingInput=a\\xG0\n", 1, "bad escape"},
      {"PendingInput=a\\\n", 1, "bad escape"},
      {"PendingInput=a\tb\n", 1, "control byte 0x09"},
      {"DataDrive=F\r\nCompanyCode=01\r\n", 1, "control byte 0x0D"},
      {"PendingInput=\xC3(\n", 1, "not valid UTF-8"},
      {"PendingInput=5€\n", 1, "U+20AC has no code page 437 byte"},
      {"Colour(16)=1\n", 1, "index 16 out of range 0..15 for Colour"},
      {"CompanyData(31)=x\n", 1, "out of range 0..30"},
      {"CurrencyRate(0)=1\n", 1, "out of range 1..3"},
      {"CurrencyDecimals(4)=1\n", 1, "out of range 1..3"},
      {"Colour=1\n", 1, "Colour needs an index"},
      {"DataDrive(1)=F\n", 1, "DataDrive takes no index"},
      {"Colour(x)=1\n", 1, "bad index"},
      {"Colour(-1)=1\n", 1, "bad index"},
      {"Colour()=1\n", 1, "bad index"},
      {"Colour(1=1\n", 1, "bad index"},
      {"ScreenRows=abc\n", 1, "\"abc\" is not a whole number"},
      {"ScreenRows=\n", 1, "not a whole number"},
      {"ScreenRows=32768\n", 1, "not a whole number in -32768..32767"},
      {"ScreenRows=-32769\n", 1, "not a whole number"},
      {"ScreenRows=1.5\n", 1, "not a whole number"},
      {"ScreenRows= 25\n", 1, "not a whole number"},
      {"CurrencyRate(1)=x\n", 1, "\"x\" is not a number"},
      {"CurrencyRate(1)=\n", 1, "not a number"},
      {"CurrencyRate(1)=1,5\n", 1, "not a number"},
      {"CurrencyRate(1)=1e99\n", 1, "not a number"},
      {"DataDrive=F\nCompanyCode=1\nDataDrive=G\n", 3, "DataDrive given twice"},
  };
  for (const Case& c : cases) {
    try {
      ParseBlock(c.text);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const BlockFileError& e) {
      EXPECT_EQ(e.line(), c.line) << c.text;
      const std::string what = e.what();
      EXPECT_TRUE(what.starts_with("line " + std::to_string(c.line) + ": ")) << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
    }
  }
}

TEST(BlockFile, FileRoundTripIsByteForByte) {
  ScratchDir dir;
  const auto path = dir / "BLOCK";
  WriteBlockFile(path, FilledBlock());
  const std::string first = ReadFile(path);
  EXPECT_EQ(first, FormatBlock(FilledBlock()));
  WriteBlockFile(path, ReadBlockFile(path));
  EXPECT_EQ(ReadFile(path), first);
  // Nothing but the block is left in the directory.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(BlockFile, ReadErrorsNameTheFile) {
  ScratchDir dir;
  const auto path = dir / "BLOCK";
  EXPECT_THROW(ReadBlockFile(path), BlockFileError);
  WriteFile(path, "DataDrive=F\nPrinterWidth(9)=1\n");
  try {
    ReadBlockFile(path);
    ADD_FAILURE() << "no error";
  } catch (const BlockFileError& e) {
    EXPECT_EQ(e.line(), 2);
    EXPECT_TRUE(std::string(e.what()).starts_with("block file " + path.string() + " line 2: "))
        << e.what();
  }
}

TEST(BlockFile, FilesOverTheLimitAndEndlessOnesAreRefused) {
  ScratchDir dir;
  const std::string block = FormatBlock(FilledBlock());
  // Up to the limit a block reads, here padded with empty lines.
  const auto at_limit = dir / "AT";
  WriteFile(at_limit, block + std::string(kMaxBlockFileBytes - block.size(), '\n'));
  EXPECT_EQ(FormatBlock(ReadBlockFile(at_limit)), block);

  const auto over = dir / "OVER";
  WriteFile(over, block + std::string(kMaxBlockFileBytes + 1 - block.size(), '\n'));
  for (const std::filesystem::path& path : {over, std::filesystem::path("/dev/zero")}) {
    try {
      ReadBlockFile(path);
      ADD_FAILURE() << path << ": no error";
    } catch (const BlockFileError& e) {
      EXPECT_EQ(std::string(e.what()), "block file " + path.string() +
                                           ": larger than 1 MiB, the most a block file may be");
    }
  }
}

TEST(BlockFile, FailedWriteLeavesNothingBehind) {
  ScratchDir dir;
  struct Case {
    std::filesystem::path path;
    int number;
  };
  WriteFile(dir / "plain", "x");
  std::filesystem::create_directory(dir / "taken");
  const Case cases[] = {
      {dir / "missing" / "BLOCK", kFileNotFound},
      {dir / "plain" / "BLOCK", kPathNotFound},  // parent is not a directory
      {dir / "taken", kPathAccessError},         // a directory is in the way
  };
  for (const Case& c : cases) {
    try {
      WriteBlockFile(c.path, FilledBlock());
      ADD_FAILURE() << "no error for " << c.path;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), c.number) << c.path;
    }
  }
  // Only what was there before: no temporary file left over.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            2);
  EXPECT_EQ(ReadFile(dir / "plain"), "x");
  EXPECT_TRUE(std::filesystem::is_empty(dir / "taken"));
}

TEST(BlockFile, WriteReplacesAnOldBlockWhole) {
  ScratchDir dir;
  const auto path = dir / "BLOCK";
  WriteFile(path, std::string(20000, 'x'));  // longer than any block
  SharedBlock block{};
  block.data_drive = "G";
  WriteBlockFile(path, block);
  EXPECT_EQ(ReadFile(path), FormatBlock(block));
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace
}  // namespace suite::handover
