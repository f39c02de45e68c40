#include "runtime/screen/terminal_backend.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

namespace suite::screen {
namespace {

TEST(MapDosColour, FollowsTheDosOrder) {
  struct Case {
    int dos;
    int colours;
    bool background;
    TerminalColour want;
  };
  const Case cases[] = {
      {0, 8, false, {COLOR_BLACK, false}},
      {1, 8, false, {COLOR_BLUE, false}},
      {2, 8, false, {COLOR_GREEN, false}},
      {3, 8, false, {COLOR_CYAN, false}},
      {4, 8, false, {COLOR_RED, false}},
      {5, 8, false, {COLOR_MAGENTA, false}},
      {6, 8, false, {COLOR_YELLOW, false}},  // brown
      {7, 8, false, {COLOR_WHITE, false}},
      {9, 16, false, {COLOR_BLUE + 8, false}},  // bright colours of the terminal
      {14, 256, true, {COLOR_YELLOW + 8, false}},
      {15, 8, false, {COLOR_WHITE, true}},        // 8 colours: bold instead
      {12, 8, true, {COLOR_RED, false}},          // no bold for a background
      {0x1C, 16, false, {COLOR_RED + 8, false}},  // only the low nibble counts
  };
  for (const Case& c : cases) {
    const TerminalColour got = MapDosColour(c.dos, c.colours, c.background);
    EXPECT_EQ(got.colour, c.want.colour) << c.dos << " on " << c.colours;
    EXPECT_EQ(got.bold, c.want.bold) << c.dos << " on " << c.colours;
  }
}

// The sizes a terminal goes through, from the 80x25 it started at, and
// what each asks of the back end.
TEST(SizeWatch, RepaintsWholeOnceLargeEnoughAgainAndWaitsWhileTooSmall) {
  struct Step {
    int columns;
    int rows;
    SizeAction want;
    bool fits;
  };
  const Step steps[] = {
      {80, 25, SizeAction::kNone, true},       // as it started
      {60, 20, SizeAction::kTooSmall, false},  // cells are lost now
      {60, 20, SizeAction::kNone, false},      // still too small: still waiting
      {79, 25, SizeAction::kTooSmall, false},  // one column short
      {80, 24, SizeAction::kTooSmall, false},  // one row short
      {80, 25, SizeAction::kRepaint, true},    // everything drawn again
      {80, 25, SizeAction::kNone, true},
      {120, 40, SizeAction::kRepaint, true},  // larger: a new size is drawn whole too
  };
  SizeWatch watch(80, 25);
  for (const Step& s : steps) {
    EXPECT_EQ(watch.Observe(s.columns, s.rows), s.want) << s.columns << "x" << s.rows;
    EXPECT_EQ(watch.Fits(), s.fits) << s.columns << "x" << s.rows;
  }
}

TEST(TerminalBackend, RefusesWhenNotOnATerminal) {
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) GTEST_SKIP() << "running on a terminal";
  EXPECT_THROW(TerminalBackend backend, TerminalError);
}

// The demo program under a real terminal emulator: tmux, on a server of
// its own so nothing else running tmux is touched.
class UnderTmux : public testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "tmux is not installed";
    socket_ = "screen_test_" + std::to_string(getpid());
  }
  void TearDown() override {
    if (!socket_.empty()) Run("kill-server");
  }

  std::string Run(const std::string& args) {
    const std::string command =
        "env -u TMUX LC_ALL=C.UTF-8 tmux -u -L " + socket_ + " " + args + " 2>&1";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
      char buf[4096];
      std::size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
      pclose(p);
    }
    return out;
  }

  // Starts the demo in a shell that reports its exit status and whether
  // the terminal is back in canonical mode, then stays open.
  void Start(int columns, int rows) {
    const std::string shell =
        std::string("'") + SCREEN_DEMO +
        "; echo EXIT=$?; stty -a | tr -s \" ;\" \"\\n\\n\" | grep -x -e \"-*icanon\"; echo END;"
        " exec sleep 600'";
    Run("new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " sh -c " +
        shell);
  }

  std::string Pane() { return Run("capture-pane -p -J -t 0"); }

  // Waits (within a generous bound, so a broken run cannot hang the test)
  // until the pane shows `text`; returns the pane.
  std::string WaitFor(const std::string& text) {
    std::string pane;
    for (int i = 0; i < 300; ++i) {
      pane = Pane();
      if (pane.find(text) != std::string::npos) return pane;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ADD_FAILURE() << "never saw \"" << text << "\"; the pane shows:\n" << pane;
    return pane;
  }

  void Keys(const std::string& keys) { Run("send-keys -t 0 " + keys); }

  std::string socket_;
};

TEST_F(UnderTmux, DrawsEditsReadsKeysAndGivesTheTerminalBack) {
  Start(80, 25);
  std::string pane = WaitFor("P R O V A   T E R M I N A L E");
  EXPECT_NE(pane.find("Cambio ε già ╔═╗"), std::string::npos) << pane;
  EXPECT_NE(pane.find("╔═══"), std::string::npos) << pane;
  Keys("End x Home IC Y Enter");
  WaitFor("Campo: [Yabcx]");
  Keys("Up");
  WaitFor("Tasto: 00 48");
  Keys("C-s");
  WaitFor("Tasto: 13");
  Keys("C-y");
  WaitFor("Tasto: 19");
  Keys("C-PageUp");
  WaitFor("Tasto: 00 84");
  Keys("C-Left");
  WaitFor("Tasto: 00 73");
  Keys("è");
  WaitFor("Tasto: 8A");
  Keys("Escape");
  pane = WaitFor("END");
  EXPECT_NE(pane.find("EXIT=0"), std::string::npos) << pane;
  EXPECT_NE(pane.find("result=Yabcx"), std::string::npos) << pane;
  EXPECT_NE(pane.find("\nicanon"), std::string::npos) << pane;
  EXPECT_EQ(pane.find("P R O V A"), std::string::npos) << "still on the program's screen:\n"
                                                       << pane;
}

TEST_F(UnderTmux, TooSmallTerminalGetsTheMessage) {
  Start(60, 20);
  const std::string pane = WaitFor("END");
  EXPECT_NE(pane.find("EXIT=2"), std::string::npos) << pane;
  EXPECT_NE(pane.find(TooSmallMessage(60, 20).substr(0, 40)), std::string::npos) << pane;
  EXPECT_NE(pane.find("60 colonne e 20 righe"), std::string::npos) << pane;
}

TEST_F(UnderTmux, FatalSignalsGiveTheTerminalBack) {
  struct Case {
    const char* key;
    const char* exit;
  };
  const std::string server = socket_;
  for (const Case c : {Case{"F10", "EXIT=134"}, Case{"F9", "EXIT=143"}}) {
    // A server of its own for each case: a new session on a server that
    // kill-server is still taking down can be lost with it.
    socket_ = server + "_" + c.key;
    Start(80, 25);
    WaitFor("Campo:");
    Keys("Enter");
    WaitFor("Campo: [abc]");
    Keys(c.key);
    const std::string pane = WaitFor("END");
    EXPECT_NE(pane.find(c.exit), std::string::npos) << c.key << ":\n" << pane;
    EXPECT_NE(pane.find("\nicanon"), std::string::npos) << c.key << ":\n" << pane;
    EXPECT_EQ(pane.find("P R O V A"), std::string::npos) << c.key << ":\n" << pane;
    Run("kill-server");
  }
}

}  // namespace
}  // namespace suite::screen
