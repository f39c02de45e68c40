// The real menu in a real terminal: tmux runs it in an 80x25 window, the
// test types keys and reads the window back. The menu starts a program for
// real (it replaces itself with it), the program returns to the menu, a
// program that is not installed gives the error box, and Esc ends the day.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "e2e/terminal.h"

namespace suite {
namespace {

namespace fs = std::filesystem;

using testkit::ReadFile;

class EndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    if (std::system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    // The programs start each other from their own directory: the menu,
    // and the stand-in program as DAVUZARE; VATCLOSE is not installed.
    fs::copy_file(fs::path(SUITE_BIN_DIR) / "riroruz", dir_ / "riroruz");
    fs::copy_file(E2E_PROGRAM, dir_ / "davuzare");
    fs::create_directories(dir_ / "F");
    std::ofstream(dir_ / "menu.conf") << "[suite]\nWorkDate=12-31-2003\n"
                                         "[company 01]\nDataDrive=F\nCompanyData(2)=DEMO SRL\n";
  }

  testkit::ScratchDir dir_{"e2e"};
};

TEST_F(EndToEnd, MenuStartsAProgramGetsItBackAndEnds) {
  Terminal t;
  const std::string command =
      "env -u SUITE_KEYS -u SUITE_NO_CHAIN -u SUITE_SCREEN_DIR"
      " SUITE_DRIVE_F=" +
      (dir_ / "F").string() + " SUITE_MENU_CONFIG=" + (dir_ / "menu.conf").string() +
      " SUITE_BLOCK=" + (dir_ / "block.txt").string() + " " + (dir_ / "riroruz").string() + " 2>" +
      (dir_ / "stderr.txt").string() + "; echo EXIT=$? > " + (dir_ / "status.txt").string();
  ASSERT_TRUE(t.Start(command));

  ASSERT_TRUE(t.WaitFor("Scelta Azienda")) << t.Screen();
  EXPECT_NE(t.Screen().find("M E N U     I V A     A N N U A L E"), std::string::npos);
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("Scelta Programma")) << t.Screen();

  // The eleventh entry: DAVUZARE, which replaces the menu.
  t.Keys("Down Down Down Down Down Down Down Down Down Down Enter");
  ASSERT_TRUE(t.WaitFor("A G G I O R N A M E N T O   D A T I")) << t.Screen();
  EXPECT_NE(t.Screen().find("Azienda 01 DEMO SRL"), std::string::npos) << t.Screen();
  t.Keys("Enter");

  // Back in the menu, on the company's program list at DAVUZARE; the next
  // entry is VATCLOSE.
  ASSERT_TRUE(t.WaitFor("Scelta Programma")) << t.Screen();
  EXPECT_NE(t.Screen().find("Azienda 01  DEMO SRL"), std::string::npos) << t.Screen();
  t.Keys("Down Enter");
  ASSERT_TRUE(t.WaitFor("Programma non Disponibile")) << t.Screen();
  EXPECT_NE(t.Screen().find("<Enter> Ritenta ... <Esc> Continua"), std::string::npos);
  t.Keys("Escape");
  ASSERT_TRUE(t.WaitFor("Programma non Disponibile", false)) << t.Screen();
  EXPECT_NE(t.Screen().find("Scelta Programma"), std::string::npos) << t.Screen();

  t.Keys("Escape");
  ASSERT_TRUE(t.WaitFor("Scelta Azienda")) << t.Screen();
  t.Keys("Escape");
  ASSERT_TRUE(t.WaitFor("Confermi (S/N)")) << t.Screen();
  t.Keys("S");
  ASSERT_TRUE(t.WaitForFile(dir_ / "status.txt")) << t.Screen();
  EXPECT_EQ(ReadFile(dir_ / "status.txt"), "EXIT=0\n") << ReadFile(dir_ / "stderr.txt");
  EXPECT_EQ(ReadFile(dir_ / "stderr.txt"), "");

  const std::string block = ReadFile(dir_ / "block.txt");
  EXPECT_NE(block.find("ProgramName=DAVUZARE\n"), std::string::npos) << block;
  EXPECT_NE(block.find("CompanyCode=01\n"), std::string::npos) << block;
  EXPECT_NE(block.find("CompanyData(2)=DEMO SRL\n"), std::string::npos) << block;
}

}  // namespace
}  // namespace suite
