// What the editor says besides its beeps: the key line on row 25, the
// reason of a refusal in its place, and Ctrl+Q, which leaves without
// saving once "Abbandonare le modifiche (S/N) ?" is answered S.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/host_files.h"
#include "runtime/basic/cp437.h"
#include "tables/screen.h"
#include "tables/setupco_fixture.h"

namespace suite::tables {
namespace {

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

const std::vector<std::string> kSettings = {"1936.27", "1", "0", "1 ", ".01", "2"};

class EditorMessagesTest : public SetupCoTest {
 protected:
  void SetUp() override {
    company.vat_codes = {company::VatCode("20", 20, 0, "ORDINARIA", ' ', '1'),
                         company::VatCode("10", 10, 0, "RIDOTTA", ' ', '1'),
                         company::VatCode("4 ", 4, 0, "SUPER RIDOTTA", ' ', '1')};
    company.currencies = {{"EU", 1, "EURO", '.', ',', '2', '1'}};
    Write();
    SetFile("VAL_BASE.INI", Lines(kSettings));
    SetFile("LISTMAGA.INI", Lines({"EU", "2", "BASE"}));
  }

  // The table's files as they stand, to compare.
  std::string Files(std::string_view table) const {
    if (table == "8") return FileBytes("VAL_BASE.INI");
    return FileBytes("TABIVA.SYS") + FileBytes("TABIVA.IDX");
  }
};

// S leaves with the files as they were; N or Esc goes back to the same
// field (another key asks again), and Esc after it saves what was typed.
TEST_F(EditorMessagesTest, CtrlQLeavesWithoutSavingOnlyWhenAnsweredS) {
  struct Case {
    const char* table;
    const char* keys;
    bool saved;
    const char* first;  // the file's first bytes after a save
  };
  const Case cases[] = {
      {"2", "ZZ<Enter>5<Enter><Ctrl+Q><Snap ASK>S", false, ""},
      {"2", "ZZ<Enter><Ctrl+Q><Snap ASK>s", false, ""},
      {"2", "ZZ<Enter><Ctrl+Q><Snap ASK>N<Esc>", true, "ZZ"},
      {"2", "ZZ<Enter><Ctrl+Q><Snap ASK>x<Esc><Esc>", true, "ZZ"},
      {"8", "9<Enter><Ctrl+Q><Snap ASK>S", false, ""},
      {"8", "9<Enter><Ctrl+Q><Snap ASK>n<Esc>", true, "9936.27\r\n"},
  };
  for (const Case& c : cases) {
    SetUp();
    const std::string before = Files(c.table);
    const ProgramOutcome o = RunTable(c.table, c.keys);
    EXPECT_EQ(o.output, "CHAIN RIRORUZ\n") << c.keys;
    EXPECT_EQ(o.keys_left, 0u) << c.keys;
    EXPECT_NE(SnapText("ASK").find("Abbandonare le modifiche (S/N) ?"), std::string::npos)
        << c.keys;
    if (c.saved) {
      EXPECT_NE(Files(c.table), before) << c.keys;
      EXPECT_EQ(Files(c.table).substr(0, std::string_view(c.first).size()), c.first) << c.keys;
    } else {
      EXPECT_EQ(Files(c.table), before) << c.keys;
    }
  }
}

// Row 25: the key line, or the reason of the key just refused in its
// place, until the next key (Tab, refused without a reason of its own,
// brings the line back).
TEST_F(EditorMessagesTest, ARefusalSaysWhyWhereTheKeyLineStands) {
  const std::string key_line = kEditorKeys.Line();
  EXPECT_EQ(key_line, "Ctrl+S Stampa  Esc Salva ed esce  Ctrl+Q Esce senza salvare  F1 Aiuto");
  struct Case {
    const char* table;
    const char* keys;
    std::string_view reason;  // empty: a refusal the beep says enough of
  };
  const Case cases[] = {
      {"2", "<Ctrl+Right><Ctrl+N>", kCodeColumnOnlyText},
      {"2", "<Ctrl+Right><Ctrl+Y>", kCodeColumnOnlyText},
      {"2", "<PgDn>", kPageNotFilledText},
      {"2", "<Down><Down><Down><Down>", kCodeFirstText},
      {"2", "<Down><Down><Ctrl+Right><Down>", kNoCodeBelowText},
      {"2", "<Down><Down><Down><Ctrl+Right>", kCodeFirstText},
      {"2", "10<Enter>", kRepeatedCodeText},
      {"2", "<Del><Del><Enter>", kEmptyCodeText},
      {"2", "<Up>", ""},
      {"3", "5<Enter>", kNumericDiscountCodeText},
      {"8", "<Down><Down>", kLastRowText},
      {"8", "<PgDn>", kLastPageText},
      {"8", "<Down>1936.27<Enter>", kEqualRatesText},
      {"9", "QQ<Enter>", kUnknownCurrencyText},
      {"9", "<Ctrl+Right>7<Enter>", kListDecimalsText},
  };
  for (const Case& c : cases) {
    SetUp();
    const ProgramOutcome o =
        RunTable(c.table, std::string("<Snap OPEN>") + c.keys + "<Snap SAID><Tab><Snap BACK><Esc>");
    EXPECT_EQ(o.output, "CHAIN RIRORUZ\n") << c.table << " " << c.keys;
    EXPECT_EQ(LineOf(SnapText("OPEN"), 25), key_line) << c.table << " " << c.keys;
    EXPECT_EQ(LineOf(SnapText("SAID"), 25),
              c.reason.empty() ? key_line : basic::Cp437ToUtf8(c.reason))
        << c.table << " " << c.keys;
    EXPECT_EQ(LineOf(SnapText("BACK"), 25), key_line) << c.table << " " << c.keys;
  }
}

}  // namespace
}  // namespace suite::tables
