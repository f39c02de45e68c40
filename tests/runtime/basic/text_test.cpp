#include "runtime/basic/text.h"

#include <gtest/gtest.h>

#include "runtime/basic/numbers.h"

namespace suite::basic {
namespace {

TEST(Text, DropAndTakeCounts) {
  struct Case {
    int n;
    const char* drop_left;
    const char* drop_right;
    const char* left;
    const char* right;
  };
  const Case cases[] = {
      {0, "abcd", "abcd", "", ""}, {1, "bcd", "abc", "a", "d"}, {3, "d", "a", "abc", "bcd"},
      {4, "", "", "abcd", "abcd"}, {9, "", "", "abcd", "abcd"}, {-2, "abcd", "abcd", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DropLeft("abcd", c.n), c.drop_left) << c.n;
    EXPECT_EQ(DropRight("abcd", c.n), c.drop_right) << c.n;
    EXPECT_EQ(LeftText("abcd", c.n), c.left) << c.n;
    EXPECT_EQ(RightText("abcd", c.n), c.right) << c.n;
  }
  EXPECT_EQ(DropLeft("", 1), "");
}

TEST(Text, SignPositionDroppedFromNumberText) {
  EXPECT_EQ(DropLeft(SingleText(20.0f), 1), "20");
  EXPECT_EQ(DropLeft(SingleText(4.5f), 1), "4.5");
}

TEST(Text, TrimBlanksOnlyBlanks) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"  a b  ", "a b"}, {"   ", ""},         {"", ""},
      {"x", "x"},         {"\ta\t ", "\ta\t"}, {" \xFF ", "\xFF"},
  };
  for (const auto& c : cases) {
    std::string s = c.in;
    TrimBlanks(s);
    EXPECT_EQ(s, c.out) << '"' << c.in << '"';
  }
}

TEST(Text, WithoutTrailingBlanksKeepsTheLeadingOnes) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"  a b  ", "  a b"}, {"   ", ""}, {"", ""}, {"x", "x"}, {"a\t ", "a\t"}, {" \xFF ", " \xFF"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithoutTrailingBlanks(c.in), c.out) << '"' << c.in << '"';
}

TEST(Text, WithoutLeadingOrOuterBlanks) {
  struct Case {
    const char* in;
    const char* leading;
    const char* outer;
  };
  const Case cases[] = {
      {"  a b  ", "a b  ", "a b"},
      {"   ", "", ""},
      {"", "", ""},
      {"x", "x", "x"},
      {" \ta\t ", "\ta\t ", "\ta\t"},
      {" \xFF ", "\xFF ", "\xFF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WithoutLeadingBlanks(c.in), c.leading) << '"' << c.in << '"';
    EXPECT_EQ(WithoutOuterBlanks(c.in), c.outer) << '"' << c.in << '"';
  }
}

TEST(Text, UpperCaseAsciiOnly) {
  EXPECT_EQ(UpperCase("abc xyz {}@`"), "ABC XYZ {}@`");
  EXPECT_EQ(UpperCase("gi\x85"), "GI\x85");  // a grave keeps its byte
  EXPECT_EQ(UpperCaseByte('p'), 'P');
  for (int b = 128; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(UpperCase(one), one) << b;
    EXPECT_EQ(UpperCaseByte(one[0]), one[0]) << b;
  }
}

}  // namespace
}  // namespace suite::basic
