#include "runtime/handover/block_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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
  // three, and the last 10.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10 + 43 + 2 + 31 + 9 + 10);
  const char* const order[] = {
      "DataDrive=",         "WorkstationNo=0",       "CurrentPrinter=0",
      "PrinterWidth(0)=0",  "PrinterWidth(8)=0",     "PrinterPageLength(0)=0",
      "Colour(15)=0",       "HeaderTexts(8)=",       "LastErrorText=",
      "ScreenRows=0",       "CompanyData(0)=",       "CompanyData(30)=",
      "CurrencyRate(1)=0",  "CurrencyRounding(1)=",  "CurrencyDecimals(1)=0",
      "CurrencyRate(2)=0",  "CurrencyDecimals(3)=0", "HelpContext=0",
      "AmountSeparator2=0", "PrintCtlRuleStart=",    "ExitSummary=",
  };
  size_t at = 0;
  for (const char* line : order) {
    const size_t found = ("\n" + text).find(std::string("\n") + line + "\n");
    ASSERT_NE(found, std::string::npos) << line;
    EXPECT_GE(found, at) << line << " out of order";
    at = found;
  }
  EXPECT_TRUE(text.ends_with("PrintCtlRuleStart=\nExitSummary=\n"));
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
  const std::string escape =
      " non valida (la barra rovescia si scrive \\\\, un byte di controllo \\xNN)";
  const std::string whole = " non è un numero intero da -32768 a 32767";
  const Case cases[] = {
      {"DataDrive=F\nFoo=1\n", 2, "nome sconosciuto \"Foo\""},
      {"datadrive=F\n", 1, "nome sconosciuto \"datadrive\""},
      {"DataDrive=F\nCompanyCode\n", 2, "manca \"=\" (le righe sono Nome=valore)"},
      {"PendingInput=a\\qb\n", 1, "sequenza \"\\qb\"" + escape},
      {"PendingInput=a\\x4\n", 1, "sequenza \"\\x4\"" + escape},
      {"PendingInput=a\\xG0\n", 1, "sequenza \"\\xG0\"" + escape},
      {"PendingInput=a\\\n", 1, "sequenza \"\\\"" + escape},
      {"PendingInput=a\tb\n", 1, "byte di controllo 0x09 nel valore (si scrive \\x09)"},
      {"DataDrive=F\r\nCompanyCode=01\r\n", 1,
       "byte di controllo 0x0D nel valore (si scrive \\x0D)"},
      {"PendingInput=\xC3(\n", 1, "il valore non è UTF-8 valido"},
      {"PendingInput=5€\n", 1, "il carattere U+20AC non ha un byte nella code page 437"},
      {"Colour(16)=1\n", 1, "indice 16 fuori da 0..15 per Colour"},
      {"CompanyData(31)=x\n", 1, "indice 31 fuori da 0..30 per CompanyData"},
      {"CurrencyRate(0)=1\n", 1, "indice 0 fuori da 1..3 per CurrencyRate"},
      {"CurrencyDecimals(4)=1\n", 1, "indice 4 fuori da 1..3 per CurrencyDecimals"},
      {"Colour=1\n", 1, "Colour vuole un indice (Colour(0..15))"},
      {"DataDrive(1)=F\n", 1, "DataDrive non ha indice"},
      {"Colour(x)=1\n", 1, "indice non valido in \"Colour(x)\""},
      {"Colour(-1)=1\n", 1, "indice non valido in \"Colour(-1)\""},
      {"Colour()=1\n", 1, "indice non valido in \"Colour()\""},
      {"Colour(1=1\n", 1, "indice non valido in \"Colour(1\""},
      {"ScreenRows=abc\n", 1, "\"abc\"" + whole},
      {"ScreenRows=\n", 1, "\"\"" + whole},
      {"ScreenRows=32768\n", 1, "\"32768\"" + whole},
      {"ScreenRows=-32769\n", 1, "\"-32769\"" + whole},
      {"ScreenRows=1.5\n", 1, "\"1.5\"" + whole},
      {"ScreenRows= 25\n", 1, "\" 25\"" + whole},
      {"CurrencyRate(1)=x\n", 1, "\"x\" non è un numero"},
      {"CurrencyRate(1)=\n", 1, "\"\" non è un numero"},
      {"CurrencyRate(1)=1,5\n", 1, "\"1,5\" non è un numero"},
      {"CurrencyRate(1)=1e99\n", 1, "\"1e99\" non è un numero"},
      {"DataDrive=F\nCompanyCode=1\nDataDrive=G\n", 3, "DataDrive dato due volte"},
  };
  for (const Case& c : cases) {
    try {
      ParseBlock(c.text);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const BlockFileError& e) {
      EXPECT_EQ(e.line(), c.line) << c.text;
      // The reason alone: the caller says where the text came from.
      EXPECT_EQ(std::string(e.what()), c.says) << c.text;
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

TEST(BlockFile, ReadErrorsNameTheFileAndSayWhyInItalian) {
  ScratchDir dir;
  WriteFile(dir / "BAD", "DataDrive=F\nPrinterWidth(9)=1\n");
  WriteFile(dir / "plain", "x");
  std::filesystem::create_directory(dir / "folder");
  std::filesystem::create_symlink(dir / "loop", dir / "loop");
  struct Case {
    std::filesystem::path path;
    int line;
    std::string message;
  };
  const std::string file = "il file del blocco condiviso ";
  const Case cases[] = {
      {dir / "BLOCK", 0, "manca il file del blocco condiviso " + (dir / "BLOCK").string()},
      {dir / "none" / "BLOCK", 0,
       "manca il file del blocco condiviso " + (dir / "none" / "BLOCK").string()},
      {dir / "folder", 0,
       file + (dir / "folder").string() + " non si legge: è una cartella, non un file"},
      {dir / "plain" / "BLOCK", 0,
       file + (dir / "plain" / "BLOCK").string() +
           " non si legge: una parte del percorso non è una cartella"},
      {dir / "loop", 0,
       file + (dir / "loop").string() +
           " non si legge: troppi collegamenti simbolici nel percorso"},
      {dir / "BAD", 2,
       file + (dir / "BAD").string() + ", riga 2: indice 9 fuori da 0..8 per PrinterWidth"},
  };
  for (const Case& c : cases) {
    try {
      ReadBlockFile(c.path);
      ADD_FAILURE() << "no error for " << c.path;
    } catch (const BlockFileError& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.path;
      EXPECT_EQ(e.line(), c.line) << c.path;
    }
  }
}

// The message ReadBlockFile gives for `path`, read as an unprivileged
// user when the test runs as root (root reads whatever a mode says).
std::string MessageAsUser(const std::filesystem::path& path) {
  auto message = [&]() -> std::string {
    try {
      ReadBlockFile(path);
      return "no error";
    } catch (const BlockFileError& e) {
      return e.what();
    }
  };
  if (::geteuid() != 0) return message();
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    constexpr uid_t kNobody = 65534;
    const std::string text =
        ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 ? message() : "no setuid";
    const ssize_t written = ::write(fds[1], text.data(), text.size());
    ::_exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
  }
  ::close(fds[1]);
  std::string text;
  char buf[512];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
    text.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return text;
}

TEST(BlockFile, UnreadableFileIsPermissionDenied) {
  ScratchDir dir;
  const auto path = dir / "BLOCK";
  WriteFile(path, "DataDrive=F\n");
  std::filesystem::permissions(path, std::filesystem::perms::none);
  EXPECT_EQ(MessageAsUser(path),
            "il file del blocco condiviso " + path.string() + " non si legge: permesso negato");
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
      EXPECT_EQ(std::string(e.what()), "il file del blocco condiviso " + path.string() +
                                           " supera 1 MiB, la dimensione massima");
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
