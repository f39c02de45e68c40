#include "runtime/input/console.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console_fixture.h"
#include "runtime/input/choice_box.h"
#include "runtime/input/input_field.h"
#include "runtime/input/keys.h"

namespace suite::input {
namespace {

using screen::Attribute;
using screen::Cell;

TEST_F(ConsoleTest, DrawBoxFramesFillsAndSelectsTheTextColour) {
  Keys("");
  console_.screen.PrintAt(11, 1, std::string(80, '.'));
  console_.screen.SetTextColour(7);
  console_.screen.SetBackColour(0);
  // As the error box draws: rows 10-14, columns 20-60.
  DrawBox(console_, 10, 20, 14, 60, /*frame*/ 2, /*fill*/ 4, /*text*/ 5);
  const auto frame = Attribute(2, 4), inside = Attribute(7, 4);
  EXPECT_EQ(console_.screen.At(10, 20), (Cell{201, frame}));
  EXPECT_EQ(console_.screen.At(10, 60), (Cell{187, frame}));
  EXPECT_EQ(console_.screen.At(14, 20), (Cell{200, frame}));
  EXPECT_EQ(console_.screen.At(14, 60), (Cell{188, frame}));
  EXPECT_EQ(console_.screen.At(10, 40), (Cell{205, frame}));
  EXPECT_EQ(console_.screen.At(12, 20), (Cell{186, frame}));
  EXPECT_EQ(console_.screen.At(11, 21), (Cell{' ', inside}));
  EXPECT_EQ(console_.screen.At(13, 59).ch, ' ');
  EXPECT_EQ(console_.screen.At(11, 19).ch, '.');  // outside untouched
  EXPECT_EQ(console_.screen.At(11, 61).ch, '.');
  EXPECT_EQ(console_.screen.TextColour(), 5);
  EXPECT_EQ(console_.screen.BackColour(), 4);
  std::string rule;
  for (int i = 0; i < 39; ++i) rule += "═";
  EXPECT_EQ(Row(10), std::string(19, ' ') + "╔" + rule + "╗");
}

TEST_F(ConsoleTest, DrawBoxCornersInAnyOrderAndClipped) {
  Keys("");
  DrawBox(console_, 24, 78, 20, 75, 7, 0, 7);
  EXPECT_EQ(console_.screen.At(20, 75).ch, 201);
  EXPECT_EQ(console_.screen.At(24, 78).ch, 188);
  DrawBox(console_, 23, 70, 30, 90, 7, 0, 7);  // beyond the screen: only what is on it
  EXPECT_EQ(console_.screen.At(23, 70).ch, 201);
  EXPECT_EQ(console_.screen.At(25, 70).ch, 186);
  EXPECT_EQ(console_.screen.At(23, 80).ch, 205);
}

TEST_F(ConsoleTest, DrawTitleFramesTheTopRows) {
  Keys("");
  console_.screen.SetTextColour(14);
  console_.screen.SetBackColour(1);
  console_.screen.Clear();
  DrawTitle(console_, " C H I U S U R A   I V A   A N N U A L E", 3);
  std::string rule;
  for (int i = 0; i < 78; ++i) rule += "═";
  EXPECT_EQ(Row(1), "╔" + rule + "╗");
  // 40 characters centred in the 78 inside the frame: from column 21.
  EXPECT_EQ(Row(2), "║" + std::string(19, ' ') + " C H I U S U R A   I V A   A N N U A L E" +
                        std::string(19, ' ') + "║");
  EXPECT_EQ(Row(3), "╚" + rule + "╝");
  EXPECT_EQ(console_.screen.At(1, 1).attr, Attribute(3, 1));
  EXPECT_EQ(console_.screen.At(2, 21).attr, Attribute(14, 1));
  EXPECT_EQ(console_.screen.TextColour(), 14);
  EXPECT_EQ(console_.screen.CursorRow(), 4);

  DrawTitle(console_, std::string(90, 'x'), 3);  // cut to the frame
  EXPECT_EQ(Row(2), "║" + std::string(78, 'x') + "║");
}

TEST_F(ConsoleTest, StatusLineFillsTheRowAndClears) {
  Keys("");
  console_.screen.PrintAt(25, 1, std::string(80, '.'));
  console_.screen.Locate(7, 7);
  console_.screen.SetBackColour(3);
  StatusLine(console_, "Copia A:\\X ---> B:\\Y", 25);
  EXPECT_EQ(Row(25), "Copia A:\\X ---> B:\\Y");
  EXPECT_EQ(console_.screen.At(25, 80), (Cell{' ', Attribute(7, 3)}));
  EXPECT_EQ(console_.screen.CursorRow(), 7);
  EXPECT_EQ(console_.screen.CursorColumn(), 7);
  StatusLine(console_, "", 25);
  EXPECT_EQ(Row(25), "");
  StatusLine(console_, "nowhere", 26);
  EXPECT_EQ(Row(25), "");
}

TEST_F(ConsoleTest, ClearFromAndColours) {
  Keys("");
  for (int r = 1; r <= 25; ++r) console_.screen.PrintAt(r, 1, "x");
  SetTextColour(console_, 10);
  SetBackColour(console_, 2);
  ClearFrom(console_, 9);
  EXPECT_EQ(Row(8), "x");
  EXPECT_EQ(Row(9), "");
  EXPECT_EQ(console_.screen.At(25, 1), (Cell{' ', Attribute(10, 2)}));
}

TEST_F(ConsoleTest, SaveAndRestoreAreaThroughTheConsole) {
  Keys("");
  console_.screen.PrintAt(10, 20, "under the box");
  SaveArea(console_, 10, 20, 14, 60);
  DrawBox(console_, 10, 20, 14, 60, 7, 0, 7);
  RestoreArea(console_, 10, 20, 14, 60);
  EXPECT_EQ(Row(10), std::string(19, ' ') + "under the box");
  RestoreArea(console_, 10, 20, 14, 60);  // nothing saved: nothing happens
  EXPECT_EQ(Row(10), std::string(19, ' ') + "under the box");
}

TEST_F(ConsoleTest, KeysArePresentedAndBeepsReachTheBackEnd) {
  Keys("ab");
  EXPECT_EQ(PollKey(console_), "a");
  EXPECT_EQ(backend_.presents, 1);
  EXPECT_EQ(PollKey(console_), "b");
  EXPECT_EQ(backend_.presents, 1);  // nothing changed: not drawn again
  console_.screen.Print("x");
  EXPECT_EQ(PollKey(console_), "");
  EXPECT_EQ(backend_.presents, 2);
  ConsoleRefresh(console_);
  EXPECT_EQ(backend_.presents, 3);  // always
  RejectBeep(console_);
  EXPECT_EQ(backend_.beeps, 1);

  Keys("k");
  console_.screen.Print("y");
  EXPECT_EQ(WaitKey(console_), "k");
  EXPECT_EQ(backend_.presents, 4);
  EXPECT_THROW(WaitKey(console_), KeyScriptExhausted);
}

// The help sees every key up to its Esc, F1 among them, and the reader
// that met F1 goes on with the key after.
TEST_F(ConsoleTest, F1GoesToTheHelpWhereverKeysAreReadAndTheReadingGoesOn) {
  std::vector<std::string> helped;  // the keys the help read, one text per opening
  console_.help = [&] {
    EXPECT_TRUE(console_.helping);
    std::string seen;
    for (std::string k = WaitKey(console_); k != key::kEsc; k = WaitKey(console_))
      seen += k == key::Function(1) ? std::string("<F1>") : k;
    helped.push_back(seen);
  };
  struct Case {
    const char* name;
    const char* script;
    std::function<std::string(Console&)> read;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"WaitKey", "<F1>q<F1><Esc>k", [](Console& c) { return WaitKey(c); }, "k"},
      {"PollKey finds no key", "<F1>q<Esc>k", [](Console& c) { return PollKey(c); }, ""},
      {"InputField keeps text and cursor", "ab<F1>q<Esc>c<Enter>",
       [](Console& c) {
         std::string result;
         InputField(c, result, 1, 5, 6, " ", "");
         return result;
       },
       "ABC"},
      {"ChoiceBox", "<Down><F1>q<Esc><Enter>",
       [](Console& c) {
         return std::to_string(ChoiceBox(c, {"uno", "due"}, 2, 1, 0, 0, 0, 0, ""));
       },
       "2"},
      {"MessageBox", "<F1>q<Esc>n",
       [](Console& c) { return MessageBox(c, {"Confermi (S/N) ?"}, 1, 0, 0, 0); }, "n"},
  };
  for (const Case& c : cases) {
    helped.clear();
    Keys(c.script);
    EXPECT_EQ(c.read(console_), c.expected) << c.name;
    EXPECT_FALSE(console_.helping) << c.name;
    ASSERT_EQ(helped.size(), 1u) << c.name;
    EXPECT_EQ(helped[0], c.name == std::string("WaitKey") ? "q<F1>" : "q") << c.name;
  }

  // A key kept for later is answered the same way.
  helped.clear();
  Keys("<Esc>k");
  console_.typed_ahead.push_back(key::Function(1));
  EXPECT_EQ(WaitKey(console_), "k");
  EXPECT_EQ(helped.size(), 1u);

  // Without a help F1 is the caller's.
  console_.help = nullptr;
  Keys("<F1>");
  EXPECT_EQ(WaitKey(console_), key::Function(1));
}

TEST(Console, WithoutKeysOrBackEnd) {
  Console console;
  EXPECT_THROW(PollKey(console), std::logic_error);
  EXPECT_THROW(WaitKey(console), std::logic_error);
  RejectBeep(console);  // no back end: silent
  ConsoleRefresh(console);
}

}  // namespace
}  // namespace suite::input
