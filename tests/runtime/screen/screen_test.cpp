#include "runtime/screen/screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/scratch_dir.h"

namespace suite::screen {
namespace {

// The characters of one row as code page 437 bytes, trailing blanks kept.
std::string RowBytes(const Screen& s, int row) {
  std::string out;
  for (int c = 1; c <= kColumns; ++c) out.push_back(static_cast<char>(s.At(row, c).ch));
  return out;
}

TEST(Screen, StartsAsValueInitialisedCells) {
  const Screen s;
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kColumns; ++c) ASSERT_EQ(s.At(r, c), Cell{}) << r << "," << c;
  EXPECT_EQ(s.CursorRow(), 1);
  EXPECT_EQ(s.CursorColumn(), 1);
  EXPECT_EQ(s.RowText(1), "");
}

TEST(Screen, PrintsAtTheCursorClippedAtTheEdges) {
  struct Case {
    int row, col;
    std::string text;
    int first_col;        // where the visible part starts
    std::string visible;  // what lands on the row
    int cursor_col;       // where the cursor ends
  };
  const Case cases[] = {
      {5, 10, "abc", 10, "abc", 13},
      {5, 78, "abcdef", 78, "abc", 80},  // cut at the right edge
      {5, 80, "xy", 80, "x", 80},
      {5, -1, "abcdef", 1, "cdef", 5},  // starts left of the screen
      {5, 1, std::string(100, 'z'), 1, std::string(80, 'z'), 80},
  };
  for (const Case& c : cases) {
    Screen s;
    s.PrintAt(c.row, c.col, c.text);
    std::string expected(kColumns, '\0');
    expected.replace(static_cast<std::size_t>(c.first_col - 1), c.visible.size(), c.visible);
    EXPECT_EQ(RowBytes(s, c.row), expected) << c.text << " at " << c.col;
    EXPECT_EQ(s.CursorColumn(), c.cursor_col) << c.text << " at " << c.col;
    EXPECT_EQ(RowBytes(s, c.row - 1), std::string(kColumns, '\0'));
    EXPECT_EQ(RowBytes(s, c.row + 1), std::string(kColumns, '\0'));
  }
}

TEST(Screen, RowsOutsideTheScreenPrintNothingAndTheCursorStaysOnIt) {
  Screen s;
  s.PrintAt(0, 1, "lost");
  s.PrintAt(26, 1, "lost");
  for (int r = 1; r <= kRows; ++r) EXPECT_EQ(s.RowText(r), "") << r;
  s.Locate(99, -4);
  EXPECT_EQ(s.CursorRow(), kRows);
  EXPECT_EQ(s.CursorColumn(), 1);
  s.Put(0, 0, Cell{'x', 7});
  s.Fill(-5, -5, 0, 100, Cell{'x', 7});
  EXPECT_EQ(s.At(0, 0), Cell{});
  for (int r = 1; r <= kRows; ++r) EXPECT_EQ(s.RowText(r), "") << r;
}

TEST(Screen, PrintContinuesAtTheCursorInTheSelectedColours) {
  Screen s;
  s.SetTextColour(14);
  s.SetBackColour(1);
  s.Locate(3, 4);
  s.Print("ab");
  s.SetTextColour(2);
  s.Print("c");
  EXPECT_EQ(s.RowText(3), "   abc");
  EXPECT_EQ(s.At(3, 4), (Cell{'a', 0x1E}));
  EXPECT_EQ(s.At(3, 6), (Cell{'c', 0x12}));
}

TEST(Screen, ColourValues) {
  struct Case {
    int text, back;  // values given, in this order
    int want_text, want_back;
  };
  const Case cases[] = {
      {7, 0, 7, 0},         {15, 4, 15, 4},
      {0x1E, -1, 0xE, 0x1},  // an attribute as text colour selects both
      {3, 0x4F, 0xF, 0x4},   // an attribute as background selects both
      {-3, -1, 7, 0},        // negative values change nothing
      {0x12F, 2, 0xF, 2},    // above 255: the low byte
  };
  for (const Case& c : cases) {
    Screen s;
    s.SetTextColour(c.text);
    s.SetBackColour(c.back);
    EXPECT_EQ(s.TextColour(), c.want_text) << c.text << "/" << c.back;
    EXPECT_EQ(s.BackColour(), c.want_back) << c.text << "/" << c.back;
    EXPECT_EQ(s.SelectedAttribute(), Attribute(c.want_text, c.want_back));
  }
}

TEST(Screen, ClearAndClearFromUseTheSelectedBackground) {
  Screen s;
  for (int r = 1; r <= kRows; ++r) s.PrintAt(r, 1, "row");
  s.SetBackColour(1);
  s.ClearFrom(24);
  EXPECT_EQ(s.RowText(23), "row");
  EXPECT_EQ(s.RowText(24), "");
  EXPECT_EQ(s.At(25, 80), (Cell{' ', 0x17}));
  EXPECT_EQ(s.CursorRow(), 24);
  s.ClearFrom(26);  // below the screen: nothing
  EXPECT_EQ(s.RowText(23), "row");
  s.Locate(9, 9);
  s.SetBackColour(2);
  s.Clear();
  EXPECT_EQ(s.At(1, 1), (Cell{' ', 0x27}));
  EXPECT_EQ(s.RowText(23), "");
  EXPECT_EQ(s.CursorRow(), 1);
  EXPECT_EQ(s.CursorColumn(), 1);
}

TEST(Screen, SavedAreasComeBackInStackOrder) {
  Screen s;
  s.PrintAt(10, 20, "original");
  s.Locate(2, 3);
  s.ShowCursor(true);
  s.SaveArea(10, 20, 12, 40);
  s.PrintAt(10, 20, "first box");
  s.ShowCursor(false);
  s.SaveArea(12, 40, 9, 20);  // corners in the other order
  s.PrintAt(10, 20, "second");
  s.PrintAt(5, 1, "outside both");
  ASSERT_EQ(s.SavedAreas(), 2u);

  EXPECT_TRUE(s.RestoreArea());
  EXPECT_EQ(s.RowText(10), std::string(19, ' ') + "first box");
  EXPECT_FALSE(s.CursorVisible());
  EXPECT_TRUE(s.RestoreArea());
  EXPECT_EQ(s.RowText(10), std::string(19, ' ') + "original");
  EXPECT_EQ(s.RowText(5), "outside both");  // only the rectangles come back
  EXPECT_EQ(s.CursorRow(), 2);
  EXPECT_EQ(s.CursorColumn(), 3);
  EXPECT_TRUE(s.CursorVisible());

  const std::uint64_t before = s.Version();
  EXPECT_FALSE(s.RestoreArea());  // empty stack: nothing happens
  EXPECT_EQ(s.Version(), before);
  EXPECT_EQ(s.RowText(10), std::string(19, ' ') + "original");
}

TEST(Screen, SaveAreaClipsToTheScreen) {
  Screen s;
  s.PrintAt(25, 75, "edge!");
  s.SaveArea(24, 70, 30, 90);
  s.Fill(1, 1, 25, 80, Cell{'#', 7});
  s.SaveArea(40, 1, 50, 10);  // wholly off the screen: restores nothing
  s.RestoreArea();
  EXPECT_EQ(s.At(1, 1).ch, '#');
  s.RestoreArea();
  EXPECT_EQ(s.RowText(25), std::string(69, '#') + "     edge!");
  EXPECT_EQ(s.At(23, 75).ch, '#');
}

TEST(Screen, RowTextIsUtf8WithTrailingBlanksRemoved) {
  Screen s;
  s.PrintAt(1, 1, "gi\x85  ");
  s.PrintAt(2, 3, "\xC9\xCD\xBB");
  s.PrintAt(3, 1, std::string("a\0b", 3));  // byte 0 reads as a blank
  s.Fill(4, 1, 4, 80, Cell{' ', 0x70});
  EXPECT_EQ(s.RowText(1), "già");
  EXPECT_EQ(s.RowText(2), "  ╔═╗");
  EXPECT_EQ(s.RowText(3), "a b");
  EXPECT_EQ(s.RowText(4), "");
  EXPECT_EQ(s.RowText(0), "");
  EXPECT_EQ(s.RowText(26), "");
}

TEST(Screen, ScreenFileHas25LinesAndIsReplacedOnWrite) {
  Screen s;
  s.PrintAt(1, 1, "Cambio \xEE");
  s.PrintAt(25, 80, "z");
  const std::string text = s.FileText();
  std::string expected = "Cambio ε\n";
  for (int r = 2; r <= 24; ++r) expected += "\n";
  expected += std::string(79, ' ') + "z\n";
  EXPECT_EQ(text, expected);

  const testkit::ScratchDir dir("screen_test");
  const std::string path = (dir / "snap.txt").string();
  {
    std::ofstream old(path);
    old << std::string(5000, 'x');
  }
  WriteScreenFile(s, path);
  std::ifstream in(path, std::ios::binary);
  std::stringstream read;
  read << in.rdbuf();
  EXPECT_EQ(read.str(), expected);

  EXPECT_THROW(WriteScreenFile(s, (dir / "missing" / "x.txt").string()), std::runtime_error);
}

TEST(Screen, EveryChangeBumpsTheVersion) {
  Screen s;
  std::uint64_t last = s.Version();
  const auto changed = [&] {
    const bool bumped = s.Version() != last;
    last = s.Version();
    return bumped;
  };
  s.Print("x");
  EXPECT_TRUE(changed());
  s.Locate(3, 3);
  EXPECT_TRUE(changed());
  s.ShowCursor(false);
  EXPECT_TRUE(changed());
  s.SetTextColour(3);
  EXPECT_TRUE(changed());
  s.SaveArea(1, 1, 2, 2);
  s.RestoreArea();
  EXPECT_TRUE(changed());
  EXPECT_FALSE(changed());
}

}  // namespace
}  // namespace suite::screen
