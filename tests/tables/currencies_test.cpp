// The currency table as the user edits it: the "Cambio £" column from the
// lira factor, key scripts through the whole program, TABMONEY.SYS checked
// byte for byte and its index key by key.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "ledger/currency_record.h"
#include "runtime/basic/codec.h"
#include "runtime/basic/numbers.h"
#include "runtime/basic/text.h"
#include "runtime/dos/files.h"
#include "suite/mkcompany/random_company.h"
#include "tables/cell_numbers.h"
#include "tables/setupco_fixture.h"

namespace suite::tables {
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
  void SetUp() override { block.Currency(2).rate = 2.5f; }
  void Currencies(const std::vector<CurrencyRecord>& rows) {
    company.currencies = rows;
    Write();
  }
  std::string Table() const { return FileBytes("TABMONEY.SYS"); }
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
  const ProgramOutcome o = RunTable("6", "<Snap OPEN><Ctrl+Right>6<Enter><Snap RATE><Esc>");
  EXPECT_EQ(o.beeps, 0);
  const std::string open = SnapText("OPEN");
  EXPECT_EQ(LineOf(open, 8),
            Line({{2, "Pag.    1"},
                  {13, "  Tipo  Cambio ε  Descriz. Moneta  Decim. (.) (,)  Lingua Cambio £"}}));
  EXPECT_EQ(LineOf(open, 10), CurrencyLine("US", "4", "DOLLARO", "2,.2", "10"));
  EXPECT_EQ(LineOf(open, 11), CurrencyLine("EU", "1", "EURO", "2.,1", "2.5"));
  EXPECT_EQ(LineOf(SnapText("RATE"), 10), CurrencyLine("US", "6", "DOLLARO", "2,.2", "15"));
  CurrencyRecord dollar = kDollar;
  dollar.exchange_rate = 6;
  EXPECT_EQ(Table(), Bytes({dollar, kEuro}));  // the lira value is not stored
}

// The lira value in single precision, as STR$ gives it, in a text that fits
// its nine characters: 12345 x 1936.27 is 2.390325E+07, shown 23903250
// rather than cut to 2.390325E.
TEST_F(CurrenciesTest, LiraValueInSinglePrecisionFittedToNineOnScreen) {
  block.Currency(2).rate = 1936.27f;
  Currencies({{"XX", 12345, "GRANDE", ',', '.', '2', '2'}});
  RunTable("6", "<Snap OPEN><Esc>");
  ASSERT_EQ(basic::SingleText(12345.0f * 1936.27f), " 2.390325E+07");
  EXPECT_EQ(LineOf(SnapText("OPEN"), 10),
            CurrencyLine("XX", "12345", "GRANDE", "2,.2", "23903250"));
}

// Every cell of the demo company's currency table confirmed with Enter, then
// Esc: the file and its index as mkcompany wrote them, the lira's rate shown
// rounded to its cell and its lira value still 1 after the confirmation.
TEST_F(CurrenciesTest, EnterThroughTheDemoCompanyLeavesTheTableAsItWas) {
  block.Currency(2).rate = 1936.27f;
  std::filesystem::create_directories(Drive());
  company::GeneratedCompany demo;
  {
    core::Runtime rt({{'F', Drive()}}, "");
    demo = company::WriteRandomCompany(company::DriveAccess{rt.drives, rt.files, rt.index, 'F'},
                                       company::GeneratorOptions{});
  }
  const std::vector<CurrencyRecord>& currencies = demo.tables.currencies;
  ASSERT_EQ(currencies.size(), 5u);
  ASSERT_EQ(currencies[1].currency_code, "LI");
  const std::string before = Table();
  ASSERT_EQ(before, Bytes(currencies));
  const ProgramOutcome o =
      RunTable("6", "<Snap OPEN>" + Repeat("<Enter>", 8 * 5) + "<Snap DONE><Esc>");
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(o.keys_left, 0u);
  EXPECT_EQ(o.beeps, 0);
  for (const char* snap : {"OPEN", "DONE"})
    EXPECT_EQ(LineOf(SnapText(snap), 11),
              CurrencyLine("LI", ".0005165", "LIRE ITALIANE", "0.,1", "1"))
        << snap;
  EXPECT_EQ(Table(), before);
  EXPECT_EQ(Index(), Keys(currencies));
}

// A rate as it is stored, what its cell shows, the keys on that cell (the
// rate of the one row) and the rate saved: Enter on the shown text keeps
// the stored single bit for bit; a typed rate is stored as typed.
struct RateCase {
  const char* name;
  float stored;
  const char* shown;
  const char* keys;
  float saved;
};

void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }

class CurrencyRates : public CurrenciesTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(CurrencyRates, EnterKeepsTheRateATypedOneIsStored) {
  const RateCase& c = GetParam();
  block.Currency(2).rate = 1936.27f;
  const CurrencyRecord stored{"LI", c.stored, "LIRE", '.', ',', '0', '1'};
  Currencies({stored});
  const ProgramOutcome o =
      RunTable("6", std::string("<Snap OPEN><Ctrl+Right>") + c.keys + "<Snap RATE><Esc>");
  EXPECT_EQ(o.keys_left, 0u);
  EXPECT_EQ(o.beeps, 0);
  EXPECT_EQ(LineOf(SnapText("OPEN"), 10).substr(0, 66),
            CurrencyLine("LI", c.shown, "LIRE", "0.,1", ""));
  // The lira value of the rate saved, in its nine characters.
  EXPECT_EQ(LineOf(SnapText("RATE"), 10).substr(70),
            FittedNumberCell(ShownSingleCell(c.saved * 1936.27f), 9));
  CurrencyRecord saved = stored;
  saved.exchange_rate = c.saved;
  const std::string bytes = Table();
  ASSERT_EQ(bytes.size(), 26u);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(basic::GetSingle(bytes, 2)),
            std::bit_cast<std::uint32_t>(c.saved))
      << basic::SingleText(basic::GetSingle(bytes, 2));
  EXPECT_EQ(bytes, Bytes({saved}));
}

const RateCase kRates[] = {
    // No text of 8 characters is the lira's rate: rounded on screen, kept.
    {"LiraRateRoundedOnScreenKept", 5.16457e-4f, ".0005165", "<Enter>", 5.16457e-4f},
    {"LiraRateEscKept", 5.16457e-4f, ".0005165", "", 5.16457e-4f},
    // STR$ is longer than the cell, a shorter text is the same single.
    {"ShorterTextOfTheSameRate", 1.2345e-4f, "12345E-8", "<Enter>", 1.2345e-4f},
    {"SmallRateInTheExponentForm", 5.164e-5f, "5164E-8", "<Enter>", 5.164e-5f},
    // STR$'s seven digits are another single: eight shown, kept.
    {"EightDigitRate", 12345678.0f, "12345678", "<Enter>", 12345678.0f},
    {"EightDigitRateEscKept", 12345678.0f, "12345678", "", 12345678.0f},
    {"ThirdRoundedOnScreenKept", 1.0f / 3.0f, ".3333333", "<Enter>", 1.0f / 3.0f},
    {"NegativeRateKept", -5.16457e-4f, "-.000516", "<Enter>", -5.16457e-4f},
    {"RateThatFitsUnchanged", 1936.27f, "1936.27", "<Enter>", 1936.27f},
    // Typed: stored as typed, whatever was shown.
    {"ShownTextRetypedIsKept", 5.16457e-4f, ".0005165", ".0005165<Enter>", 5.16457e-4f},
    {"EditedRateStoredAsTyped", 5.16457e-4f, ".0005165", "<End><Backspace>6<Enter>", .0005166f},
    {"NewRateStoredAsTyped", 5.16457e-4f, ".0005165", "1.5<Del><Del><Del><Del><Del><Enter>", 1.5f},
    // The field takes no "E", but one shown stays as the rest is edited.
    {"ExponentFormEdited", 5.164e-5f, "5164E-8", "<Right><Right><Right>5<Enter>", 5.165e-5f},
    {"ThirdEditedToAnother", 1.0f / 3.0f, ".3333333", "<End><Backspace>4<Enter>", .3333334f},
};

INSTANTIATE_TEST_SUITE_P(Rates, CurrencyRates, ::testing::ValuesIn(kRates),
                         [](const auto& test) { return std::string(test.param.name); });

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
  const ProgramOutcome o = RunTable("6", c.keys);
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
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
  const ProgramOutcome o = RunTable("6", "<Snap LIRA><Esc><Snap OPEN><Esc>");
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(o.keys_left, 0u);
  EXPECT_NE(LineOf(SnapText("LIRA"), 11).find("Valore Fuori Limiti"), std::string::npos)
      << SnapText("LIRA");
  EXPECT_EQ(LineOf(SnapText("OPEN"), 11), CurrencyLine("XX", "3E+38", "ENORME", "0.,1", ""));
  EXPECT_EQ(Table(), Bytes({kDollar, huge}));
}

TEST_F(CurrenciesTest, LockedByAnotherWorkstationIsLeftAsItWas) {
  Currencies(kTwo);
  const std::string before = Table();
  core::Runtime other({{'F', Drive()}}, "");
  other.files.Open(1, "F:TABMONEY.SYS", dos::OpenOptions{.record_length = 26});
  other.files.LockFile(1);
  const ProgramOutcome o = RunTable("6", "<Snap WAIT><Esc>");
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_NE(LineOf(SnapText("WAIT"), 11).find("Accesso Impedito ... Attendere"), std::string::npos)
      << SnapText("WAIT");
  other.files.Close(1);
  EXPECT_EQ(Table(), before);
}

TEST_F(CurrenciesTest, PartialLastRecordIsToldAndKept) {
  Currencies(kTwo);
  const std::string tail = "YE\x01\x02\x03";
  SetFile("TABMONEY.SYS", Bytes(kTwo) + tail);
  // The new currency would land on the partial record: it is not written.
  const ProgramOutcome o = RunTable(
      "6",
      "<Snap PART><Enter><Ctrl+Right>5<Enter><Ctrl+Left><Ctrl+Left><Down><Down>ye<Enter><Esc>");
  EXPECT_NE(SnapText("PART").find("incompleto"), std::string::npos) << SnapText("PART");
  CurrencyRecord dollar = kDollar;
  dollar.exchange_rate = 5;
  EXPECT_EQ(Table(), Bytes({dollar, kEuro}) + tail);
  EXPECT_EQ(Index(), Keys({dollar, kEuro}));
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
}

TEST_F(CurrenciesTest, MissingFileIsCreatedEmptyWithAnEmptyIndex) {
  Write();
  std::filesystem::remove(Drive() / "TABMONEY.SYS");
  std::filesystem::remove(Drive() / "TABMONEY.IDX");
  const ProgramOutcome o = RunTable("6", "<Enter><Esc>");
  EXPECT_EQ(o.beeps, 1);
  EXPECT_EQ(Table(), "");
  EXPECT_EQ(Lookup("TABMONEY", "EU"), 0);
}

}  // namespace
}  // namespace suite::tables
