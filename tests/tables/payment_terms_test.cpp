// The payment terms table as the user edits it: repeated codes after
// "Codice Multiplo?", the payment means copied from the code's other row,
// byte and integer fields, and values that cannot be stored; TABPAG.SYS
// checked byte for byte and its index key by key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/basic/codec.h"
#include "shared/error_trap.h"
#include "tables/company_tables.h"
#include "tables/setupco_archives.h"
#include "tables/setupco_fixture.h"

namespace suite::tables {
namespace {

struct Term {
  std::string code;
  std::string type = " ";
  int percent = 0;
  std::string end_of_month = " ";
  int from = 0, to = 0, instalments = 0;
  int excluded1 = 0, excluded2 = 0, shift = 0;
  std::string due = " ";
  std::string means;
  std::string discount;
  char reserved = ' ';
};

std::string Bytes(const std::vector<Term>& terms) {
  std::string out;
  for (const Term& t : terms) {
    std::string b(50, ' ');
    basic::PutText(b, 0, 2, t.code);
    basic::PutText(b, 2, 1, t.type);
    basic::PutText(b, 3, 1, t.end_of_month);
    basic::PutInt16(b, 4, static_cast<std::int16_t>(t.from));
    basic::PutInt16(b, 6, static_cast<std::int16_t>(t.to));
    basic::PutInt16(b, 8, static_cast<std::int16_t>(t.instalments));
    basic::PutByte(b, 10, static_cast<std::uint8_t>(t.excluded1));
    basic::PutByte(b, 11, static_cast<std::uint8_t>(t.excluded2));
    basic::PutByte(b, 12, static_cast<std::uint8_t>(t.shift));
    basic::PutText(b, 13, 1, t.due);
    basic::PutText(b, 14, 30, t.means);
    basic::PutText(b, 44, 4, t.discount);
    basic::PutByte(b, 48, static_cast<std::uint8_t>(t.percent));
    b[49] = t.reserved;
    out += b;
  }
  return out;
}

const Term kFirst = {"01",  "1",   100, "S", 30, 60, 2, 8, 12, 5, "R", "RIMESSA DIRETTA",
                     "2.5", '\x07'};
// A negative range, as a typed minus sign gives it.
const Term kSecond = {"02", "2", 50, " ", -5, 0, 1, 0, 0, 0, " ", "", "", ' '};
const Term kThird = {"03", "3", 0, " ", 0, 0, 0, 0, 0, 0, " ", "BONIFICO", "", ' '};
const std::vector<Term> kThree = {kFirst, kSecond, kThird};

Term WithCode(Term t, std::string code) {
  t.code = std::move(code);
  return t;
}
Term WithMeans(Term t, std::string means) {
  t.means = std::move(means);
  return t;
}

class PaymentTermsTest : public SetupCoTest {
 protected:
  std::string Table() const { return FileBytes("TABPAG.SYS"); }
  std::vector<std::pair<std::string, int>> Index() {
    return IndexEntries("TABPAG", "TABPAG.SYS", 50);
  }
};

struct EditCase {
  const char* name;
  const char* keys;
  std::vector<Term> saved;
  std::vector<std::pair<std::string, int>> index;
  int beeps;
};

class PaymentTermsEdit : public PaymentTermsTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(PaymentTermsEdit, SavesWhatWasEdited) {
  const EditCase& c = GetParam();
  Write();
  SetFile("TABPAG.SYS", Bytes(kThree));
  const ProgramOutcome o = RunTable("1", c.keys);
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(o.keys_left, 0u);
  EXPECT_EQ(o.beeps, c.beeps);
  EXPECT_EQ(Table(), Bytes(c.saved));
  EXPECT_EQ(Index(), c.index);
}

const EditCase kEdits[] = {
    // The negative range keeps its sign, the reserved byte its value.
    {"EscAtOnceRewritesTheSameRecords", "<Esc>", kThree, {{"01", 1}, {"02", 2}, {"03", 3}}, 0},
    {"RepeatedCodeRefusedWithEsc",
     "<Down><Down><Down>01<Enter><Esc><Esc>",
     kThree,
     {{"01", 1}, {"02", 2}, {"03", 3}},
     1},
    {"RepeatedCodeTakenWithEnterCopiesTheMeans",
     "<Down><Down><Down>01<Enter><Enter><Esc>",
     {kFirst, kSecond, kThird, WithMeans({"01"}, "RIMESSA DIRETTA")},
     {{"01", 1}, {"01", 4}, {"02", 2}, {"03", 3}},
     0},
    {"RepeatedCodeOnARowWithoutMeansTakesThem",
     "<Down>01<Enter><Enter><Esc>",
     {kFirst, WithMeans(WithCode(kSecond, "01"), "RIMESSA DIRETTA"), kThird},
     {{"01", 1}, {"01", 2}, {"03", 3}},
     0},
    {"RepeatedCodeKeepsTheRowsOwnMeans",
     "<Down><Down>01<Enter>x<Esc>",
     {kFirst, kSecond, WithCode(kThird, "01")},
     {{"01", 1}, {"01", 3}, {"02", 2}},
     0},
    {"EmptyPercentSavedAsZero",
     "<Down><Down><Down>3<Enter>1<Enter><Enter><Esc>",
     {kFirst, kSecond, kThird, {"3 ", "1"}},
     {{"01", 1}, {"02", 2}, {"03", 3}, {"3 ", 4}},
     0},
};

INSTANTIATE_TEST_SUITE_P(Keys, PaymentTermsEdit, ::testing::ValuesIn(kEdits),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PaymentTermsTest, ScreenShowsPercentZeroAndTheMeansCutTo20) {
  Write();
  SetFile("TABPAG.SYS", Bytes({WithMeans({"3 ", "1"}, "BANCA " + std::string(24, 'M'))}));
  RunTable("1", "<Snap OPEN><Down>3<Enter><Snap ASK><Esc><Esc>");
  const std::string open = SnapText("OPEN");
  EXPECT_EQ(LineOf(open, 8), Line({{2, "Pag.    1"},
                                   {13,
                                    "Cod. Tipo %  FM Da- A  Rate Escl. Sh. Scad  Mezzo "
                                    "Pagamento     %Sc."}}));
  EXPECT_EQ(LineOf(open, 10), Line({{2, "Pagamento"},
                                    {14, "3"},
                                    {19, "1"},
                                    {23, "0"},
                                    {29, "0"},
                                    {33, "0"},
                                    {37, "0"},
                                    {41, "0"},
                                    {44, "0"},
                                    {47, "0"},
                                    {55, "BANCA " + std::string(14, 'M')}}));
  EXPECT_NE(SnapText("ASK").find("Codice Multiplo?"), std::string::npos) << SnapText("ASK");
  EXPECT_EQ(FileBytes("TABPAG.SYS"),
            Bytes({WithMeans({"3 ", "1"}, "BANCA " + std::string(24, 'M'))}));
}

// A value the field cannot hold: the error box for that row, which keeps
// the record the file has; the other rows are saved.
TEST_F(PaymentTermsTest, ByteTypedBelowZeroIsReportedAndTheOtherRowsSaved) {
  Write();
  SetFile("TABPAG.SYS", Bytes(kThree));
  const ProgramOutcome o =
      RunTable("1",
               "<Ctrl+Right><Ctrl+Right><Ctrl+Right><Ctrl+Right><Ctrl+Right><Ctrl+Right>"
               "<Ctrl+Right><Ctrl+Right><Ctrl+Right>-1<Enter><Down><Ctrl+Left>"
               "9<Enter><Esc><Snap BOX><Esc>");
  EXPECT_NE(LineOf(SnapText("BOX"), 11).find("Funzione Illegale"), std::string::npos)
      << SnapText("BOX");
  Term second = kSecond;
  second.shift = 9;
  EXPECT_EQ(Table(), Bytes({kFirst, second, kThird}));
  EXPECT_EQ(Index(), (std::vector<std::pair<std::string, int>>{{"01", 1}, {"02", 2}, {"03", 3}}));
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
}

TEST_F(PaymentTermsTest, ValuesThatDoNotFitTheirFieldsKeepTheirRecords) {
  Write();
  SetFile("TABPAG.SYS", Bytes(kThree));
  struct Case {
    int column;
    const char* value;
    const char* message;
  };
  const Case cases[] = {{5, "40000", "Valore Fuori Limiti"},
                        {6, "-32769", "Valore Fuori Limiti"},
                        {3, "256", "Funzione Illegale"},
                        {8, "300", "Funzione Illegale"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    core::Runtime rt({{'F', Drive()}}, "<Snap OVER><Esc>", SnapDir().string());
    PrepareBlock(rt, "1");
    shared::RunFrame(rt, shared::Program::kSetupCo, [&](core::Runtime& r) {
      TableFile file(r, ledger::OtherFile::kPaymentTerms);
      ASSERT_TRUE(file.Open());
      TableGrid grid(DescriptionOf(*FindCompanyTable(1)));
      LoadPaymentTerms(r, file, grid);
      grid.At(1, 7) = "4";
      grid.At(2, c.column) = c.value;
      grid.At(3, 12) = "CONTANTI";
      SavePaymentTerms(r, file, grid);
    });
    EXPECT_NE(LineOf(SnapText("OVER"), 11).find(c.message), std::string::npos) << SnapText("OVER");
    Term first = kFirst;
    first.instalments = 4;
    EXPECT_EQ(Table(), Bytes({first, kSecond, WithMeans(kThird, "CONTANTI")}));
    EXPECT_EQ(Lookup("TABPAG", "02"), 2);
    SetFile("TABPAG.SYS", Bytes(kThree));
  }
}

}  // namespace
}  // namespace suite::tables
