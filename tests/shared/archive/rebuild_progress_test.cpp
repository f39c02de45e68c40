#include "shared/archive/rebuild_progress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <numeric>
#include <string>
#include <vector>

#include "runtime/basic/cp437.h"

namespace suite::archive {
namespace {

// The screen's characters from (row, col), as UTF-8.
std::string Text(const screen::Screen& s, int row, int col, int length) {
  std::string bytes;
  for (int c = col; c < col + length; ++c) bytes += static_cast<char>(s.At(row, c).ch);
  return basic::Cp437ToUtf8(bytes);
}

int BlocksOnBar(const screen::Screen& s) {
  int blocks = 0;
  for (int c = 1; c <= 80; ++c) blocks += s.At(RebuildProgress::kBarRow, c).ch == 0xDB ? 1 : 0;
  return blocks;
}

constexpr RebuildProgress::Colours kColours{7, 1, 14};

TEST(RebuildProgress, OpenDrawsNameCountsScaleAndRuler) {
  input::Console console;
  RebuildProgress progress(console, kColours);
  progress.Open("F:MOV301.DAT", 7, 2);
  const screen::Screen& s = console.screen;
  EXPECT_EQ(Text(s, 11, 6, 12), "F:MOV301.DAT");
  EXPECT_EQ(Text(s, 11, 39, 26), " 7 Records    2 Chiavi    ");
  EXPECT_EQ(Text(s, 14, 5, 2), "0%");
  EXPECT_EQ(Text(s, 14, 40, 3), "50%");
  EXPECT_EQ(Text(s, 14, 72, 4), "100%");
  EXPECT_EQ(Text(s, 13, 5, 71),
            "└────┴────┴────┴────┴────┴────┴────╨────┴────┴────┴────┴────┴────┴────┘");
  EXPECT_EQ(Text(s, 13, 4, 1), "║");  // the ruler starts right inside the frame
  EXPECT_EQ(Text(s, 10, 4, 1), "╔");
  EXPECT_EQ(Text(s, 15, 76, 1), "╝");
  EXPECT_FALSE(s.CursorVisible());
  EXPECT_EQ(s.CursorRow(), 12);
  EXPECT_EQ(s.CursorColumn(), 6);
  EXPECT_EQ(BlocksOnBar(s), 0);
}

TEST(RebuildProgress, OneKeyIsSingular) {
  input::Console console;
  RebuildProgress progress(console, kColours);
  progress.Open("A.DBF", 12345, 1);
  EXPECT_EQ(Text(console.screen, 11, 39, 30), " 12345 Records    1 Chiave    ");
}

TEST(RebuildProgress, BarGrowsInProportionAndEndsAtSeventyBlocks) {
  const struct {
    int records;
    int advances;
    int blocks;
  } cases[] = {
      {7, 1, 10},
      {7, 3, 30},
      {7, 7, 70},
      {7, 9, 70},  // advancing past the end adds
                   // nothing
      {3, 1, 23},
      {3, 2, 46},
      {3, 3, 70},  // thirds: no block lost to rounding
      {140, 1, 0},
      {140, 2, 1},
      {1000, 1000, 70},
      {1, 1, 70},
      {0, 0, 0},
      {0, 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.records) + " records, " + std::to_string(c.advances) + " read");
    input::Console console;
    RebuildProgress progress(console, kColours);
    progress.Open("A.DAT", c.records, 1);
    for (int i = 0; i < c.advances; ++i) progress.Advance();
    EXPECT_EQ(progress.BlocksShown(), c.blocks);
    EXPECT_EQ(BlocksOnBar(console.screen), c.blocks);
    if (c.blocks > 0) {
      EXPECT_EQ(console.screen.At(12, 6).ch, 0xDB);
      EXPECT_EQ(console.screen.At(12, 5 + c.blocks).ch, 0xDB);
    }
  }
}

TEST(RebuildProgress, CloseGivesTheScreenBack) {
  input::Console console;
  console.screen.SetTextColour(11);
  console.screen.SetBackColour(2);
  console.screen.PrintAt(12, 1, std::string(80, 'x'));
  console.screen.Locate(3, 9);
  const screen::Screen before = console.screen;
  {
    RebuildProgress progress(console, kColours);
    progress.Open("A.DAT", 2, 1);
    progress.Advance();
    progress.Close();
    progress.Close();  // a second close takes nothing more off the stack
    EXPECT_EQ(console.screen.SavedAreas(), 0u);
  }
  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(console.screen.RowText(row), before.RowText(row)) << row;
  EXPECT_EQ(console.screen.CursorRow(), 3);
  EXPECT_EQ(console.screen.CursorColumn(), 9);
  EXPECT_TRUE(console.screen.CursorVisible());
  EXPECT_EQ(console.screen.SelectedAttribute(), screen::Attribute(11, 2))
      << "the program's colours, not the box's";
}

// What a terminal would have shown: the blocks of the bar at each showing
// of a screen with the box on it.
class ShownBars : public screen::Backend {
 public:
  void Present(const screen::Screen& s) override {
    if (s.At(RebuildProgress::kTop, RebuildProgress::kLeft).ch == 0xC9)
      bars.push_back(BlocksOnBar(s));
  }
  std::vector<int> bars;
};

// 0, 1, ... n.
std::vector<int> Upto(int n) {
  std::vector<int> v(static_cast<std::size_t>(n) + 1);
  std::iota(v.begin(), v.end(), 0);
  return v;
}

// The rebuild reads no key, so the box shows itself: when it opens, as the
// bar grows (no more often than its interval) and at the last block.
TEST(RebuildProgress, TheTerminalSeesTheBoxOpenAndTheBarGrow) {
  using std::chrono::milliseconds;
  const struct {
    int records;
    int advances;
    milliseconds every;
    std::vector<int> bars;
  } cases[] = {
      {7, 7, milliseconds(0), {0, 10, 20, 30, 40, 50, 60, 70}},
      {7, 7, milliseconds(3600000), {0, 70}},  // within the interval: only the end
      {140, 70, milliseconds(3600000), {0}},   // half way, within the interval
      {140, 140, milliseconds(0), Upto(70)},   // a showing per block, not per record
      {0, 3, milliseconds(0), {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.records) + " records, " + std::to_string(c.advances) + " read");
    input::Console console;
    ShownBars shown;
    console.backend = &shown;
    RebuildProgress progress(console, kColours, c.every);
    progress.Open("A.DAT", c.records, 1);
    for (int i = 0; i < c.advances; ++i) progress.Advance();
    EXPECT_EQ(shown.bars, c.bars);
  }
}

TEST(RebuildProgress, AnAbandonedBoxClosesWithItsOwner) {
  input::Console console;
  {
    RebuildProgress progress(console, kColours);
    progress.Open("A.DAT", 2, 1);
    EXPECT_EQ(console.screen.SavedAreas(), 1u);
  }
  EXPECT_EQ(console.screen.SavedAreas(), 0u);
}

}  // namespace
}  // namespace suite::archive
