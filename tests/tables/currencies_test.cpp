// The currency table as the user edits it: the "Cambio £" column from the
// lira factor, key scripts through the whole program, TABMONEY.SYS checked
// byte for byte and its index key by key.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ledger/currency_record.h"
#include "runtime/basic/codec.h"
#include "runtime/basic/numbers.h"
#include "runtime/basic/text.h"
#include "runtime/dos/files.h"
#include "tables/setupco_fixture.h"

namespace suite::tables::testing {
namespace {

using ledger::CurrencyRecord;

std::string Bytes(const std::vector<CurrencyRecord>& rows) {
  std::string out;
  for (const CurrencyRecord& r : rows) {
    std::string b(CurrencyRecord::kLength, ' ');
    r.Encode(b);
    out += b;
  }
  return out;
}

const CurrencyRecord kDollar{"US", 4, "DOLLARO", ',', '.', '2', '2'};
const CurrencyRecord kEuro{"EU", 1, "EURO", '.', ',', '2', '1'};
const CurrencyRecord kYen{"YE", .5f, "YEN", '.', ',', '0', '4'};
const std::vector<CurrencyRecord> kTwo = {kDollar, kEuro};

class CurrenciesTest : public SetupCoTest {
 protected:
  void SetUp() override { lira_factor = 2.5f; }
  void Currencies(const std::vector<CurrencyRecord>& rows) {
    company.currencies = rows;
    Write();
  }
  std::string Table() const { return File("TABMONEY.SYS"); }
  std::vector<std::pair<std::string, int>> Index() {
    return IndexEntries("TABMONEY", "TABMONEY.SYS", CurrencyRecord::kLength);
  }
};

std::vector<std::pair<std::string, int>> Keys(const std::vector<CurrencyRecord>& rows) {
  std::vector<std::pair<std::string, int>> keys;
  for (std::size_t i = 0; i < rows.size(); ++i)
    keys.emplace_back(basic::FitText(rows[i].currency_code, 2), static_cast<int>(i) + 1);
  std::stable_sort(keys.begin(), keys.end());
  return keys;
}

// Screen row `row` as the currency table shows a currency.
std::string CurrencyLine(const std::string& code, const std::string& rate, const std::string& name,
                         const std::string& marks, const std::string& lira) {
  std::string line = Line({{2, "Codice"},
                           {16, code},
                           {21, rate},
                           {31, name},
                           {50, marks.substr(0, 1)},
                           {56, marks.substr(1, 1)},
                           {60, marks.substr(2, 1)},
                           {66, marks.substr(3, 1)},
                           {71, lira}});
  line.erase(line.find_last_not_of(' ') + 1);  // as the screen files have it
  return line;
}

TEST_F(CurrenciesTest, LiraValueShownAndComputedAgainWhenARateIsConfirmed) {
  Currencies(kTwo);
  const Outcome o = Run("6", "<Snap OPEN><Ctrl+Right>6<Enter><Snap RATE><Esc>");
  EXPECT_EQ(o.beeps, 0);
  const std::string open = Snap("OPEN");
  EXPECT_EQ(LineOf(open, 8),
            Line({{2, "Pag.    1"},
                  {13, "  Tipo  Cambio ε  Descriz. Moneta  Decim. (.) (,)  Lingua Cambio £"}}));
  EXPECT_EQ(LineOf(open, 10), CurrencyLine("US", "4", "DOLLARO", "2,.2", "10"));
  EXPECT_EQ(LineOf(open, 11), CurrencyLine("EU", "1", "EURO", "2.,1", "2.5"));
  EXPECT_EQ(LineOf(Snap("RATE"), 10), CurrencyLine("US", "6", "DOLLARO", "2,.2", "15"));
  CurrencyRecord dollar = kDollar;
  dollar.exchange_rate = 6;
  EXPECT_EQ(Table(), Bytes({dollar, kEuro}));  // the lira value is not stored
}

TEST_F(CurrenciesTest, LiraValueInSinglePrecisionCutToNineOnScreen) {
  lira_factor = 1936.27f;
  Currencies({{"XX", 12345, "GRANDE", ',', '.', '2', '2'}});
  Run("6", "<Snap OPEN><Esc>");
  // 12345 x 1936.27 in single precision, seven digits: 2.390325E+07.
  const std::string lira = basic::DropLeft(basic::SingleText(12345.0f * 1936.27f), 1);
  ASSERT_GT(lira.size(), 9u) << lira;
  EXPECT_EQ(LineOf(Snap("OPEN"), 10),
            CurrencyLine("XX", "12345", "GRANDE", "2,.2", lira.substr(0, 9)));
}

struct EditCase {
  const char* name;
  const char* keys;
  std::vector<CurrencyRecord> saved;
  int beeps;
};

class CurrenciesEdit : public CurrenciesTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(CurrenciesEdit, SavesWhatWasEditedAndIndexesIt) {
  const EditCase& c = GetParam();
  Currencies(kTwo);
  const Outcome o = Run("6", c.keys);
  EXPECT_EQ(o.ended.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(o.keys_left, 0u);
  EXPECT_EQ(o.beeps, c.beeps);
  EXPECT_EQ(Table(), Bytes(c.saved));
  EXPECT_EQ(Index(), Keys(c.saved));
}

const EditCase kEdits[] = {
    {"EscAtOnceSavesUnchanged", "<Esc>", kTwo, 0},
    {"NewCurrencyEveryField",
     "<Down><Down>ye<Enter>.5<Enter>yen<Enter>0<Enter>.<Enter>,<Enter>4<Enter>99<Enter><Esc>",
     {kDollar, kEuro, kYen},
     0},
    {"OneCharacterCodeGetsABlank",
     "<Down><Down>$<Enter>2<Enter><Esc>",
     {kDollar, kEuro, {"$ ", 2, "", ' ', ' ', ' ', ' '}},
     0},
    {"DuplicateCodeRefused", "<Down><Down>us<Enter><Esc>", kTwo, 1},
    {"NameCutAtSixteen",
     "<Ctrl+Right><Ctrl+Right>DOLLARO STATUNITENSE<Enter><Esc>",
     {{"US", 4, "DOLLARO STATUNIT", ',', '.', '2', '2'}, kEuro},
     4},
    {"DeletedRowLeavesBlanksThatAreSaved",
     "<Ctrl+Y><Esc>",
     {kEuro, {"  ", 0, "", ' ', ' ', ' ', ' '}},
     0},
};

INSTANTIATE_TEST_SUITE_P(Keys, CurrenciesEdit, ::testing::ValuesIn(kEdits),
                         [](const auto& test) { return std::string(test.param.name); });

// A rate whose lira value is beyond the single's range (the rate itself
// cannot be typed so large): Overflow in the box, Esc leaves the column
// empty, and the record is saved as it was.
TEST_F(CurrenciesTest, LiraValueThatDoesNotFitASingleIsLeftEmpty) {
  const CurrencyRecord huge{"XX", 3e38f, "ENORME", '.', ',', '0', '1'};
  Currencies({kDollar, huge});
  const Outcome o = Run("6", "<Snap LIRA><Esc><Snap OPEN><Esc>");
  EXPECT_EQ(o.ended.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(o.keys_left, 0u);
  EXPECT_NE(LineOf(Snap("LIRA"), 11).find("Errore N. 6"), std::string::npos) << Snap("LIRA");
  EXPECT_EQ(LineOf(Snap("OPEN"), 11), CurrencyLine("XX", "3E+38", "ENORME", "0.,1", ""));
  EXPECT_EQ(Table(), Bytes({kDollar, huge}));
}

TEST_F(CurrenciesTest, LockedByAnotherWorkstationIsLeftAsItWas) {
  Currencies(kTwo);
  const std::string before = Table();
  core::Runtime other({{'F', Drive()}}, "");
  other.files.Open(1, "F:TABMONEY.SYS", dos::OpenOptions{.record_length = 26});
  other.files.LockFile(1);
  const Outcome o = Run("6", "<Snap WAIT><Esc>");
  EXPECT_EQ(o.ended.output, "CHAIN RIRORUZ\n");
  EXPECT_NE(LineOf(Snap("WAIT"), 11).find("Accesso Impedito ... Attendere"), std::string::npos)
      << Snap("WAIT");
  other.files.Close(1);
  EXPECT_EQ(Table(), before);
}

TEST_F(CurrenciesTest, PartialLastRecordIsToldAndKept) {
  Currencies(kTwo);
  const std::string tail = "YE\x01\x02\x03";
  SetFile("TABMONEY.SYS", Bytes(kTwo) + tail);
  // The new currency would land on the partial record: it is not written.
  const Outcome o =
      Run("6",
          "<Snap PART><Enter><Ctrl+Right>5<Enter><Ctrl+Left><Ctrl+Left><Down><Down>ye<Enter><Esc>");
  EXPECT_NE(Snap("PART").find("incompleto"), std::string::npos) << Snap("PART");
  CurrencyRecord dollar = kDollar;
  dollar.exchange_rate = 5;
  EXPECT_EQ(Table(), Bytes({dollar, kEuro}) + tail);
  EXPECT_EQ(Index(), Keys({dollar, kEuro}));
  EXPECT_EQ(o.ended.output, "CHAIN RIRORUZ\n");
}

TEST_F(CurrenciesTest, MissingFileIsCreatedEmptyWithAnEmptyIndex) {
  Write();
  std::filesystem::remove(Drive() / "TABMONEY.SYS");
  std::filesystem::remove(Drive() / "TABMONEY.IDX");
  const Outcome o = Run("6", "<Enter><Esc>");
  EXPECT_EQ(o.beeps, 1);
  EXPECT_EQ(Table(), "");
  EXPECT_EQ(Lookup("TABMONEY", "EU"), 0);
}

}  // namespace
}  // namespace suite::tables::testing
