#include "telematic/file_check.h"

#include <gtest/gtest.h>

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
std::string B() { return Record('B', 2, "01234560017"); }
std::string Z(std::string_view count) { return Record('Z', 16, count); }

TEST(CheckTelematicFile, SoundFilesHaveNoProblem) {
  EXPECT_TRUE(CheckTelematicFile(A() + B() + Z("000000001")).empty());
  EXPECT_TRUE(CheckTelematicFile(A() + B() + B() + B() + Z("000000003")).empty());
}

TEST(CheckTelematicFile, OneLinePerProblemWithItsRecord) {
  std::string short_b = B();
  short_b.erase(1000, 1);
  std::string no_control = B();
  no_control[1897] = ' ';
  std::string no_crlf = Z("000000001");
  no_crlf.resize(1898);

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
      {"no trailer", A() + B() + B(), {"record 3: record di tipo \"B\" invece di \"Z\""}},
      {"no B", A() + Z("000000000"), {"record 0: nessun record di tipo \"B\""}},
      {"order",
       B() + A() + Z("000000001"),
       {"record 1: record di tipo \"B\" invece di \"A\"",
        "record 2: record di tipo \"A\" invece di \"B\""}},
      {"count",
       A() + B() + B() + Z("000000001"),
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
  };
  for (const Case& c : cases) EXPECT_EQ(CheckTelematicFile(c.file), c.expected) << c.name;
}

}  // namespace
}  // namespace suite::telematic
