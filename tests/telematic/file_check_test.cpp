#include "telematic/file_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace suite::telematic {
namespace {

// A record of 1900 characters: `type` at 1, `code` at `at`, "A" at 1898,
// CR LF.
std::string Record(char type, std::size_t at = 0, std::string_view text = {}) {
  std::string r(kRecordLength, ' ');
  r[0] = type;
  if (at != 0) r.replace(at - 1, text.size(), text);
  r[1897] = 'A';
  r[1898] = '\r';
  r[1899] = '\n';
  return r;
}

std::string A() { return Record('A', 23, "RSSMRA85T10A562S"); }
// A record B for the taxpayer `code` and the tax year at 195-198.
std::string B(std::string_view year = "2003", std::string_view code = "01234560017") {
  std::string r = Record('B', 2, code);
  r.replace(194, year.size(), year);
  return r;
}
std::string Z(std::string_view count) { return Record('Z', 16, count); }

// The same check fed `chunk` bytes at a time: a record split across reads
// must not change what is found.
std::vector<std::string> CheckInChunks(std::string_view bytes, std::size_t chunk) {
  std::size_t at = 0;
  std::vector<std::string> out;
  CheckTelematicRecords(
      [&](char* buffer, std::size_t size) {
        const std::size_t n = std::min({size, chunk, bytes.size() - at});
        bytes.copy(buffer, n, at);
        at += n;
        return n;
      },
      [&](const std::string& line) { out.push_back(line); });
  return out;
}

TEST(CheckTelematicFile, SoundFilesHaveNoProblem) {
  EXPECT_TRUE(CheckTelematicFile(A() + B() + Z("000000001")).empty());
  EXPECT_TRUE(CheckTelematicFile(A() + B("2002") + B("2003") + B("2004") + Z("000000003")).empty());
  // Two taxpayers in the same year.
  EXPECT_TRUE(
      CheckTelematicFile(A() + B() + B("2003", "RSSMRA85T10A562S") + Z("000000002")).empty());
}

TEST(CheckTelematicFile, OneLinePerProblemWithItsRecord) {
  std::string short_b = B();
  short_b.erase(1000, 1);
  std::string no_control = B();
  no_control[1897] = ' ';
  std::string no_crlf = Z("000000001");
  no_crlf.resize(1898);
  std::string lower_case = B();
  lower_case.replace(90, 23, "Demo Commerciale S.r.l.");
  std::string not_ascii = B();
  not_ascii[99] = '\x85';  // "à" in code page 437
  not_ascii[119] = '\t';
  not_ascii[1896] = '\r';
  // Faults either side of the counting's 255-byte steps, each counted once.
  std::string across_steps = B();
  for (const std::size_t at : {254, 255, 509, 510, 1895}) across_steps[at] = 'x';
  across_steps[764] = '\x01';
  across_steps[765] = '\x7F';
  // 1900 bytes without a line end, and more after them.
  std::string run_on = B();
  run_on.replace(1898, 2, "XX");
  std::string last_without_end = Z("000000001");
  last_without_end.replace(1898, 2, "XX");

  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"empty", "", {"record 0: file vuoto"}},
      {"short record",
       A() + short_b + Z("000000001"),
       {"record 2: lunghezza 1899 invece di 1900",
        "record 2: manca il carattere di controllo \"A\" in posizione 1898"}},
      {"control character",
       A() + no_control + Z("000000001"),
       {"record 2: manca il carattere di controllo \"A\" in posizione 1898"}},
      {"last record without CR LF",
       A() + B() + no_crlf,
       {"record 3: non termina con CR LF", "record 3: lunghezza 1898 invece di 1900"}},
      {"no trailer", A() + B("2002") + B(), {"record 3: record di tipo \"B\" invece di \"Z\""}},
      {"no B", A() + Z("000000000"), {"record 0: nessun record di tipo \"B\""}},
      {"order",
       B() + A() + Z("000000001"),
       {"record 1: record di tipo \"B\" invece di \"A\"",
        "record 2: record di tipo \"A\" invece di \"B\""}},
      {"count",
       A() + B("2002") + B() + Z("000000001"),
       {"record 4: il record Z conta \"000000001\" record B, il file ne contiene 2"}},
      {"count not a number",
       A() + B() + Z("00000000X"),
       {"record 3: il record Z conta \"00000000X\" record B, il file ne contiene 1"}},
      {"supplier's code",
       Record('A', 23, "RSSMRA85T10A562T") + B() + Z("000000001"),
       {"record 1: codice fiscale del fornitore errato: RSSMRA85T10A562T"}},
      {"taxpayer's code",
       A() + B() + Record('B', 2, "01234567890") + Z("000000002"),
       {"record 3: codice fiscale del contribuente errato: 01234567890"}},
      {"varied codes",
       Record('A', 23, "RSSMRA85T10A56NH") + Record('B', 2, "RSSMRAURTMLARSNL") + Z("000000001"),
       {}},
      {"taxpayer's office",
       A() + Record('B', 2, "12345671015") + Z("000000001"),
       {"record 2: codice fiscale del contribuente: codice ufficio 101 non valido"}},
      {"taxpayer's code missing",
       A() + Record('B') + Z("000000001"),
       {"record 2: codice fiscale del contribuente mancante"}},
      {"two missing codes are no repeat",
       A() + Record('B') + Record('B') + Z("000000002"),
       {"record 2: codice fiscale del contribuente mancante",
        "record 3: codice fiscale del contribuente mancante"}},
      {"same taxpayer and year",
       A() + B("2003") + B("2004") + B("2003") + B("2003") + Z("000000004"),
       {"record 4: comunicazione ripetuta: codice fiscale 01234560017, anno \"2003\", come il "
        "record 2",
        "record 5: comunicazione ripetuta: codice fiscale 01234560017, anno \"2003\", come il "
        "record 2"}},
      {"lower-case letters",
       A() + lower_case + Z("000000001"),
       {"record 2: lettere minuscole: 15, la prima in posizione 92"}},
      {"characters outside printable ASCII",
       A() + not_ascii + Z("000000001"),
       {"record 2: caratteri fuori dall'ASCII stampabile: 3, il primo in posizione 100 (codice "
        "133)"}},
      {"faults across the counting's steps",
       A() + across_steps + Z("000000001"),
       {"record 2: lettere minuscole: 5, la prima in posizione 255",
        "record 2: caratteri fuori dall'ASCII stampabile: 2, il primo in posizione 765 (codice "
        "1)"}},
      {"a record without a line end stops the check",
       A() + run_on + B() + Z("000000001"),
       {"record 2: non termina con CR LF",
        "record 2: nessun fine riga nei primi 1900 caratteri: i record seguenti non si possono "
        "separare, controllo interrotto"}},
      {"the last record without a line end",
       A() + B() + last_without_end,
       {"record 3: non termina con CR LF"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckTelematicFile(c.file), c.expected) << c.name;
    for (std::size_t chunk : {1u, 7u, 1900u, 1901u})
      EXPECT_EQ(CheckInChunks(c.file, chunk), c.expected) << c.name << ", chunks of " << chunk;
  }
}

// Damage is what keeps the records from being counted; the rest is in
// what whole records hold. Together they are every line, in order.
TEST(CheckTelematicRecords, TellsDamageFromContent) {
  std::string lower_case = B();
  lower_case.replace(90, 23, "Demo Commerciale S.r.l.");
  std::string short_b = B();
  short_b.erase(1000, 1);
  const std::string repeat =
      "comunicazione ripetuta: codice fiscale 01234560017, anno \"2003\", come il record 2";
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> damage;
    std::vector<std::string> content;
  };
  const Case cases[] = {
      {"sound", A() + B() + Z("000000001"), {}, {}},
      {"empty", "", {"record 0: file vuoto"}, {}},
      {"no B", A() + Z("000000000"), {"record 0: nessun record di tipo \"B\""}, {}},
      {"mixed",
       A() + lower_case + B() + short_b + Z("000000009"),
       {"record 4: lunghezza 1899 invece di 1900",
        "record 4: manca il carattere di controllo \"A\" in posizione 1898",
        "record 5: il record Z conta \"000000009\" record B, il file ne contiene 3"},
       {"record 2: lettere minuscole: 15, la prima in posizione 92", "record 3: " + repeat,
        "record 4: " + repeat}},
      {"cut",
       A() + B().substr(0, 1898) + "XX" + Z("000000001"),
       {"record 2: non termina con CR LF",
        "record 2: nessun fine riga nei primi 1900 caratteri: i record seguenti non si possono "
        "separare, controllo interrotto"},
       {}},
  };
  for (const Case& c : cases) {
    std::size_t at = 0;
    std::vector<std::string> damage, content, all;
    const std::size_t count = CheckTelematicRecords(
        [&](char* buffer, std::size_t size) {
          const std::size_t n = std::min(size, c.file.size() - at);
          c.file.copy(buffer, n, at);
          at += n;
          return n;
        },
        [&](ProblemKind kind, const std::string& line) {
          (kind == ProblemKind::kDamage ? damage : content).push_back(line);
          all.push_back(line);
        });
    EXPECT_EQ(damage, c.damage) << c.name;
    EXPECT_EQ(content, c.content) << c.name;
    EXPECT_EQ(all, CheckTelematicFile(c.file)) << c.name;
    EXPECT_EQ(count, all.size()) << c.name;
  }
}

// An input that never ends and holds no line end: the check stops after
// its first record, having taken a bounded number of bytes.
TEST(CheckTelematicRecords, EndsOnAnEndlessInputWithoutLineEnds) {
  std::size_t given = 0;
  std::vector<std::string> lines;
  const std::size_t problems = CheckTelematicRecords(
      [&](char* buffer, std::size_t size) {
        std::fill_n(buffer, size, '\0');
        given += size;
        return size;
      },
      [&](const std::string& line) { lines.push_back(line); });
  const std::vector<std::string> expected = {
      "record 1: non termina con CR LF",
      "record 1: manca il carattere di controllo \"A\" in posizione 1898",
      "record 1: record di tipo (codice 0) invece di \"A\"",
      "record 1: caratteri fuori dall'ASCII stampabile: 1900, il primo in posizione 1 (codice 0)",
      "record 1: nessun fine riga nei primi 1900 caratteri: i record seguenti non si possono "
      "separare, controllo interrotto"};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(problems, expected.size());
  EXPECT_LE(given, 2 * 64 * 1024u);
}

}  // namespace
}  // namespace suite::telematic
