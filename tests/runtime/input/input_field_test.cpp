#include "runtime/input/input_field.h"

#include <gtest/gtest.h>

#include "console_fixture.h"
#include "runtime/input/keys.h"

namespace suite::input {
namespace {

class InputFieldTest : public ConsoleTest {
 protected:
  struct Outcome {
    std::string result;
    int beeps;
  };
  Outcome Edit(const std::string& kind, int length, const std::string& def,
               const std::string& script, int mode = 0) {
    Keys(script);
    backend_.beeps = 0;
    console_.insert = false;
    console_.input_mode = mode;
    std::string result = "unset";
    InputField(console_, result, 10, 5, length, kind, def);
    EXPECT_EQ(keys_->KeysLeft(), 0u) << "keys left over from: " << script;
    return {result, backend_.beeps};
  }
};

struct EditCase {
  const char* what;
  std::string kind;
  int length;
  std::string def;
  std::string script;
  std::string result;
  int beeps;
  int mode = 0;
};

TEST_F(InputFieldTest, Editing) {
  const EditCase cases[] = {
      {"free text is upper-cased", "", 10, "", "abc<Enter>", "ABC", 0},
      {"blank kind alike", " ", 10, "", "x y<Enter>", "X Y", 0},
      {"M keeps the case", " M", 10, "", "abc<Enter>", "abc", 0},
      {"the default comes back as it is", " ", 10, "hello", "<Enter>", "hello", 0},
      {"trailing blanks go, leading stay", " M", 10, "  AB  ", "<Enter>", "  AB", 0},
      {"default cut to the field", " M", 3, "abcdef", "<Enter>", "abc", 0},
      {"code page 437 characters", " M", 10, "", "gi\xC3\xA0<Enter>", "gi\x85", 0},
      {"overwrite from the start", " M", 5, "abcde", "XY<Enter>", "XYcde", 0},
      {"insert pushes right", " M", 6, "abcd", "<Ins>XY<Enter>", "XYabcd", 0},
      {"insert into a full field beeps", " M", 4, "abcd", "<Ins>X<Enter>", "abcd", 1},
      {"Ins twice is overwrite again", " M", 4, "abcd", "<Ins><Ins>X<Enter>", "Xbcd", 0},
      {"Home and End", " M", 10, "abc", "<End>X<Home>Y<Enter>", "YbcX", 0},
      {"Left and Right", " M", 10, "abc", "<Right><Right>Z<Left><Left>Q<Enter>", "aQZ", 0},
      {"Left at the start beeps", " M", 10, "abc", "<Left><Enter>", "abc", 1},
      {"Right past the end beeps", " M", 3, "abc", "<End><Right><Enter>", "abc", 1},
      {"Backspace at the end", " M", 10, "abcd", "<End><Backspace><Backspace><Enter>", "ab", 0},
      {"Backspace closes up", " M", 10, "abcd", "<Right><Right><Backspace><Enter>", "acd", 0},
      {"Backspace at the start beeps", " M", 10, "abcd", "<Backspace><Enter>", "abcd", 1},
      {"Del closes up", " M", 10, "abcd", "<Right><Del><Enter>", "acd", 0},
      {"Del past the end beeps", " M", 4, "abcd", "<End><Del><Enter>", "abcd", 1},
      {"typing past the end beeps", " M", 3, "", "abcd<Enter>", "abc", 1},
      {"everything deleted", " M", 5, "abc", "<Del><Del><Del><Enter>", "", 0},
      {"numbers", "N", 10, "", "-12.5,3+a <Enter>", "-12.5,3+", 2},
      {"letters and blank, upper-cased", "A", 3, "", "s1 n<Enter>", "S N", 1},
      {"letters in mixed case", "AM", 2, "", "sN<Enter>", "sN", 0},
      {"lower-case kind letter", "a", 1, "S", "n<Enter>", "N", 0},
      {"date typed over the default", "D", 8, "01/01/03", "150299<Enter>", "15/02/99", 0},
      {"date typed with separators", "D", 8, "01/01/03", "15/02/99<Enter>", "15/02/99", 0},
      {"date separators put in place", "D", 8, "", "3112<Enter>", "31/12/", 0},
      {"a date left empty is empty", "D", 8, "", "<Enter>", "", 0},
      {"a date wiped is empty", "D", 8, "01/01/03",
       "<End><Backspace><Backspace><Backspace><Backspace><Backspace><Backspace><Enter>", "", 0},
      {"date refuses letters", "D", 8, "01/01/03", "a<Enter>", "01/01/03", 1},
      {"date refuses a stray separator", "D", 8, "01/01/03", "1/<Enter>", "11/01/03", 1},
      {"date is always overwrite", "D", 8, "01/01/03", "<Ins>9<Enter>", "91/01/03", 0},
      {"date Backspace blanks digits", "D", 8, "01/01/03",
       "<End><Backspace><Backspace><Backspace><Enter>", "01/0 /", 0},
      {"date cursor steps over separators", "D", 8, "01/01/03",
       "<Right><Right>7<Left><Left>5<Enter>", "05/71/03", 0},
      {"date Del on a digit blanks it", "D", 8, "01/01/03", "<Del><Enter>", " 1/01/03", 0},
      {"date full beeps", "D", 8, "01/01/03", "<End>1<Enter>", "01/01/03", 1},
      {"input mode 4 upper-cases", " M", 4, "", "ab<Enter>", "AB", 0, 4},
      {"function and control keys beep", " M", 4, "ab", "<F1><Ctrl+A><Ins><Enter>", "ab", 2},
  };
  for (const EditCase& c : cases) {
    const Outcome got = Edit(c.kind, c.length, c.def, c.script, c.mode);
    EXPECT_EQ(got.result, c.result) << c.what;
    EXPECT_EQ(got.beeps, c.beeps) << c.what;
  }
}

TEST_F(InputFieldTest, LeavingKeysGiveTheirCodeAndDropTheEdit) {
  const std::string keys[] = {"<Esc>",       "<Tab>",       "<Up>",        "<Down>",
                              "<PgUp>",      "<PgDn>",      "<Ctrl+Left>", "<Ctrl+Right>",
                              "<Ctrl+PgUp>", "<Ctrl+PgDn>", "<Ctrl+N>",    "<Ctrl+Y>",
                              "<Ctrl+S>"};
  const std::string codes[] = {"\x1b",
                               "\t",
                               std::string("\0H", 2),
                               std::string("\0P", 2),
                               std::string("\0I", 2),
                               std::string("\0Q", 2),
                               std::string("\0s", 2),
                               std::string("\0t", 2),
                               std::string("\0\x84", 2),
                               std::string("\0v", 2),
                               "\x0e",
                               "\x19",
                               "\x13"};
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    const Outcome got = Edit(" M", 6, "abc", "XY" + keys[i]);
    EXPECT_EQ(got.result, codes[i]) << keys[i];
    EXPECT_EQ(got.beeps, 0) << keys[i];
    EXPECT_EQ(Row(5), std::string(9, ' ') + "abc") << keys[i];  // the default is shown again
    EXPECT_TRUE(IsLeavingKey(codes[i])) << keys[i];
  }
  EXPECT_FALSE(IsLeavingKey("\r"));
  EXPECT_FALSE(IsLeavingKey(key::Function(1)));
}

// A caller's own keys leave as the leaving keys do; the same keys beep in
// a field that does not name them.
TEST_F(InputFieldTest, KeysTheCallerNamesLeaveToo) {
  const std::string ctrl_q = key::Control('Q'), f9 = key::Function(9);
  const std::string_view own[] = {ctrl_q, f9};
  struct Case {
    const char* script;
    std::string result;
  };
  const Case cases[] = {{"XY<Ctrl+Q>", ctrl_q}, {"XY<F9>", f9}, {"XY<Esc>", "\x1b"}};
  for (const Case& c : cases) {
    Keys(c.script);
    backend_.beeps = 0;
    std::string result;
    InputField(console_, result, 10, 5, 6, " M", "abc", own);
    EXPECT_EQ(result, c.result) << c.script;
    EXPECT_EQ(backend_.beeps, 0) << c.script;
    EXPECT_EQ(Row(5), std::string(9, ' ') + "abc") << c.script;
  }
  EXPECT_EQ(Edit(" M", 6, "abc", "<Ctrl+Q><F9><Enter>").beeps, 2);
}

TEST_F(InputFieldTest, DrawsInTheSelectedColoursAndLeavesTheCursorAsFound) {
  console_.screen.PrintAt(5, 1, std::string(80, '.'));
  console_.screen.SetTextColour(0x1E);
  console_.screen.ShowCursor(false);
  const Outcome got = Edit(" M", 6, "ab", "<End>c<Enter>");
  EXPECT_EQ(got.result, "abc");
  // While editing: the default padded to six cells, the cursor on it.
  EXPECT_EQ(Seen(0).RowText(5),
            "........."
            "ab    " +
                std::string(65, '.'));
  EXPECT_TRUE(Seen(0).CursorVisible());
  EXPECT_EQ(Seen(0).CursorColumn(), 10);
  EXPECT_EQ(Seen(1).CursorColumn(), 12);  // after End
  EXPECT_EQ(Seen(2).CursorColumn(), 13);  // after typing
  for (int c = 10; c < 16; ++c) EXPECT_EQ(console_.screen.At(5, c).attr, 0x1E) << c;
  EXPECT_EQ(console_.screen.At(5, 16).ch, '.');
  EXPECT_EQ(Row(5),
            "........."
            "abc   " +
                std::string(65, '.'));
  EXPECT_FALSE(console_.screen.CursorVisible());
}

TEST_F(InputFieldTest, InsertModeShowsABlockCursorAndCarriesOver) {
  Keys("<Ins>x<Enter>");
  std::string result;
  InputField(console_, result, 1, 1, 5, " M", "");
  EXPECT_FALSE(Seen(0).CursorBlock());
  EXPECT_TRUE(Seen(1).CursorBlock());
  EXPECT_FALSE(console_.screen.CursorBlock());
  Keys("y<Enter>");
  InputField(console_, result, 1, 1, 5, " M", "abc");
  EXPECT_EQ(result, "yabc");  // still inserting in the next field
}

TEST_F(InputFieldTest, WideLengthShowsPartAndScrolls) {
  // 5150: 20 cells shown, 30 characters typed.
  const std::string typed = "abcdefghijklmnopqrstuvwxy";  // 25
  const Outcome got = Edit(" M", 5150, "", typed + "<Enter>");
  EXPECT_EQ(got.result, typed);
  EXPECT_EQ(got.beeps, 0);
  // Before the last key the view had scrolled to keep the cursor in sight.
  const screen::Screen& last = Seen(typed.size());
  EXPECT_EQ(last.RowText(5), std::string(9, ' ') + "ghijklmnopqrstuvwxy");
  EXPECT_EQ(last.CursorColumn(), 29);
  // Afterwards the field shows its start again, in its 20 cells.
  EXPECT_EQ(Row(5), std::string(9, ' ') + "abcdefghijklmnopqrst");

  const Outcome full = Edit(" M", 5150, std::string(30, 'z'), "<End>a<Enter>");
  EXPECT_EQ(full.result, std::string(30, 'z'));
  EXPECT_EQ(full.beeps, 1);
}

TEST_F(InputFieldTest, FieldIsClippedAtTheRightEdge) {
  Keys("<End>abc<Enter>");
  std::string result;
  InputField(console_, result, 76, 3, 10, " M", "12345678");
  EXPECT_EQ(result, "12345678ab");
  EXPECT_EQ(backend_.beeps, 1);
  EXPECT_EQ(Row(3), std::string(75, ' ') + "12345");
  EXPECT_EQ(console_.screen.At(3, 80).ch, '5');
}

}  // namespace
}  // namespace suite::input
