#include "runtime/index/script.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "runtime/index/index_fixture.h"

namespace suite::index {
namespace {

TEST(FormatNumberTest, ShortestPlainDecimal) {
  struct Case {
    float number;
    const char* text;
  } cases[] = {
      {0, "0"},          {1, "1"},      {42, "42"},         {0.5f, "0.5"},
      {-2.25f, "-2.25"}, {0.1f, "0.1"}, {1e7f, "10000000"}, {16777216, "16777216"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.number), c.text) << c.text;
}

class ScriptTest : public IndexTest {
 protected:
  std::string Script(const std::string& input, ScriptOptions options = {}) {
    std::istringstream in(input);
    std::ostringstream out;
    unreadable_ = RunScript(*engine_, in, out, err_, options);
    return out.str();
  }
  std::ostringstream err_;
  int unreadable_ = 0;
};

TEST_F(ScriptTest, OneLineOutPerCommand) {
  std::string out = Script(
      "# a comment\n"
      "C\\F:LINES\\3\\1\\A\\1\n"
      "\n"
      "I\\1\\BBB\t7\r\n"
      "I\\1\\AAA\n"
      "G\\1\\1\\AB\t99\n"
      "S\\1\\1\\ZZZ\t 12.5 \n"
      "T\\1\tabc\n"
      "T\\1\n");
  EXPECT_EQ(out,
            "0\t0\n"
            "0\t1\n"
            "0\t2\n"
            "15\t1\n"
            "10\t12.5\n"
            "1\t0\n"
            "0\t2\n");
  EXPECT_EQ(unreadable_, 1);
  EXPECT_NE(err_.str().find("line 8"), std::string::npos) << err_.str();
}

TEST_F(ScriptTest, KeysAreCodePage437) {
  // "già" typed at a terminal is the key with byte 0x85.
  Script("C\\F:CP\\4\\1\\A\\1\nI\\1\\gi\xC3\xA0\n");
  float n = 0;
  EXPECT_EQ(engine_->Command("S\\1\\1\\gi\x85", n), 0);
  EXPECT_EQ(n, 1);
  ScriptOptions raw;
  raw.cp437_input = true;
  EXPECT_EQ(Script("S\\1\\1\\gi\x85\n", raw), "0\t1\n");
}

// The tool itself, on a drive mapped through the environment as the
// programs map theirs.
TEST_F(ScriptTest, DbcmdRunsOnTheMappedDrive) {
  std::string bin = std::string(SUITE_BIN_DIR) + "/dbcmd";
  std::ofstream(dir_ / "in.txt") << "X\\0\n"
                                    "C\\F:test\\8\\1\\A\\1\n"
                                    "I\\1\\  123  0\n"
                                    "O\\F:Test\\2\n"
                                    "S\\1\\2\\  123  0\n"
                                    "O\\F:..\\ELSEWHERE\\3\n"
                                    "O\\Q:NOWHERE\\3\n"
                                    "K\\0\n";
  std::string env = "env -u SUITE_DRIVE_Q SUITE_DRIVE_F='" + dir_.string() + "' ";
  std::string run =
      env + bin + " < '" + (dir_ / "in.txt").string() + "' > '" + (dir_ / "out.txt").string() + "'";
  ASSERT_EQ(std::system(run.c_str()), 0);
  std::stringstream out;
  out << std::ifstream(dir_ / "out.txt").rdbuf();
  EXPECT_EQ(out.str(), "0\t0\n0\t0\n0\t1\n0\t0\n0\t1\n7\t0\n7\t0\n0\t0\n");
  EXPECT_TRUE(std::filesystem::exists(dir_ / "TEST.IDX"));  // new names in upper case

  std::string help = bin + " --help > '" + (dir_ / "help.txt").string() + "'";
  ASSERT_EQ(std::system(help.c_str()), 0);
  std::stringstream text;
  text << std::ifstream(dir_ / "help.txt").rdbuf();
  EXPECT_NE(text.str().find("R\\k\\rec\\h\\old\\new"), std::string::npos);
  int bad = std::system((bin + " --bogus 2>/dev/null").c_str());
  EXPECT_EQ(WEXITSTATUS(bad), 2);
}

}  // namespace
}  // namespace suite::index
