#include "runtime/input/key_decoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/input/keys.h"

namespace suite::input {
namespace {

using Kind = Decoded::Kind;

std::string Printable(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 32 && u < 127) {
      out += c;
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", u);
      out += buf;
    }
  }
  return out;
}

TEST(DecodeKey, WholeSequences) {
  struct Case {
    std::string bytes;
    std::string key;
  };
  const std::string e = "\x1b";
  const Case cases[] = {
      {"a", "a"},
      {"Z", "Z"},
      {"\r", "\r"},
      {"\t", "\t"},
      {"\x13", "\x13"},
      {"\x19", "\x19"},
      {"\x0e", "\x0e"},
      {"\x7f", "\b"},
      {"\b", "\b"},
      {std::string(1, '\0'), key::Extended(3)},
      // cursor keys, normal and application mode
      {e + "[A", std::string(key::kUp)},
      {e + "[B", std::string(key::kDown)},
      {e + "[C", std::string(key::kRight)},
      {e + "[D", std::string(key::kLeft)},
      {e + "OA", std::string(key::kUp)},
      {e + "OB", std::string(key::kDown)},
      {e + "OC", std::string(key::kRight)},
      {e + "OD", std::string(key::kLeft)},
      // Home and End in their four forms
      {e + "[H", std::string(key::kHome)},
      {e + "OH", std::string(key::kHome)},
      {e + "[1~", std::string(key::kHome)},
      {e + "[7~", std::string(key::kHome)},
      {e + "[F", std::string(key::kEnd)},
      {e + "OF", std::string(key::kEnd)},
      {e + "[4~", std::string(key::kEnd)},
      {e + "[8~", std::string(key::kEnd)},
      {e + "[2~", std::string(key::kIns)},
      {e + "[3~", std::string(key::kDel)},
      {e + "[5~", std::string(key::kPgUp)},
      {e + "[6~", std::string(key::kPgDn)},
      // function keys
      {e + "OP", key::Function(1)},
      {e + "OQ", key::Function(2)},
      {e + "OR", key::Function(3)},
      {e + "OS", key::Function(4)},
      {e + "[11~", key::Function(1)},
      {e + "[14~", key::Function(4)},
      {e + "[[A", key::Function(1)},
      {e + "[[E", key::Function(5)},
      {e + "[15~", key::Function(5)},
      {e + "[17~", key::Function(6)},
      {e + "[18~", key::Function(7)},
      {e + "[19~", key::Function(8)},
      {e + "[20~", key::Function(9)},
      {e + "[21~", key::Function(10)},
      {e + "[23~", std::string(key::kF11)},
      {e + "[24~", std::string(key::kF12)},
      {e + "[1;2P", key::Function(1)},
      // with modifiers
      {e + "[1;5D", std::string(key::kCtrlLeft)},
      {e + "[1;5C", std::string(key::kCtrlRight)},
      {e + "[5;5~", std::string(key::kCtrlPgUp)},
      {e + "[6;5~", std::string(key::kCtrlPgDn)},
      {e + "[1;5H", std::string(key::kCtrlHome)},
      {e + "[1;5F", std::string(key::kCtrlEnd)},
      {e + "[1;5A", std::string(key::kCtrlUp)},
      {e + "[1;5B", std::string(key::kCtrlDown)},
      {e + "[5D", std::string(key::kCtrlLeft)},
      {e + "[1;6D", std::string(key::kCtrlLeft)},
      {e + "Od", std::string(key::kCtrlLeft)},
      {e + "Oc", std::string(key::kCtrlRight)},
      {e + "Oa", std::string(key::kCtrlUp)},
      {e + "Ob", std::string(key::kCtrlDown)},
      {e + "[1;2D", std::string(key::kLeft)},
      {e + "[1;3C", std::string(key::kRight)},
      {e + "[3;5~", std::string(key::kDel)},
      {e + "[Z", std::string(key::kShiftTab)},
      {e + "OM", "\r"},
      // UTF-8 characters with a code page 437 byte
      {"\xC3\xA8", "\x8A"},
      {"\xC3\xA0", "\x85"},
      {"\xCE\xB5", "\xEE"},
      {"\xC3\xB1", "\xA4"},
      {"\xC2\xBF", "\xA8"},
      {"\xC2\xA3", "\x9C"},
      {"\xE2\x96\x91", "\xB0"},
  };
  for (const Case& c : cases) {
    const Decoded d = DecodeKey(c.bytes, false);
    EXPECT_EQ(d.kind, Kind::kKey) << Printable(c.bytes);
    EXPECT_EQ(d.key, c.key) << Printable(c.bytes) << " gave " << Printable(d.key);
    EXPECT_EQ(d.consumed, c.bytes.size()) << Printable(c.bytes);
    EXPECT_FALSE(d.beep) << Printable(c.bytes);
    // What follows a key is left for the next call.
    const Decoded more = DecodeKey(c.bytes + "x", false);
    EXPECT_EQ(more.key, c.key) << Printable(c.bytes);
    EXPECT_EQ(more.consumed, c.bytes.size()) << Printable(c.bytes);
  }
}

TEST(DecodeKey, UnfinishedSequencesWaitThenSettle) {
  struct Case {
    std::string bytes;
    Kind final_kind;  // once nothing more comes
    std::string final_key;
    std::size_t final_consumed;
    bool beep;
  };
  const Case cases[] = {
      {"\x1b", Kind::kKey, "\x1b", 1, false},   // a lone Esc
      {"\x1b[", Kind::kKey, "\x1b", 1, false},  // Esc, then "[" on its own
      {"\x1bO", Kind::kKey, "\x1b", 1, false},   {"\x1b[1;5", Kind::kDropped, "", 5, false},
      {"\x1b[[", Kind::kDropped, "", 3, false},  {"\xC3", Kind::kDropped, "", 1, true},
      {"\xE2\x82", Kind::kDropped, "", 2, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeKey(c.bytes, false).kind, Kind::kNeedMore) << Printable(c.bytes);
    const Decoded d = DecodeKey(c.bytes, true);
    EXPECT_EQ(d.kind, c.final_kind) << Printable(c.bytes);
    EXPECT_EQ(d.key, c.final_key) << Printable(c.bytes);
    EXPECT_EQ(d.consumed, c.final_consumed) << Printable(c.bytes);
    EXPECT_EQ(d.beep, c.beep) << Printable(c.bytes);
  }
  EXPECT_EQ(DecodeKey("", true).kind, Kind::kNeedMore);
}

TEST(DecodeKey, WhatCannotBeTypedIsDropped) {
  struct Case {
    std::string bytes;
    std::size_t consumed;
    bool beep;
  };
  const Case cases[] = {
      {"\xE2\x82\xAC", 3, true},  // the euro sign: no code page 437 byte
      {"\xE2\x98\xBA", 3, true},  // the smiley glyph of byte 1 is not Ctrl+A
      {"\x80", 1, true},          // a stray continuation byte
      {"\xC3(", 1, true},         // a broken character
      {"\xFF", 1, true},         {"\x1b[<0;10;5M", 10, false},  // a mouse report
      {"\x1b[99~", 5, false},                                   // an unknown key
      {"\x1bOx", 3, false},
  };
  for (const Case& c : cases) {
    const Decoded d = DecodeKey(c.bytes, false);
    EXPECT_EQ(d.kind, Kind::kDropped) << Printable(c.bytes);
    EXPECT_EQ(d.consumed, c.consumed) << Printable(c.bytes);
    EXPECT_EQ(d.beep, c.beep) << Printable(c.bytes);
  }
}

TEST(DecodeKey, EscFollowedByAPlainCharacterIsEscAlone) {
  const Decoded d = DecodeKey("\x1bx", false);
  EXPECT_EQ(d.kind, Kind::kKey);
  EXPECT_EQ(d.key, "\x1b");
  EXPECT_EQ(d.consumed, 1u);
}

// A byte stream decoded the way TerminalKeys does it.
TEST(DecodeKey, StreamOfKeys) {
  std::string pending = "S\x1b[A\xC3\xA8\x1b[1;5C\x7f\xE2\x82\xAC\x1b";
  std::vector<std::string> keys;
  int beeps = 0;
  while (!pending.empty()) {
    Decoded d = DecodeKey(pending, false);
    if (d.kind == Kind::kNeedMore) d = DecodeKey(pending, true);
    pending.erase(0, d.consumed);
    beeps += d.beep;
    if (d.kind == Kind::kKey) keys.push_back(d.key);
  }
  const std::vector<std::string> want = {
      "S", std::string(key::kUp), "\x8A", std::string(key::kCtrlRight), "\b", "\x1b"};
  EXPECT_EQ(keys, want);
  EXPECT_EQ(beeps, 1);
}

}  // namespace
}  // namespace suite::input
