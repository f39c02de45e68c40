// The two tables kept in text files, the exchange settings (VAL_BASE.INI)
// and the price lists (LISTMAGA.INI), as the user edits them: key scripts
// through the whole program, the files checked byte for byte; a missing or
// short file, and a file that cannot be written.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "common/faulty_host.h"
#include "runtime/input/key_source.h"
#include "runtime/input/script_keys.h"
#include "tables/setupco_fixture.h"

namespace suite::tables {
namespace {

// CR LF ends the last line too, and an empty string gives a bare CR LF, so a blank field still
// takes up its line in the file.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// File order, as the screen test shows it: rate, rounding and decimals of the lira, then the same
// three of the euro. The blank in "1 " belongs to the saved form, since a one-character euro rate
// is written two characters wide; without it the unchanged save would not match byte for byte.
const std::vector<std::string> kSettings = {"1936.27", "1", "0", "1 ", ".01", "2"};

// Three lines a list: currency, decimals, description. The fourth list, for example, is US, 0,
// EXPORT. There are seven names, so count must not go above 7.
std::vector<std::string> Lists(int count) {
  static const char* const kNames[] = {"BASE",  "RIVENDITORI", "INGROSSO", "EXPORT",
                                       "SALDI", "WEB",         "SETTIMO"};
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    lines.push_back(i % 2 == 0 ? "EU" : "US");
    lines.push_back(std::to_string(i % 3));
    lines.push_back(kNames[i]);
  }
  return lines;
}

// One edit: the lines in the file, the keys typed, the lines expected after the save and the exact
// number of beeps. A refused entry costs one beep and leaves the old value in place.
struct TextCase {
  const char* name;
  std::vector<std::string> before;
  const char* keys;
  std::vector<std::string> after;
  int beeps;
};

class TextTablesTest : public SetupCoTest {
 protected:
  // The price lists check a typed currency against this table, so it is written before each test
  // body runs. The code "$ " fills its two places with a blank, which lets a case type a
  // one-character currency.
  void SetUp() override {
    company.currencies = {{"EU", 1, "EURO", '.', ',', '2', '1'},
                          {"US", .885f, "DOLLARO", ',', '.', '2', '2'},
                          {"$ ", .885f, "DOLLARO", ',', '.', '2', '2'}};
    Write();
  }
};

class ExchangeSettingsEdit : public TextTablesTest,
                             public ::testing::WithParamInterface<TextCase> {};

// Every key must be used up and the program must chain on, so a script that ends early or sticks
// in a field fails even when the file looks right. VAL_BASE.NEW must not outlast the save.
TEST_P(ExchangeSettingsEdit, WritesTheSixValuesAndKeepsTheRest) {
  const TextCase& c = GetParam();
  SetFile("VAL_BASE.INI", Lines(c.before));
  const ProgramOutcome o = RunTable("8", c.keys);
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(o.keys_left, 0u);
  EXPECT_EQ(o.beeps, c.beeps);
  EXPECT_EQ(FileBytes("VAL_BASE.INI"), Lines(c.after));
  EXPECT_FALSE(std::filesystem::exists(Drive() / "VAL_BASE.NEW"));
}

// Equal rates are refused by value, not by spelling: 1936.270 counts as 1936.27. In the lira case
// the typed 1 goes over the first character and six Del take away 936.27, leaving 1, the euro's
// rate. In the items case five lines give six values, because "1,0" is read as 1 and 0.
const TextCase kSettingsEdits[] = {
    {"EscAtOnceWritesTheSame", kSettings, "<Esc>", kSettings, 0},
    {"EuroRateChangedOneCharacterGetsABlank",
     kSettings,
     "<Down>2<Enter>.05<Enter><Esc>",
     {"1936.27", "1", "0", "2 ", ".05", "2"},
     0},
    {"SameRateAsTheLiraRefused", kSettings, "<Down>1936.27<Enter><Esc>", kSettings, 1},
    {"SameRateWrittenOtherwiseRefused", kSettings, "<Down>1936.270<Enter><Esc>", kSettings, 1},
    {"LiraRateAsTheEuroRefused", kSettings, "1<Del><Del><Del><Del><Del><Del><Enter><Esc>",
     kSettings, 1},
    {"LiraDecimalsChanged",
     kSettings,
     "<Ctrl+Right><Ctrl+Right>2<Enter><Esc>",
     {"1936.27", "1", "2", "1 ", ".01", "2"},
     0},
    // Items as the run time reads them: leading blanks dropped, commas part
    // of no value.
    {"ValuesReadAsItems",
     {"  1936.27", "1,0", "1 ", ".01", "2"},
     "<Esc>",
     {"1936.27", "1", "0", "1 ", ".01", "2"},
     0},
    // What follows the six values is the suite's, not the table's: written
    // back as it was, blanks and empty lines included.
    {"LinesAfterTheSixthKept",
     {"1936.27", "1", "0", "1 ", ".01", "2", "[ALTRO]", "", " Voce = 1,5 ", "2"},
     "<Down>2<Enter><Esc>",
     {"1936.27", "1", "0", "2 ", ".01", "2", "[ALTRO]", "", " Voce = 1,5 ", "2"},
     0},
};

// The case name becomes part of the test name, so it must be unique in its table and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Keys, ExchangeSettingsEdit, ::testing::ValuesIn(kSettingsEdits),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(TextTablesTest, ExchangeSettingsScreen) {
  SetFile("VAL_BASE.INI", Lines(kSettings));
  RunTable("8", "<Snap OPEN><Esc>");
  const std::string open = SnapText("OPEN");
  EXPECT_EQ(LineOf(open, 8),
            Line({{2, "Pag.    1"}, {13, "       Cambio       Arrotondamento    Decimali"}}));
  EXPECT_EQ(LineOf(open, 10), Line({{2, "LIRE"}, {20, "1936.27"}, {38, "1"}, {55, "0"}}));
  EXPECT_EQ(LineOf(open, 11), Line({{2, "EURO"}, {20, "1"}, {38, ".01"}, {55, "2"}}));
}

class PriceListsEdit : public TextTablesTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(PriceListsEdit, WritesSixLists) {
  const TextCase& c = GetParam();
  SetFile("LISTMAGA.INI", Lines(c.before));
  const ProgramOutcome o = RunTable("9", c.keys);
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(o.keys_left, 0u);
  EXPECT_EQ(o.beeps, c.beeps);
  EXPECT_EQ(FileBytes("LISTMAGA.INI"), Lines(c.after));
}

// The index counts from 0 as three times the list plus the field: 13 is the decimals of the fifth
// list. It is not checked, so a shorter file has to go through Padded first. The lines come by
// value, which leaves the caller's copy alone.
std::vector<std::string> Changed(std::vector<std::string> lines, std::size_t at,
                                 std::string value) {
  lines[at] = std::move(value);
  return lines;
}

// Eighteen lines are six lists of three; the lines added are empty and print as bare CR LF.
std::vector<std::string> Padded(std::vector<std::string> lines) {
  lines.resize(18);
  return lines;
}

const TextCase kListEdits[] = {
    {"EscAtOnceWritesTheSame", Lists(6), "<Esc>", Lists(6), 0},
    {"KnownCurrencyTypedInLowerCase", Lists(6), "us<Enter><Esc>", Changed(Lists(6), 0, "US"), 0},
    {"OneCharacterCurrencyFound", Lists(6), "$<Del><Enter><Esc>", Changed(Lists(6), 0, "$"), 0},
    {"UnknownCurrencyRefused", Lists(6), "XX<Enter><Esc>", Lists(6), 1},
    {"SameCurrencyAsAnotherListTaken", Lists(6), "<Down>EU<Enter><Esc>", Changed(Lists(6), 3, "EU"),
     0},
    {"BlankCurrencyWrittenAsAnEmptyLine", Lists(6), "  <Enter><Esc>", Changed(Lists(6), 0, ""), 0},
    {"DecimalsFiveRefusedFourTaken", Lists(6), "<Ctrl+Right>5<Enter>4<Enter><Esc>",
     Changed(Lists(6), 1, "4"), 1},
    {"DescriptionStartingWithADigit", Lists(6), "<Ctrl+Right><Ctrl+Right>2 listino<Enter><Esc>",
     Changed(Lists(6), 2, "2 LISTINO"), 0},
    {"NewListOnAnEmptyRow", Lists(4), "<Down><Down><Down><Down><Enter>3<Enter>nuovo<Enter><Esc>",
     Changed(Changed(Padded(Lists(4)), 13, "3"), 14, "NUOVO"), 0},
    {"SevenListsReadSixWritten", Lists(7), "<Esc>", Lists(6), 0},
    {"FewerListsWrittenAsSix", Lists(2), "<Esc>", Padded(Lists(2)), 0},
};

INSTANTIATE_TEST_SUITE_P(Keys, PriceListsEdit, ::testing::ValuesIn(kListEdits),
                         [](const auto& test) { return std::string(test.param.name); });

// Keys one per poll, noting the input mode each one is read in.
class ModeKeys : public input::KeySource {
 public:
  // Keeps a reference to the console, which must therefore outlive this key source.
  ModeKeys(const input::Console& console, std::vector<std::string> keys)
      : console_(console), keys_(std::move(keys)) {}
  // The mode is noted before the key is handed over, so modes[i] is the mode in which key i was
  // awaited. Running out of keys throws, which ends a run that would otherwise wait for ever.
  std::string Poll() override {
    if (next_ == keys_.size()) throw input::KeyScriptExhausted();
    modes.push_back(console_.input_mode);
    return keys_[next_++];
  }
  // A fixed clock: no time passes between polls.
  double Now() override { return 36000; }
  std::vector<int> modes;

 private:
  const input::Console& console_;
  std::vector<std::string> keys_;
  std::size_t next_ = 0;
};

TEST_F(TextTablesTest, CurrencyColumnIsTypedInLookupMode) {
  SetFile("LISTMAGA.INI", Lines(Lists(6)));
  core::Runtime rt({{'F', Drive()}}, "");
  // The length is given because the key starts with a NUL; built from the bare literal, the string
  // would be empty.
  const std::string ctrl_right("\0t", 2);
  auto owned = std::make_unique<ModeKeys>(
      rt.console, std::vector<std::string>{ctrl_right, ctrl_right, ctrl_right, "\x1b"});
  // The runtime takes ownership of the source, so this pointer is good only as long as the runtime
  // keeps it.
  ModeKeys* keys = owned.get();
  rt.UseKeys(std::move(owned));
  RunTableIn(rt, "9");
  // One mode for each key: the currency in mode 4, decimals and description in 0, then the third
  // Ctrl+Right arrives at a currency again, where Esc is read.
  EXPECT_EQ(keys->modes, (std::vector<int>{4, 0, 0, 4}));
  // Leaving from a currency field must not leave the lookup mode switched on.
  EXPECT_EQ(rt.console.input_mode, 0);
}

TEST_F(TextTablesTest, PriceListsScreen) {
  SetFile("LISTMAGA.INI", Lines(Lists(7)));
  RunTable("9", "<Snap OPEN><Esc>");
  const std::string open = SnapText("OPEN");
  EXPECT_EQ(LineOf(open, 8),
            Line({{2, "Pag.    1"},
                  {13, "           Valuta          Decimali     Descrizione Listino"}}));
  EXPECT_EQ(LineOf(open, 10), Line({{2, "Listino 1"}, {26, "EU"}, {43, "0"}, {53, "BASE"}}));
  EXPECT_EQ(LineOf(open, 15), Line({{2, "Listino 6"}, {26, "US"}, {43, "2"}, {53, "WEB"}}));
  // Row 16 is where the seventh list of the file would stand.
  EXPECT_EQ(LineOf(open, 16), "");
}

// A missing file, or one that ends inside its last group, is told in the
// error box, which names the file; Esc opens the table with what was read,
// and the save writes a whole file.
struct ShortCase {
  const char* name;
  const char* table;
  const char* file;
  std::optional<std::string> before;  // none: no file
  const char* message;                // row 11 of the box
  const char* below;                  // row 12
  std::string after;
};

class ShortFile : public TextTablesTest, public ::testing::WithParamInterface<ShortCase> {};

TEST_P(ShortFile, BoxThenTheTableAndAWholeFile) {
  const ShortCase& c = GetParam();
  // Removed in both kinds of case, so that a case without contents really starts with no file.
  std::filesystem::remove(Drive() / c.file);
  if (c.before) SetFile(c.file, *c.before);
  // The first Esc closes the box, the second saves the table and leaves it.
  const ProgramOutcome o = RunTable(c.table, "<Snap BOX><Esc><Snap TABLE><Esc>");
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(o.keys_left, 0u);
  EXPECT_NE(LineOf(SnapText("BOX"), 11).find(c.message), std::string::npos) << SnapText("BOX");
  EXPECT_NE(LineOf(SnapText("BOX"), 12).find(c.below), std::string::npos) << SnapText("BOX");
  EXPECT_EQ(LineOf(SnapText("BOX"), 11).find("Programma"), std::string::npos) << SnapText("BOX");
  if (!c.before) {
    EXPECT_EQ(o.block.last_error_text,
              "Segnalato/a " + std::string(c.message) + " Non Disponibile");
  }
  EXPECT_EQ(LineOf(SnapText("TABLE"), 11).find(c.message), std::string::npos) << SnapText("TABLE");
  EXPECT_EQ(FileBytes(c.file), c.after);
}

// A missing file has its name on row 11 and the reason on row 12; a short one has them the other
// way round. What was read is kept: four settings come back with two empty lines, and four price
// list lines are filled up to eighteen.
const ShortCase kShortFiles[] = {
    {"SettingsMissing", "8", "VAL_BASE.INI", std::nullopt, "Archivio VAL_BASE.INI",
     "Non Disponibile", Lines({"", "", "", "", "", ""})},
    {"SettingsWithFourValues", "8", "VAL_BASE.INI", Lines({"1936.27", "1", "0", "1 "}),
     "Maschera Danneggiata", "Archivio VAL_BASE.INI", Lines({"1936.27", "1", "0", "1 ", "", ""})},
    {"ListsMissing", "9", "LISTMAGA.INI", std::nullopt, "Archivio LISTMAGA.INI", "Non Disponibile",
     Lines(Padded({}))},
    {"ListsEndingInsideAGroup", "9", "LISTMAGA.INI", Lines({"EU", "2", "BASE", "US"}),
     "Maschera Danneggiata", "Archivio LISTMAGA.INI", Lines(Padded({"EU", "2", "BASE", "US"}))},
};

INSTANTIATE_TEST_SUITE_P(Files, ShortFile, ::testing::ValuesIn(kShortFiles),
                         [](const auto& test) { return std::string(test.param.name); });

// A file that cannot be written leaves the old one whole, and no new file
// behind.
struct FaultCase {
  const char* name;
  testkit::HostCall call;
  int err;
  // Calls of this kind let through before the failure: 2 makes the third write fail.
  int skip;
  const char* message;
};

class UnwritableFile : public TextTablesTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(UnwritableFile, OldFileStaysWhole) {
  const FaultCase& c = GetParam();
  SetFile("VAL_BASE.INI", Lines(kSettings));
  testkit::FaultyHostFiles faulty;
  faulty.Fail(c.call, c.err, c.skip);
  UseHost(faulty);
  // Enter in the box tries the save again and meets the same error, hence the second snapshot; Esc
  // then gives up the save and the program still chains on.
  const ProgramOutcome o = RunTable("8", "<Down>2<Enter><Esc><Snap BOX><Enter><Snap AGAIN><Esc>");
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(o.keys_left, 0u);
  for (const char* snap : {"BOX", "AGAIN"})
    EXPECT_NE(LineOf(SnapText(snap), 11).find(c.message), std::string::npos) << SnapText(snap);
  EXPECT_EQ(FileBytes("VAL_BASE.INI"), Lines(kSettings));
  EXPECT_FALSE(std::filesystem::exists(Drive() / "VAL_BASE.NEW"));
}

// The full disk stops the save with the new file half written, the failed rename with it complete
// but not yet in place. In both cases the new file has to be removed.
const FaultCase kFaults[] = {
    {"DiskFullOnTheThirdLine", testkit::HostCall::kWrite, ENOSPC, 2, "Disco Pieno"},
    {"RenameFails", testkit::HostCall::kRename, EIO, 0, "Errore su Disco"},
};

INSTANTIATE_TEST_SUITE_P(Faults, UnwritableFile, ::testing::ValuesIn(kFaults),
                         [](const auto& test) { return std::string(test.param.name); });

// The demo company's money tables open, and Esc writes them back as they
// were.
TEST_F(SetupCoTest, DemoCompanyMoneyTablesSaveUnchanged) {
  block.Currency(2).rate = 1936.27f;
  Write();
  const std::pair<const char*, const char*> tables[] = {
      {"6", "TABMONEY.SYS"}, {"8", "VAL_BASE.INI"}, {"9", "LISTMAGA.INI"}};
  for (const auto& [table, file] : tables) {
    SCOPED_TRACE(table);
    const std::string before = FileBytes(file);
    // Two empty files would compare equal and prove nothing.
    ASSERT_FALSE(before.empty());
    const ProgramOutcome o = RunTable(table, "<Snap OPEN><Esc>");
    EXPECT_EQ(o.beeps, 0);
    EXPECT_EQ(LineOf(SnapText("OPEN"), 11).find("Programma non Disponibile"), std::string::npos);
    EXPECT_EQ(FileBytes(file), before);
  }
  EXPECT_EQ(Lookup("TABMONEY", "US"), 3);
  // Each round takes OPEN again, so here it shows the last table, the price lists, with the first
  // list on row 10.
  EXPECT_NE(LineOf(SnapText("OPEN"), 10).find("EU"), std::string::npos) << SnapText("OPEN");
}

}  // namespace
}  // namespace suite::tables
