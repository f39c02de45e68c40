// The discount and stamp-duty tables as the user edits them: discount
// codes that read as numbers refused, empty rates and duties saved as 0,
// the stamp-duty save ending at the first empty band limit; TABSCONT.SYS
// and TABBOLLI.SYS checked byte for byte, the discount index key by key.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "runtime/basic/codec.h"
#include "runtime/dos/files.h"
#include "tables/setupco_fixture.h"

namespace suite::tables {
namespace {

struct Discount {
  std::string code;
  std::array<float, 10> rates{};
};

std::string Bytes(const std::vector<Discount>& rows) {
  std::string out;
  for (const Discount& d : rows) {
    std::string b(42, ' ');
    basic::PutText(b, 0, 2, d.code);
    for (std::size_t k = 0; k < 10; ++k) basic::PutSingle(b, 2 + 4 * k, d.rates[k]);
    out += b;
  }
  return out;
}

std::string Singles(const std::vector<float>& values) {
  std::string out;
  for (float v : values) {
    std::string b(4, '\0');
    basic::PutSingle(b, 0, v);
    out += b;
  }
  return out;
}

const Discount kA1 = {"A1", {10, 5, 2.5f, 0, 0, 0, 0, 0, 0, 0}};
const Discount kZero = {"00", {50, 0, 0, 0, 0, 0, 0, 0, 0, 0}};

struct DiscountCase {
  const char* name;
  const char* keys;
  std::vector<Discount> saved;
  std::vector<std::pair<std::string, int>> index;
  int beeps;
};

class DiscountsEdit : public SetupCoTest, public ::testing::WithParamInterface<DiscountCase> {};

TEST_P(DiscountsEdit, SavesWhatWasEdited) {
  const DiscountCase& c = GetParam();
  Write();
  SetFile("TABSCONT.SYS", Bytes({kA1, kZero}));
  const ProgramOutcome o = RunTable("3", c.keys);
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(o.keys_left, 0u);
  EXPECT_EQ(o.beeps, c.beeps);
  EXPECT_EQ(FileBytes("TABSCONT.SYS"), Bytes(c.saved));
  EXPECT_EQ(IndexEntries("TABSCONT", "TABSCONT.SYS", 42), c.index);
}

const DiscountCase kDiscounts[] = {
    {"EscAtOnceRewritesTheSameRecords", "<Esc>", {kA1, kZero}, {{"00", 2}, {"A1", 1}}, 0},
    {"CodesThatReadAsPositiveNumbersRefused",
     "<Down><Down>5<Enter>05<Enter>5A<Enter><Esc>",
     {kA1, kZero},
     {{"00", 2}, {"A1", 1}},
     3},
    // The code A gets its blank; the rate left empty is 0.
    {"LetterCodeAndAnEmptyRateSavedAsZero",
     "<Down><Down>a<Enter>7<Enter><Enter>3<Enter><Esc>",
     {kA1, kZero, {"A ", {7, 0, 3, 0, 0, 0, 0, 0, 0, 0}}},
     {{"00", 2}, {"A ", 3}, {"A1", 1}},
     0},
    {"RateEmptiedSavedAsZero",
     "<Ctrl+Right><Ctrl+Right><Ctrl+Right><Del><Del><Del><Enter><Esc>",
     {{"A1", {10, 5, 0, 0, 0, 0, 0, 0, 0, 0}}, kZero},
     {{"00", 2}, {"A1", 1}},
     0},
};

INSTANTIATE_TEST_SUITE_P(Keys, DiscountsEdit, ::testing::ValuesIn(kDiscounts),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(SetupCoTest, DiscountHeadingIsBoxedInFrameCharacters) {
  Write();
  SetFile("TABSCONT.SYS", Bytes({kA1}));
  RunTable("3", "<Snap OPEN><Esc>");
  std::string boxes;
  for (int k = 0; k < 10; ++k) boxes += "╔═" + std::to_string(k) + "═╗ ";
  boxes.pop_back();  // the screen file has no trailing blanks
  EXPECT_EQ(LineOf(SnapText("OPEN"), 8), Line({{2, "Pag.    1"}, {13, "  Cod.  " + boxes}}));
  EXPECT_EQ(LineOf(SnapText("OPEN"), 10), Line({{2, "Sconti"},
                                                {16, "A1"},
                                                {21, "10"},
                                                {27, "5"},
                                                {33, "2.5"},
                                                {39, "0"},
                                                {45, "0"},
                                                {51, "0"},
                                                {57, "0"},
                                                {63, "0"},
                                                {69, "0"},
                                                {75, "0"}}));
}

// Twelve bands and the bills-of-exchange row.
std::vector<float> FullStampDuty() {
  std::vector<float> values;
  for (int band = 1; band <= 12; ++band) {
    values.push_back(static_cast<float>(band * 100));
    values.push_back(static_cast<float>(band) / 2);
  }
  values.push_back(4.5f);
  values.push_back(-1);
  return values;
}

struct StampCase {
  const char* name;
  std::string keys;
  std::vector<float> saved;
  int beeps;
};

class StampDutyEdit : public SetupCoTest, public ::testing::WithParamInterface<StampCase> {};

TEST_P(StampDutyEdit, SavesWhatWasEdited) {
  const StampCase& c = GetParam();
  Write();
  SetFile("TABBOLLI.SYS", Singles(FullStampDuty()));
  const ProgramOutcome o = RunTable("4", c.keys);
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(o.keys_left, 0u);
  EXPECT_EQ(o.beeps, c.beeps);
  EXPECT_EQ(FileBytes("TABBOLLI.SYS"), Singles(c.saved));
  EXPECT_FALSE(std::filesystem::exists(Drive() / "TABBOLLI.IDX"));
}

std::vector<float> Changed(std::vector<float> values, std::size_t record, float value) {
  values[record - 1] = value;
  return values;
}

const StampCase kStamps[] = {
    // The negative number keeps its sign.
    {"EscAtOnceRewritesTheSameRecords", "<Esc>", FullStampDuty(), 0},
    // An emptied limit is stored and refused: the save ends at its row,
    // which and every row after it keep what the file has.
    {"EmptyLimitEndsTheTable",
     "<Down><Ctrl+Right>7<Enter><Down>9<Enter><Ctrl+Left><Up><Del><Del><Del><Enter><Esc>",
     Changed(FullStampDuty(), 4, 7), 1},
    {"EmptyDutyWrittenAsZero", "<Down><Ctrl+Right><Del><Enter><Esc>",
     Changed(FullStampDuty(), 4, 0), 0},
    {"LimitOfTheBillsRowChanged", Repeat("<Down>", 12) + "<Del><Del><Del>9<Enter><Esc>",
     Changed(FullStampDuty(), 25, 9), 0},
};

INSTANTIATE_TEST_SUITE_P(Keys, StampDutyEdit, ::testing::ValuesIn(kStamps),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(SetupCoTest, StampDutyScreenShowsBandLabelsAndTheBillsRow) {
  Write();
  SetFile("TABBOLLI.SYS", Singles(FullStampDuty()));
  RunTable("4", "<Snap OPEN><Esc>");
  const std::string open = SnapText("OPEN");
  EXPECT_EQ(LineOf(open, 8),
            Line({{2, "Pag.    1"}, {25, "Fascia Prezzi            Valore Bolli"}}));
  EXPECT_EQ(LineOf(open, 10), Line({{2, "Fascia N. 1"}, {27, "100"}, {52, ".5"}}));
  EXPECT_EQ(LineOf(open, 21), Line({{2, "Fascia N. 12"}, {27, "1200"}, {52, "6"}}));
  EXPECT_EQ(LineOf(open, 22), Line({{2, "% Tratta su 1.000"}, {27, "4.5"}, {52, "-1"}}));
}

TEST_F(SetupCoTest, StampDutyPartialLastRecordIsKept) {
  Write();
  const std::string whole = Singles({100, 1, 200, 2});
  SetFile("TABBOLLI.SYS", whole + "\x01\x02");
  RunTable("4", "<Enter><Down><Down>300<Enter>3<Enter><Esc>");
  EXPECT_EQ(FileBytes("TABBOLLI.SYS"), whole + "\x01\x02");
}

// A table another workstation holds: the box, and after Esc the file is as
// it was, for the payment terms, the discounts and the stamp duty alike.
TEST_F(SetupCoTest, TablesLockedByAnotherWorkstationAreLeftAsTheyWere) {
  Write();
  struct Case {
    const char* table;
    const char* file;
    int length;
    std::string bytes;
  };
  const Case cases[] = {{"1", "TABPAG.SYS", 50, std::string(50, 'P')},
                        {"3", "TABSCONT.SYS", 42, Bytes({kA1})},
                        {"4", "TABBOLLI.SYS", 4, Singles({100, 1})}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    SetFile(c.file, c.bytes);
    core::Runtime other({{'F', Drive()}}, "");
    other.files.Open(1, std::string("F:") + c.file, dos::OpenOptions{.record_length = c.length});
    other.files.LockFile(1);
    const ProgramOutcome o = RunTable(c.table, "<Snap WAIT><Esc>");
    EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
    EXPECT_NE(LineOf(SnapText("WAIT"), 11).find("Accesso Impedito ... Attendere"),
              std::string::npos)
        << SnapText("WAIT");
    other.files.Close(1);
    EXPECT_EQ(FileBytes(c.file), c.bytes);
  }
}

}  // namespace
}  // namespace suite::tables
