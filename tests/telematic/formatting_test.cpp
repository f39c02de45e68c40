#include "telematic/formatting.h"

#include <gtest/gtest.h>

#include <string_view>

#include "telematic/data_checks.h"

namespace suite::telematic {
namespace {

TEST(FormatValue, EveryCode) {
  struct Case {
    std::string_view text, code, expected;
  };
  const Case cases[] = {
      {"987", "NN", "        987"},
      {"-500", "NN", "       -500"},
      {"0", "NN", "          0"},
      {"", "nn", "          0"},
      {"123456789012", "NN", "23456789012"},  // the last 11 kept
      {"", "D", "00000000"},
      {"        ", "D", "00000000"},
      {"15/01/03", "D", "15012003"},
      {"15/01/98", "D", "15011998"},
      {"15/01/20", "D", "15011920"},
      {"15/01/19", "d", "15012019"},
      {"123", "N11", "00000000123"},
      {"98", "N4", "0098"},
      {"2003", "N4", "2003"},
      {"123456", "N5", "23456"},
      {"", "N2", "00"},
      {"7", "n9", "000000007"},
      {"x", "X", "1"},
      {"X", "x", "1"},
      {" ", "X", "0"},
      {"Y", "X", "0"},
      {"", "X", "0"},
      {"rssmra85t10a562s", "A", "RSSMRA85T10A562S"},
      {"gi\x85", "a", "GI\x85"},  // only a-z change
      {"as is", "?", "as is"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatValue(c.text, c.code), c.expected) << c.text << " " << c.code;
}

TEST(ProposeName, SplitsAtDiOrAtTheFirstBlank) {
  struct Case {
    std::string_view name, continuation, surname, first_name;
  };
  const Case cases[] = {
      {"BAR SPORT DI ALFA BETA", "", "ALFA", "BETA"},
      {"FERRAMENTA DI ALFA", "BETA GAMMA", "ALFA", "BETA"},
      {"STUDIO", "DI DELTA SIGMA", "DELTA", "SIGMA"},
      {"ALFA BETA", "", "ALFA", "BETA"},
      {"ALFA", "BETA GAMMA", "ALFA", ""},
      {"FERRAMENTA DI ALFA", "BETA", "ALFA", "BETA"},   // a continuation without a blank
      {"NEGOZIO DI", "ROSSI MARIO", "ROSSI", "MARIO"},  // nothing after " DI "
      {"Bar di Rossi Mario  ", "", "Rossi", "Mario"},   // found in upper case, kept as written
      {"DIANA ROSSI", "", "DIANA", "ROSSI"},            // "DI" inside a word is no " DI "
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    const PersonName p = ProposeName(c.name, c.continuation);
    EXPECT_EQ(p.surname, c.surname) << c.name << " / " << c.continuation;
    EXPECT_EQ(p.first_name, c.first_name) << c.name << " / " << c.continuation;
  }
}

TEST(FilingProblems, NamesWhatTheAuthorityWouldRefuse) {
  FilingData sound;
  sound.taxpayer_code = "01234560017";
  sound.vat_number = "01234560017";
  sound.declarant_code = "RSSMRA85T10A562S";
  sound.intermediary_code = "RSSMRA85T10A562S       ";
  sound.commitment_marked = true;
  sound.commitment_date = "15/02/04";
  EXPECT_TRUE(FilingProblems(sound).empty());

  struct Case {
    const char* name;
    void (*change)(FilingData&);
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"taxpayer",
       [](FilingData& d) { d.taxpayer_code = "01234567890"; },
       {"Codice fiscale contribuente errato: 01234567890"}},
      {"no taxpayer",
       [](FilingData& d) { d.taxpayer_code = " "; },
       {"Codice fiscale contribuente mancante"}},
      {"vat number",
       [](FilingData& d) { d.vat_number = "RSSMRA85T10A562S"; },
       {"Partita IVA errata: RSSMRA85T10A562S"}},
      {"declarant",
       [](FilingData& d) { d.declarant_code = "RSSMRA85T10A562T"; },
       {"Codice fiscale dichiarante errato: RSSMRA85T10A562T"}},
      {"no declarant is fine", [](FilingData& d) { d.declarant_code = ""; }, {}},
      {"varied declarant", [](FilingData& d) { d.declarant_code = "RSSMRAURTMLARSNL"; }, {}},
      {"varied declarant, old check letter",
       [](FilingData& d) { d.declarant_code = "RSSMRAURTMLARSNS"; },
       {"Codice fiscale dichiarante errato: RSSMRAURTMLARSNS"}},
      {"taxpayer's office",
       [](FilingData& d) { d.taxpayer_code = "01234567897"; },
       {"Codice fiscale contribuente: codice ufficio 789 non valido"}},
      {"vat number's office",
       [](FilingData& d) { d.vat_number = "12345671015"; },
       {"Partita IVA: codice ufficio 101 non valido"}},
      {"intermediary's office",
       [](FilingData& d) { d.intermediary_code = "12345670009"; },
       {"C.F. fornitore/intermediario: codice ufficio 000 non valido"}},
      {"intermediary",
       [](FilingData& d) { d.intermediary_code = "12345"; },
       {"C.F. fornitore/intermediario errato: 12345"}},
      {"date",
       [](FilingData& d) { d.commitment_date = "31/02/04"; },
       {"Data impegno errata: 31/02/04"}},
      {"no date with a mark",
       [](FilingData& d) { d.commitment_date = "        "; },
       {"Data impegno mancante"}},
      {"no intermediary: no date wanted",
       [](FilingData& d) {
         d.with_intermediary = false;
         d.commitment_date = "99/99/99";
       },
       {}},
  };
  for (const Case& c : cases) {
    FilingData d = sound;
    c.change(d);
    EXPECT_EQ(FilingProblems(d), c.expected) << c.name;
    for (const std::string& line : c.expected) EXPECT_LE(line.size(), 60u) << line;
  }
}

}  // namespace
}  // namespace suite::telematic
