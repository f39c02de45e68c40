#include "runtime/dos/text_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/error_of.h"
#include "runtime/error.h"

namespace suite::dos {
namespace {

using testkit::ErrorOf;

// Hands out a text in pieces of at most `piece` bytes, so that line ends and
// quotes fall across refills.
class PieceSource : public ByteSource {
 public:
  PieceSource(std::string text, size_t piece) : text_(std::move(text)), piece_(piece) {}
  size_t ReadMore(char* into, size_t capacity) override {
    const size_t n = std::min({capacity, piece_, text_.size() - pos_});
    std::memcpy(into, text_.data() + pos_, n);
    pos_ += n;
    return n;
  }

 private:
  std::string text_;
  size_t piece_;
  size_t pos_ = 0;
};

constexpr size_t kPieces[] = {1, 2, 7, 1 << 20};

TEST(TextInput, LinesEndAtCrLfLfOrCrAndTheFileAtCtrlZ) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"uno\r\ndue\r\n", {"uno", "due"}},
      {"uno\ndue", {"uno", "due"}},  // last line without line end
      {"uno\rdue\r\n\r\ntre", {"uno", "due", "", "tre"}},
      {"\r\n", {""}},
      {"", {}},
      {"gi\x85\r\nfine\x1A"
       "dopo\r\n",
       {"gi\x85", "fine"}},  // nothing after Ctrl+Z
      {"\x1A"
       "tutto\r\n",
       {}},
      {"a\tb, \"c\"\r\n", {"a\tb, \"c\""}},  // lines are taken as they are
  };
  for (const Case& c : cases) {
    for (size_t piece : kPieces) {
      PieceSource source(c.text, piece);
      TextInput input(source);
      std::vector<std::string> got;
      while (!input.AtEnd()) got.push_back(input.ReadLine());
      EXPECT_EQ(got, c.lines) << ::testing::PrintToString(c.text) << " piece " << piece;
      EXPECT_EQ(ErrorOf([&] { input.ReadLine(); }), kInputPastEnd);
    }
  }
}

TEST(TextInput, ItemsAreCommaSeparatedWithQuotedTextsKeptWhole) {
  struct Case {
    std::string text;
    std::vector<std::string> items;
  };
  const std::vector<Case> cases = {
      {"MOV.DAT,5,2\r\n", {"MOV.DAT", "5", "2"}},
      {"  a,  b  ,c\n", {"a", "b  ", "c"}},  // leading blanks go, trailing stay
      {"\"x, y\",z\r\n", {"x, y", "z"}},
      {"\"@3,5\"  ,\"$1\"\r\n", {"@3,5", "$1"}},  // blanks after a quote are dropped
      {"\"ab\"cd,e\n", {"ab", "e"}},              // so is anything else before the comma
      {"a,,b\n", {"a", "", "b"}},
      {"a\r\n\r\n  b\r\n", {"a", "b"}},                   // empty lines are skipped
      {"a,\r\nb", {"a", "", "b"}},                        // a comma closing a line separates
      {"\"$1\",,,\r\n\"@2\"", {"$1", "", "", "", "@2"}},  // empty key parts of a layout
      {"a, \t", {"a", ""}},                               // and so does one closing the file
      {"\"open\r\nnext\n", {"open", "next"}},             // an unclosed quote ends at the line end
      {"\"\",x\n", {"", "x"}},
      {"1,2\x1A"
       "3\n",
       {"1", "2"}},
      {"   \r\n  ", {}},
  };
  for (const Case& c : cases) {
    for (size_t piece : kPieces) {
      PieceSource source(c.text, piece);
      TextInput input(source);
      std::vector<std::string> got;
      for (;;) {
        try {
          got.push_back(input.ReadItem());
        } catch (const RuntimeError& e) {
          EXPECT_EQ(e.number(), kInputPastEnd);
          break;
        }
      }
      EXPECT_EQ(got, c.items) << ::testing::PrintToString(c.text) << " piece " << piece;
    }
  }
}

TEST(TextInput, ItemsAndLinesShareOnePosition) {
  PieceSource source("a,b\r\nrest of line\r\nc\r\n", 3);
  TextInput input(source);
  EXPECT_EQ(input.ReadItem(), "a");
  EXPECT_EQ(input.ReadItem(), "b");
  EXPECT_EQ(input.ReadLine(), "rest of line");
  EXPECT_EQ(input.ReadItem(), "c");
  EXPECT_TRUE(input.AtEnd());
}

}  // namespace
}  // namespace suite::dos
