// A terminal resized while a program runs: made too small, the program
// says so and waits; made large enough again, every row comes back as it
// was, and the program goes on with the next key.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "e2e/terminal.h"
#include "runtime/screen/terminal_backend.h"

namespace suite {
namespace {

namespace fs = std::filesystem;

using testkit::ReadFile;

class Resize : public testing::Test {
 protected:
  void SetUp() override {
    if (std::system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    ASSERT_EQ(std::system((std::string(SUITE_BIN_DIR) + "/mkcompany --drive " +
                           (dir_ / "F").string() + " >/dev/null")
                              .c_str()),
              0);
    std::ofstream(dir_ / "block.txt")
        << "DataDrive=F\nCompanyCode=01\nWorkDate=12-31-2003\nWorkstationNo=1\n";
  }

  testkit::ScratchDir dir_{"e2e_resize"};
};

TEST_F(Resize, TooSmallIsSaidAndTheWholeScreenComesBack) {
  Terminal t;
  const std::string command =
      "env -u SUITE_KEYS -u SUITE_SCREEN_DIR SUITE_NO_CHAIN=1 SUITE_DRIVE_F=" +
      (dir_ / "F").string() + " SUITE_BLOCK=" + (dir_ / "block.txt").string() + " " +
      std::string(SUITE_BIN_DIR) + "/vatcomm 2>" + (dir_ / "err.txt").string() +
      "; echo EXIT=$? > " + (dir_ / "status.txt").string();
  ASSERT_TRUE(t.Start(command));
  ASSERT_TRUE(t.WaitFor("Confermi (S/N)")) << t.Screen();
  const std::string before = t.Screen();
  ASSERT_NE(before.find("GENERAZIONE MODELLO COMUNICAZIONE ANNUALE DATI IVA"), std::string::npos);

  ASSERT_TRUE(t.Resize(60, 20));
  ASSERT_TRUE(t.WaitFor(suite::screen::kWindowTooSmall)) << t.Screen();
  EXPECT_EQ(t.Screen().find("Confermi"), std::string::npos) << t.Screen();

  ASSERT_TRUE(t.Resize(80, 25));
  ASSERT_TRUE(t.WaitFor("Confermi (S/N)")) << t.Screen();
  ASSERT_TRUE(t.WaitFor(suite::screen::kWindowTooSmall, false)) << t.Screen();
  EXPECT_EQ(t.Screen(), before);

  t.Keys("N");
  ASSERT_TRUE(t.WaitForFile(dir_ / "status.txt")) << t.Screen();
  EXPECT_EQ(ReadFile(dir_ / "status.txt"), "EXIT=0\n") << ReadFile(dir_ / "err.txt");
  EXPECT_EQ(ReadFile(dir_ / "err.txt"), "");
}

}  // namespace
}  // namespace suite
