// The VAT codes table as the user edits it: key scripts through the whole
// program, TABIVA.SYS checked byte for byte and its index key by key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <algorithm>

#include "ledger/vat_code.h"
#include "runtime/basic/codec.h"
#include "tables/setupco_fixture.h"

namespace suite::tables {
namespace {

// A row set up and a row expected agree on these defaults without spelling them out. A row typed
// in the program starts with a blank annex, not '1', so expected rows for new codes give regime
// and annex themselves.
struct Row {
  const char* code;
  float rate;
  float non_deductible;
  const char* description;
  char regime = ' ';
  char annex = '1';
};

// Joins the records with nothing between them, in the order given, so comparing the result with
// the file checks order and length as well as values.
std::string Bytes(const std::vector<Row>& rows) {
  std::string out;
  for (const Row& r : rows) {
    std::string b(ledger::VatCodeRecord::kLength, ' ');
    ledger::VatCodeRecord{r.code, r.rate, r.non_deductible, r.description, r.regime, r.annex}
        .Encode(b);
    out += b;
  }
  return out;
}

// The file order 20, 10, 4 differs from the key order 10, 20, 4, so a record position taken for a
// key position would show.
const std::vector<Row> kThree = {
    {"20", 20, 0, "ORDINARIA"}, {"10", 10, 0, "RIDOTTA"}, {"4 ", 4, 0, "SUPER RIDOTTA"}};

class VatCodesTest : public SetupCoTest {
 protected:
  void Codes(const std::vector<Row>& rows) {
    company.vat_codes.clear();
    for (const Row& r : rows)
      company.vat_codes.push_back(
          company::VatCode(r.code, r.rate, r.non_deductible, r.description, r.regime, r.annex));
  }
  std::string Table() const { return FileBytes("TABIVA.SYS"); }
  std::vector<std::pair<std::string, int>> Index() {
    return IndexEntries("TABIVA", "TABIVA.SYS", ledger::VatCodeRecord::kLength);
  }
};

// Every code written, in key order, with its record number.
std::vector<std::pair<std::string, int>> Keys(const std::vector<Row>& rows) {
  std::vector<std::pair<std::string, int>> keys;
  // Records count from 1, hence i + 1. For kThree the pairs sort to ("10", 2), ("20", 1), ("4 ",
  // 3).
  for (std::size_t i = 0; i < rows.size(); ++i)
    keys.emplace_back(basic::FitText(rows[i].code, 2), static_cast<int>(i) + 1);
  std::stable_sort(keys.begin(), keys.end());
  return keys;
}

struct EditCase {
  const char* name;
  const char* keys;
  std::vector<Row> saved;  // TABIVA.SYS after the run
  int written;             // records the save wrote: the index has those
  int beeps;
};

class VatCodesEdit : public VatCodesTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(VatCodesEdit, SavesWhatWasEdited) {
  const EditCase& c = GetParam();
  Codes(kThree);
  Write();
  const ProgramOutcome o = RunTable("2", c.keys);
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(o.keys_left, 0u);
  EXPECT_EQ(o.beeps, c.beeps);
  EXPECT_EQ(Table(), Bytes(c.saved));
  // The file can hold more records than the save wrote: InsertedEmptyRowEndsTheSave keeps three in
  // the file while the index has just the first. So the index is compared with the first `written`
  // rows alone.
  std::vector<Row> written(c.saved.begin(), c.saved.begin() + c.written);
  EXPECT_EQ(Index(), Keys(written));
}

// The cursor starts on the code of row 1, so with kThree three Downs reach row 4, the empty row
// where a new code goes, and a fourth beeps. Typed letters are saved as capitals: a becomes "A "
// and s becomes 'S'. The long description has 30 characters; 28 are saved and the other two beep.
// In CtrlLeftToTheRowAbove the cursor goes to row 3, back to row 2, then to the last field of row
// 1, so the 7 lands in that row's annex.
const EditCase kEdits[] = {
    {"EscAtOnceSavesUnchanged", "<Esc>", kThree, 3, 0},
    {"LetterCodeAndValuesOnANewRow",
     "<Down><Down><Down>a<Enter>4.5<Enter><Enter>ab<Enter>s<Enter>3<Enter><Esc>",
     {kThree[0], kThree[1], kThree[2], {"A ", 4.5f, 0, "AB", 'S', '3'}},
     4,
     0},
    {"RateChanged",
     "<Ctrl+Right>19<Enter><Esc>",
     {{"20", 19, 0, "ORDINARIA"}, kThree[1], kThree[2]},
     3,
     0},
    {"DuplicateCodeRefusedAndNeverSaved", "<Down><Down><Down>20<Enter><Esc>", kThree, 3, 1},
    {"CtrlRightAndEnterOnAnEmptyCodeRefused", "<Down><Down><Down><Ctrl+Right><Enter><Esc>", kThree,
     3, 2},
    {"KeysOfColumnOneRefusedElsewhere", "<Enter><Ctrl+N><Ctrl+Y><Esc>", kThree, 3, 2},
    {"UpOnThePagesFirstRowRefused", "<Up><Esc>", kThree, 3, 1},
    {"DownBelowTheLastCodeRefused", "<Down><Down><Down><Down><Esc>", kThree, 3, 1},
    {"PagesRefusedOnAShortTable", "<PgUp><PgDn><Ctrl+PgUp><Ctrl+PgDn><Esc>", kThree, 3, 4},
    {"CtrlLeftOnTheFirstFieldRefused", "<Ctrl+Left><Esc>", kThree, 3, 1},
    {"DescriptionCutAt28",
     "<Down><Down><Down>X<Enter>1<Enter>0<Enter>ABCDEFGHIJKLMNOPQRSTUVWXYZ1234<Enter><Esc>",
     {kThree[0], kThree[1], kThree[2], {"X ", 1, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ12", ' ', ' '}},
     4,
     2},
    // The last used row shows single blanks and is saved, as a blank code.
    {"DeleteLeavesARowOfBlanksThatIsSaved",
     "<Ctrl+Y><Esc>",
     {kThree[1], kThree[2], {"  ", 0, 0, "", ' ', ' '}},
     3,
     0},
    // The new empty row ends the save: the file keeps its records.
    {"InsertedEmptyRowEndsTheSave", "<Down><Ctrl+N><Esc>", kThree, 1, 0},
    // After the insert the cursor is on the page's first row.
    {"InsertedRowFilled",
     "<Down><Ctrl+N><Down>5<Enter>5<Enter><Esc>",
     {kThree[0], {"5 ", 5, 0, "", ' ', ' '}, kThree[1], kThree[2]},
     4,
     0},
    {"CtrlLeftToTheRowAbove",
     "<Down><Down><Up><Ctrl+Left>7<Enter><Esc>",
     {{"20", 20, 0, "ORDINARIA", ' ', '7'}, kThree[1], kThree[2]},
     3,
     0},
};

INSTANTIATE_TEST_SUITE_P(Keys, VatCodesEdit, ::testing::ValuesIn(kEdits),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(VatCodesTest, ScreenShowsHeadingLegendsLabelsAndPage) {
  Codes(kThree);
  Write();
  RunTable("2", "<Snap OPEN><Esc>");
  const std::string open = SnapText("OPEN");
  EXPECT_NE(open.find("     T A B E L L E     A Z I E N D A L I"), std::string::npos);
  EXPECT_NE(open.find("S=Ventilaz.  P=Prorata  C=Decalage"), std::string::npos);
  EXPECT_NE(open.find("0=Escl. 1=Imponib. 2=Esente"), std::string::npos);
  EXPECT_NE(open.find(" Pag.    1    Tipo   % IVA    Ind    Descrizione tipo IVA"),
            std::string::npos)
      << open;
  EXPECT_NE(open.find(" Codice        20    20      0       ORDINARIA"), std::string::npos) << open;
}

TEST_F(VatCodesTest, RowLabelInPromptColourWhileItsRowIsEdited) {
  Codes(kThree);
  Write();
  core::Runtime rt({{'F', Drive()}}, "<Down><Esc>");
  // The first key is two bytes beginning with NUL, so its length is given; built from the bare
  // literal, the string would end at the NUL and be empty.
  auto owned = std::make_unique<testkit::ClockKeys>(
      rt.console.screen, std::vector<std::string>{std::string("\0P", 2), "\x1b"}, 36000.0, 0.05);
  // The raw pointer is taken before the move, since the runtime owns the keys afterwards; it may
  // be used while rt still holds them.
  testkit::ClockKeys* keys = owned.get();
  rt.UseKeys(std::move(owned));
  RunTableIn(rt, "2");
  ASSERT_GE(keys->seen.size(), 2u);
  const auto colour = [](const screen::Screen& s, int row) { return s.At(row, 2).attr & 15; };
  EXPECT_EQ(colour(keys->seen[0], 10), 11);  // PromptColour on row 1 while it is edited
  EXPECT_EQ(colour(keys->seen[0], 11), 7);
  EXPECT_EQ(colour(keys->seen[1], 10), 7);
  EXPECT_EQ(colour(keys->seen[1], 11), 11);
}

// Thirteen codes fill the first page.
std::vector<Row> Page(int rows) {
  // The array holds 13 codes, so `rows` must stay within 0 to 13.
  static const char* const kCodes[] = {"A1", "A2", "A3", "A4", "A5", "A6", "A7",
                                       "A8", "A9", "B1", "B2", "B3", "B4"};
  std::vector<Row> out;
  for (int i = 0; i < rows; ++i) out.push_back({kCodes[i], 10, 0, "X"});
  return out;
}

TEST_F(VatCodesTest, EnterOnTheLastFieldOfThePageStaysAndPgDnGoesOn) {
  Codes(Page(13));
  Write();
  // Twelve Downs reach row 13, and five Ctrl+Rights go from the code to the annex, the sixth and
  // last field. After PgDn the z becomes the first code of page 2, which is record 13 + 1 = 14.
  const ProgramOutcome o = RunTable("2", Repeat("<Down>", 12) + Repeat("<Ctrl+Right>", 5) +
                                             "<Enter><PgDn><Snap NEXT>z<Enter><Esc>");
  EXPECT_EQ(o.beeps, 1);
  std::vector<Row> rows = Page(13);
  rows.push_back({"Z ", 0, 0, "", ' ', ' '});
  EXPECT_EQ(Table(), Bytes(rows));
  EXPECT_NE(SnapText("NEXT").find(" Pag.    2"), std::string::npos);
  EXPECT_EQ(Lookup("TABIVA", "Z "), 14);
}

TEST_F(VatCodesTest, DownStopsAtThePagesLastRow) {
  Codes(Page(13));
  Write();
  const ProgramOutcome o = RunTable("2", Repeat("<Down>", 13) + "<Esc>");
  EXPECT_EQ(o.beeps, 1);
  EXPECT_EQ(Table(), Bytes(Page(13)));
}

TEST_F(VatCodesTest, InsertingIntoAFullTableLosesItsLastRow) {
  std::vector<Row> full;
  // Row keeps bare pointers into these strings, so they are all built before c_str() is taken:
  // growing the vector afterwards could move short strings and leave the pointers dangling.
  static std::vector<std::string> codes;
  codes.clear();
  for (int i = 0; i < 130; ++i)
    codes.push_back(std::string(1, static_cast<char>('A' + i / 10)) + std::to_string(i % 10));
  for (const std::string& c : codes) full.push_back({c.c_str(), 1, 0, "F"});
  Codes(full);
  Write();
  const ProgramOutcome o = RunTable("2", "<Ctrl+N>new<Enter><Esc>");
  EXPECT_EQ(o.beeps, 1);  // the third letter does not fit the code
  std::vector<Row> saved = {{"NE", 0, 0, "", ' ', ' '}};
  saved.insert(saved.end(), full.begin(), full.end() - 1);
  EXPECT_EQ(Table(), Bytes(saved));
  // The codes run from A0 to M9. The inserted row pushes each one down by one, so M8 goes from
  // record 129 to 130, the last, and M9 drops out of the index.
  EXPECT_EQ(Lookup("TABIVA", "M9"), 0);
  EXPECT_EQ(Lookup("TABIVA", "M8"), 130);
}

TEST_F(VatCodesTest, EmptyTableOpensEmptyAndLeavesTheFileAsItWas) {
  Codes({});
  Write();
  // Leaves the table at zero bytes after Write(), so the program meets a file that is present but
  // has no records.
  SetFile("TABIVA.SYS", "");
  const ProgramOutcome o = RunTable("2", "<Enter><Esc>");
  EXPECT_EQ(o.beeps, 1);
  EXPECT_EQ(Table(), "");
  EXPECT_TRUE(Index().empty());
  EXPECT_EQ(Lookup("TABIVA", "20"), 0);  // the index is there, and empty
}

TEST_F(VatCodesTest, MissingFileIsCreatedEmpty) {
  Write();
  std::filesystem::remove(Drive() / "TABIVA.SYS");
  RunTable("2", "<Esc>");
  EXPECT_EQ(Table(), "");
}

}  // namespace
}  // namespace suite::tables
