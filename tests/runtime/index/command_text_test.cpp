#include "runtime/index/command_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "index_fixture.h"

namespace suite::index {
namespace {

struct TextCase {
  std::string built;
  std::string expected;
};

TEST(CommandText, EachBuilderGivesTheEnginesText) {
  const std::vector<std::string> one = {"ROSSI"};
  const std::vector<std::string> two = {"ROSSI     ", "20031231"};
  const std::vector<std::string> none;
  const TextCase cases[] = {
      {Start(), "X\\0"},
      {CloseAll(), "K\\0"},
      {BeginRebuild(), "Y\\0"},
      {Commit(), "W\\1"},
      {EndRebuild(), "Y\\3"},
      {Open("C:ALLC01", 21), "O\\C:ALLC01\\21"},
      {Create("F:MVI301", 8, 1, 4), "C\\F:MVI301\\8\\1\\A\\4"},
      {Create("ANAG", 250, 10, 99), "C\\ANAG\\250\\10\\A\\99"},
      {Get(1, 1, "030101"), "G\\1\\1\\030101"},
      {Get(2, 7, ""), "G\\2\\7\\"},
      {Search(1, 4, "  123  0"), "S\\1\\4\\  123  0"},
      // The last field of a search may hold "\" as it stands.
      {Search(1, 3, "A\\B"), "S\\1\\3\\A\\B"},
      {First(1, 12), "F\\1\\12"},
      {Next(1), "N\\1"},
      {Previous(5, 2), "P\\5\\2"},
      {Count(2), "T\\2"},
      {Insert(3, two), "I\\3\\ROSSI     \\20031231"},
      {Insert(3, none), "I\\3"},
      {Replace(2, 123456, 3, "OLD", "NEW"), "R\\2\\123456\\3\\OLD\\NEW"},
      {Remove(9, 3, one), "D\\9\\Y\\3\\ROSSI"},
      {Remove(-1, 3, one), "D\\-1\\Y\\3\\ROSSI"},
      {Build(two), "B\\ROSSI     \\20031231"},
      {Build("ROSSI"), "B\\ROSSI"},
      {Build(""), "B\\"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(c.built, c.expected);
}

// The texts run one after another on a fresh engine: each is one the
// engine takes, with the outcome it documents.
class CommandTextEngineTest : public IndexTest {};

TEST_F(CommandTextEngineTest, TheEngineTakesEveryBuiltText) {
  struct Step {
    std::string text;
    int status;
    float number;  // the number after the command; -1: not looked at
  };
  const std::vector<std::string> rossi = {"ROSSI", "2003"};
  const std::vector<std::string> verdi = {"VERDI", "2002"};
  const std::vector<std::string> bianchi = {"BIANCHI", "2001"};
  const Step steps[] = {
      {Start(), 0, -1},
      {Create("F:ANAG", 8, 2, 1), 0, -1},
      {Insert(1, rossi), 0, 1},
      {Insert(1, verdi), 0, 2},
      {Count(1), 0, 2},
      {Search(1, 1, "VERDI"), 0, 2},
      {Get(1, 1, "S"), 15, 2},  // a greater key: VERDI
      {Get(2, 1, "2003"), 0, 1},
      {First(1, 1), 0, 1},
      {Next(1), 0, 2},
      {Previous(1, 1), 0, 1},
      {Replace(1, 1, 1, "ROSSI", "NERI"), 0, -1},
      {Search(1, 1, "NERI"), 0, 1},
      {Remove(2, 1, verdi), 0, -1},
      {Count(1), 0, 1},
      {CloseAll(), 0, -1},
      {Open("F:ANAG", 2), 0, -1},
      {Search(1, 2, "NERI"), 0, 1},
      {BeginRebuild(), 0, -1},
      {Create("F:ANAG", 8, 2, 2), 0, -1},
      {Build(bianchi), 0, 1},
      {Build(verdi), 0, 2},
      {Commit(), 0, -1},
      {EndRebuild(), 0, -1},
      {First(1, 2), 0, 1},
      {Count(2), 0, 2},
      {Create("F:ONE", 5, 1, 3), 0, -1},
      {Build("ALFA"), 0, 1},
      {Commit(), 0, -1},
      {Search(1, 3, "ALFA"), 0, 1},
  };
  for (const Step& s : steps) {
    last_ = 0;
    EXPECT_EQ(engine_->Command(s.text, last_), s.status) << s.text;
    if (s.number >= 0) {
      EXPECT_EQ(last_, s.number) << s.text;
    }
  }
}

}  // namespace
}  // namespace suite::index
