#include "shared/select/select_list.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "runtime/input/keys.h"
#include "shared/select/list_fixture.h"

namespace suite::select {
namespace {

namespace key = input::key;

std::string S(std::string_view k) { return std::string(k); }

bool SameCells(const screen::Screen& a, const screen::Screen& b) {
  for (int r = 1; r <= screen::kRows; ++r)
    for (int c = 1; c <= screen::kColumns; ++c)
      if (!(a.At(r, c) == b.At(r, c))) return false;
  return true;
}

TEST(ListGeometry, FromListWidthAndScreenRows) {
  struct Case {
    int list_width, screen_rows, left, bottom, lines, text_width;
  };
  const Case cases[] = {
      {40, 25, 39, 22, 14, 37}, {78, 25, 1, 22, 14, 75},
      {26, 25, 53, 22, 14, 23}, {40, 20, 39, 17, 9, 37},
      {40, 12, 39, 9, 1, 37},   {0, 25, 1, 22, 14, 75},   // no usable width: the widest window
      {120, 25, 1, 22, 14, 75}, {40, 0, 39, 22, 14, 37},  // ScreenRows never set: 25
      {40, 11, 39, 22, 14, 37},
  };
  for (const Case& c : cases) {
    const ListGeometry g = GeometryOf(c.list_width, c.screen_rows);
    EXPECT_EQ(g.left, c.left) << c.list_width << " " << c.screen_rows;
    EXPECT_EQ(g.right, 79);
    EXPECT_EQ(g.page_column, 72);
    EXPECT_EQ(g.top, 4);
    EXPECT_EQ(g.bottom, c.bottom) << c.list_width << " " << c.screen_rows;
    EXPECT_EQ(g.lines, c.lines) << c.list_width << " " << c.screen_rows;
    EXPECT_EQ(g.text_width, c.text_width) << c.list_width << " " << c.screen_rows;
  }
}

// A window narrower than its footer (23 characters in W) or its title (in
// W - 6) is widened to the left until both fit, up to the widest window.
TEST(ListGeometry, NarrowWindowsAreWidenedForTheirTexts) {
  struct Case {
    int list_width;
    std::size_t title;
    int left, text_width;
  };
  const Case cases[] = {
      {4, 0, 53, 23},   {25, 0, 53, 23},  {26, 13, 53, 23},  // the footer decides
      {10, 21, 49, 27}, {30, 21, 49, 27}, {31, 21, 48, 28},  // the title decides
      {40, 21, 39, 37}, {78, 69, 1, 75},  {40, 90, 1, 75},   // no wider than the screen
  };
  for (const Case& c : cases) {
    const ListGeometry g = GeometryOf(c.list_width, 25, c.title);
    EXPECT_EQ(g.left, c.left) << c.list_width << " " << c.title;
    EXPECT_EQ(g.text_width, c.text_width) << c.list_width << " " << c.title;
    EXPECT_EQ(g.title_room, c.text_width - 6);
  }
}

TEST(ListGeometry, CentringRoundsHalvesToEven) {
  EXPECT_EQ(CentringBlanks(37 - 6, 17), 7);  // 7
  EXPECT_EQ(CentringBlanks(36, 23), 6);      // 6.5
  EXPECT_EQ(CentringBlanks(38, 23), 8);      // 7.5
  EXPECT_EQ(CentringBlanks(10, 40), 0);      // no room: no blanks
}

TEST_F(ListTest, DrawsWindowTitleRulesPageAndClosesCleanly) {
  Open(40);
  Add("C03", "TERZO");
  Add("C01", "PRIMO");
  Add("C02", "SECONDO");
  screen().PrintAt(12, 30, "sotto la lista");
  const screen::Screen before = screen();
  Keys({S(key::kEnter), S(key::kEsc)});
  EXPECT_EQ(SelectRecord(rt(), library(), 1, 1), 0);
  ASSERT_EQ(keys().shots.size(), 2u);
  const screen::Screen& s = keys().shots[1];

  // The window: columns 39 to 79, rows 4 to 22, nothing left of it.
  EXPECT_EQ(s.At(4, 39).ch, 0xC9);
  EXPECT_EQ(s.At(4, 79).ch, 0xBB);
  EXPECT_EQ(s.At(22, 39).ch, 0xC8);
  EXPECT_EQ(s.At(22, 79).ch, 0xBC);
  EXPECT_EQ(Cells(s, 12, 30, 38), "sotto la ");
  // Title centred in (37 - 17 - 6) / 2 = 7 blanks, page number at column
  // 72, ending inside the frame.
  EXPECT_EQ(Cells(s, 5, 40, 63), std::string(7, ' ') + "SELEZIONE CLI.TRK");
  EXPECT_EQ(Cells(s, 5, 72, 79), "Pag.  1\xBA");
  EXPECT_EQ(Cells(s, 6, 40, 78), std::string(39, '\xCD'));
  // Lines: 37 characters of text between the marks or blanks.
  const std::string first = " C01    PRIMO          ";
  EXPECT_EQ(Cells(s, 7, 40, 78), "\x10" + first + std::string(37 - first.size(), ' ') + "\x11");
  EXPECT_EQ(Cells(s, 8, 40, 78), "  C02    SECONDO        " + std::string(37 - 23 + 1, ' '));
  EXPECT_EQ(s.At(7, 41).attr, screen::Attribute(kWindow, kNormal));
  EXPECT_EQ(s.At(8, 41).attr, screen::Attribute(kNormal, kWindow));
  // Line 14 would lie on the lower rule: with no line the rule stays.
  EXPECT_EQ(Cells(s, 10, 40, 78), std::string(39, ' '));
  EXPECT_EQ(Cells(s, 19, 40, 78), std::string(39, ' '));
  EXPECT_EQ(Cells(s, 20, 40, 78), std::string(39, '\xCD'));
  EXPECT_EQ(s.At(20, 40).attr, screen::Attribute(kAccent, kWindow));
  EXPECT_EQ(Cells(s, 21, 40, 78),
            std::string(7, ' ') + "\x18 \x19 PgUp PgDn Enter Esc" + std::string(9, ' '));
  EXPECT_FALSE(s.CursorVisible());

  EXPECT_TRUE(SameCells(screen(), before));
  EXPECT_EQ(screen().SavedAreas(), 0u);
}

// Whatever the list's width and title, every text stands inside the frame:
// the frame is whole, the title ends before the page text, the footer
// inside, and the short page keeps its lower rule.
TEST_F(ListTest, TextsStayInsideTheFrame) {
  struct Case {
    int list_width;
    const char* layout;
    int left;
  };
  const Case cases[] = {
      {10, "TCP.TRK", 53},      // the footer widens it
      {20, "CLIENTI.TRK", 49},  // the title widens it
      {40, "CLI.TRK", 39},
      {78, "CLI.TRK", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.list_width << " " << c.layout);
    Open(c.list_width, c.layout);
    if (c.list_width == 10) Add("C01", "PRIMO");
    Keys({S(key::kEnter), S(key::kEsc)});
    EXPECT_EQ(SelectRecord(rt(), library(), 1, 1), 0);
    const screen::Screen& s = keys().shots.back();
    EXPECT_EQ(s.At(4, c.left).ch, 0xC9);
    for (int row = 5; row <= 21; ++row) {
      EXPECT_EQ(s.At(row, c.left).ch, 0xBA) << "row " << row;
      EXPECT_EQ(s.At(row, 79).ch, 0xBA) << "row " << row;
    }
    const std::string title = std::string("SELEZIONE ") + c.layout;
    const std::string row5 = Cells(s, 5, c.left + 1, 78);
    const std::size_t at = row5.find(title);
    ASSERT_NE(at, std::string::npos) << row5;
    EXPECT_LT(c.left + 1 + static_cast<int>(at + title.size()), 72) << row5;
    EXPECT_EQ(Cells(s, 5, 71, 78), " Pag.  1");
    EXPECT_NE(Cells(s, 21, c.left + 1, 78).find("\x18 \x19 PgUp PgDn Enter Esc"),
              std::string::npos);
    EXPECT_EQ(Cells(s, 20, c.left + 1, 78), std::string(static_cast<size_t>(78 - c.left), '\xCD'));
  }
}

TEST_F(ListTest, KeysOfTheList) {
  Open();
  std::map<std::string, std::int32_t> rec;
  rec["C03"] = Add("C03", "TERZO");
  rec["C01"] = Add("C01", "PRIMO");
  rec["C02"] = Add("C02", "SECONDO");
  const std::string enter = S(key::kEnter);
  struct Case {
    std::vector<std::string> keys;
    std::int32_t result;
  };
  const std::vector<Case> cases = {
      {{enter, enter}, rec["C01"]},
      {{enter, S(key::kDown), enter}, rec["C02"]},
      {{enter, S(key::kDown), S(key::kDown), S(key::kDown), enter}, rec["C01"]},  // wraps
      {{enter, S(key::kUp), enter}, rec["C03"]},
      {{enter, S(key::kDown), S(key::kTab)}, -rec["C02"]},
      {{enter, S(key::kEsc)}, 0},
      {{enter, S(key::kPgDn), enter}, rec["C01"]},  // the page is not full
      {{enter, S(key::kPgUp), enter}, rec["C01"]},  // already page 1
      {{enter, "x", key::Function(1), S(key::kDown), enter}, rec["C02"]},
      {{"C", "0", "2", enter, enter}, rec["C02"]},
      {{"c", "0", "2", enter, enter}, rec["C02"]},
      {{"C", "0", "2", "5", enter, enter}, rec["C03"]},  // the next greater key
      {{S(key::kEsc)}, 0},
      {{S(key::kUp)}, 0},
  };
  for (const Case& c : cases) {
    Keys(c.keys);
    std::string what;
    for (const std::string& k : c.keys) what += (k.size() == 1 && k[0] >= ' ') ? k : "<key>";
    EXPECT_EQ(SelectRecord(rt(), library(), 1, 1), c.result) << what;
    EXPECT_EQ(keys().Asked(), c.keys.size()) << what;
  }
}

TEST_F(ListTest, NothingToListClosesAtOnce) {
  Open();
  Add("C01", "PRIMO");
  Add("C02", "SECONDO");
  const screen::Screen before = screen();
  struct Case {
    std::string filter;
    std::string start;
  };
  const Case cases[] = {
      {"", "D"},              // start key beyond the last key
      {"$A2='NESSUNO'", ""},  // no record passes
      {"@A2>'X'", ""},        // the filter cannot be read
  };
  for (const Case& c : cases) {
    SelectStateOf(rt()).filter_text = c.filter;
    std::vector<std::string> k;
    for (char ch : c.start) k.push_back(std::string(1, ch));
    k.push_back(S(key::kEnter));
    Keys(k);
    EXPECT_EQ(SelectRecord(rt(), library(), 1, 1), 0) << c.filter << c.start;
    EXPECT_EQ(keys().Asked(), k.size()) << "no key is read once nothing is listed";
    EXPECT_TRUE(SameCells(screen(), before));
  }
}

// Sixty codes C01..C60, added from the last, names PARI or DISP by the
// code's parity.
class PagingTest : public ListTest {
 protected:
  void Fill(int count) {
    Open();
    for (int n = count; n >= 1; --n) {
      const std::string code = (n < 10 ? "C0" : "C") + std::to_string(n);
      rec[n] = Add(code, (n % 2 == 0 ? "PARI " : "DISP ") + std::to_string(n));
    }
  }
  // Selects with the keys; gives the result and the page shown last.
  std::int32_t Run(std::vector<std::string> k, std::string* page = nullptr) {
    k.insert(k.begin(), S(key::kEnter));
    k.push_back(S(key::kEnter));
    Keys(k);
    const std::int32_t result = SelectRecord(rt(), library(), 1, 1);
    if (page != nullptr) *page = Cells(keys().shots.back(), 5, 72, 78);
    return result;
  }
  std::map<int, std::int32_t> rec;
};

TEST_F(PagingTest, PagesInKeyOrder) {
  Fill(60);  // pages of 14: 1-14, 15-28, 29-42, 43-56, 57-60
  const std::string dn = S(key::kPgDn), up = S(key::kPgUp);
  struct Case {
    std::vector<std::string> keys;
    int code;
    std::string page;
  };
  const std::vector<Case> cases = {
      {{dn}, 15, "Pag.  2"},
      {{dn, S(key::kUp)}, 28, "Pag.  2"},
      {{dn, dn, up}, 15, "Pag.  2"},
      {{dn, dn, dn, dn}, 57, "Pag.  5"},
      {{dn, dn, dn, dn, dn}, 57, "Pag.  5"},  // page 5 is not full
      {{dn, dn, dn, dn, up}, 43, "Pag.  4"},  // back from the short last page
      {{dn, dn, dn, dn, up, up, up, up}, 1, "Pag.  1"},
      {{dn, dn, dn, dn, up, dn, S(key::kDown)}, 58, "Pag.  5"},
  };
  for (const Case& c : cases) {
    std::string page;
    EXPECT_EQ(Run(c.keys, &page), rec[c.code]) << "code " << c.code;
    EXPECT_EQ(page, c.page) << "code " << c.code;
  }
}

TEST_F(PagingTest, FullLastPageKeepsItsPlace) {
  Fill(28);  // two full pages and nothing after
  const std::string dn = S(key::kPgDn), up = S(key::kPgUp);
  std::string page;
  EXPECT_EQ(Run({dn, dn}, &page), rec[15]);
  EXPECT_EQ(page, "Pag.  2");
  EXPECT_EQ(Run({dn, dn, S(key::kDown)}, &page), rec[16]);
  EXPECT_EQ(Run({dn, dn, up}, &page), rec[1]);
  EXPECT_EQ(page, "Pag.  1");
}

TEST_F(PagingTest, FilteredPagesComeBackExactly) {
  Fill(60);
  SelectStateOf(rt()).filter_text = "$A2,1,4='PARI'";  // 30 lines: 2..28, 30..56, 58 and 60
  const std::string dn = S(key::kPgDn), up = S(key::kPgUp);
  struct Case {
    std::vector<std::string> keys;
    int code;
  };
  const std::vector<Case> cases = {
      {{}, 2},
      {{S(key::kDown)}, 4},
      {{dn}, 30},
      {{dn, dn}, 58},
      {{dn, dn, dn}, 58},
      {{dn, dn, S(key::kUp)}, 60},
      {{dn, dn, up}, 30},
      {{dn, dn, up, up}, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.keys), rec[c.code]) << "code " << c.code;
}

}  // namespace
}  // namespace suite::select
