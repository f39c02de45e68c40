#include "runtime/input/script_keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define SUITE_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SUITE_TEST_ASAN 1
#endif
#endif
#ifdef SUITE_TEST_ASAN
// From the AddressSanitizer run time (sanitizer/allocator_interface.h,
// which not every compiler installs).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "runtime/input/keys.h"

namespace suite::input {
namespace {

namespace fs = std::filesystem;

// All keys of a script, in order.
std::vector<std::string> AllKeys(const std::string& script) {
  screen::Screen screen;
  ScriptKeys keys(script, screen, "", 0);
  std::vector<std::string> out;
  while (keys.KeysLeft() > 0) out.push_back(keys.Poll());
  return out;
}

using testkit::ReadFile;

// Bytes the process holds on the heap now.
std::size_t HeapInUse() {
#ifdef SUITE_TEST_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

class TempDir : public testing::Test {
 protected:
  testkit::ScratchDir scratch_{"script_keys_test"};
  const fs::path dir_ = scratch_.path();
};

TEST(ScriptKeys, EveryKeyName) {
  struct Case {
    std::string name;
    std::string key;
  };
  std::vector<Case> cases = {
      {"Enter", "\r"},
      {"Esc", "\x1b"},
      {"Tab", "\t"},
      {"Backspace", "\b"},
      {"Up", std::string("\0H", 2)},
      {"Down", std::string("\0P", 2)},
      {"Left", std::string("\0K", 2)},
      {"Right", std::string("\0M", 2)},
      {"Home", std::string("\0G", 2)},
      {"End", std::string("\0O", 2)},
      {"PgUp", std::string("\0I", 2)},
      {"PgDn", std::string("\0Q", 2)},
      {"Ins", std::string("\0R", 2)},
      {"Del", std::string("\0S", 2)},
      {"Ctrl+Left", std::string("\0s", 2)},
      {"Ctrl+Right", std::string("\0t", 2)},
      {"Ctrl+PgUp", std::string("\0\x84", 2)},
      {"Ctrl+PgDn", std::string("\0v", 2)},
      {"Lt", "<"},
      {"ESC", "\x1b"},
      {"ctrl+pgdn", std::string("\0v", 2)},
  };
  const char* fkeys = ";<=>?@ABCD";  // F1..F10 scan codes 59..68
  for (int n = 1; n <= 10; ++n)
    cases.push_back({"F" + std::to_string(n), std::string{'\0', fkeys[n - 1]}});
  for (char c = 'A'; c <= 'Z'; ++c)
    cases.push_back({std::string("Ctrl+") + c, std::string(1, static_cast<char>(c - 'A' + 1))});
  for (const Case& c : cases)
    EXPECT_EQ(AllKeys("<" + c.name + ">"), std::vector<std::string>{c.key}) << c.name;
}

TEST(ScriptKeys, PlainTextLinesAndComments) {
  const std::string script =
      "# a comment line <Nonsense\n"
      "ab c\n"
      "gi\xC3\xA0<Lt>x>\r\n"  // "già", a CRLF line end
      "  #not a comment<Enter>\n"
      "\n";
  const std::vector<std::string> want = {"a", "b", " ", "c", "g", "i", "\x85", "<", "x",
                                         ">", " ", " ", "#", "n", "o", "t",    " ", "a",
                                         " ", "c", "o", "m", "m", "e", "n",    "t", "\r"};
  EXPECT_EQ(AllKeys(script), want);
  EXPECT_EQ(AllKeys(""), std::vector<std::string>{});
}

TEST(ScriptKeys, BadScriptsNameTheLine) {
  struct Case {
    std::string script;
    int line;
    std::string says;
  };
  const Case cases[] = {
      {"<Foo>", 1, "unknown key name <Foo>"},
      {"ok\n# fine\nab<Enter\n<Esc>", 3, "unclosed"},
      {"<F11>", 1, "unknown key name"},
      {"<F0>", 1, "unknown key name"},
      {"<Ctrl+1>", 1, "unknown key name"},
      {"<>", 1, "unknown key name <>"},
      {"\n\n<Snap ../etc/x>", 3, "bad snapshot name"},
      {"<Snap>", 1, "bad snapshot name"},
      {"<Snap .hidden>", 1, "bad snapshot name"},
      {"x\n\xE2\x82\xAC", 2, "no code page 437 byte"},  // the euro sign
      {"\xFF", 1, "no code page 437 byte"},
  };
  screen::Screen screen;
  for (const Case& c : cases) {
    try {
      ScriptKeys keys(c.script, screen, "", 0);
      ADD_FAILURE() << "accepted: " << c.script;
    } catch (const KeyScriptError& e) {
      EXPECT_EQ(e.line(), c.line) << c.script;
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("line " + std::to_string(c.line)), std::string::npos)
          << e.what();
    }
  }
}

TEST_F(TempDir, SnapshotsTakeTheScreenWhenReached) {
  screen::Screen screen;
  ScriptKeys keys("a<Snap first>b<Snap second><Snap second-b>", screen, dir_.string(), 0);
  screen.PrintAt(1, 1, "before");
  EXPECT_EQ(keys.Poll(), "a");
  EXPECT_FALSE(fs::exists(dir_ / "first.txt"));  // not reached yet
  screen.PrintAt(2, 1, "Cambio \xEE");
  EXPECT_EQ(keys.Poll(), "b");
  EXPECT_EQ(ReadFile(dir_ / "first.txt"), "before\nCambio ε\n" + std::string(23, '\n'));
  screen.PrintAt(3, 1, "after");
  EXPECT_EQ(keys.Poll(), "");  // snapshots at the end are taken by the next poll
  EXPECT_EQ(ReadFile(dir_ / "second.txt"), ReadFile(dir_ / "second-b.txt"));
  EXPECT_EQ(ReadFile(dir_ / "second.txt"), "before\nCambio ε\nafter\n" + std::string(22, '\n'));
}

TEST_F(TempDir, SkipToGoesOnAfterTheSnapshotsPassedOver) {
  screen::Screen screen;
  const std::string script = "a<Snap one>b<Snap two>c<Snap three>";
  ScriptKeys first(script, screen, dir_.string(), 0);
  EXPECT_EQ(first.Poll(), "a");
  EXPECT_EQ(first.Poll(), "b");
  EXPECT_EQ(first.Position(), 3u);
  ASSERT_TRUE(fs::exists(dir_ / "one.txt"));
  EXPECT_FALSE(fs::exists(dir_ / "two.txt"));

  ScriptKeys next(script, screen, dir_.string(), 0);
  next.SkipTo(first.Position());
  EXPECT_EQ(next.KeysLeft(), 1u);
  EXPECT_EQ(next.Poll(), "c");  // takes "two" on the way
  EXPECT_EQ(next.Poll(), "");
  EXPECT_TRUE(fs::exists(dir_ / "two.txt"));
  EXPECT_TRUE(fs::exists(dir_ / "three.txt"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3);
}

TEST(ScriptKeys, ALargeScriptCostsAboutItsSizeInMemory) {
  // About 4 MB of characters, named keys and snapshots.
  const std::string piece = "Rossi Mario<Tab>12-31-2003<Enter><Up><F10>\xC3\xA8<Snap s>#x\n";
  std::string script;
  while (script.size() < (std::size_t{4} << 20)) script += piece;
  const std::size_t pieces = script.size() / piece.size();
  screen::Screen screen;
  const std::size_t before = HeapInUse();
  ScriptKeys keys(script, screen, "", 0);
  const std::size_t cost = HeapInUse() - before;
  EXPECT_LE(cost, 2 * script.size()) << cost << " bytes for a script of " << script.size();
  // And every key is there.
  EXPECT_EQ(keys.KeysLeft(), pieces * 28);
  EXPECT_EQ(keys.Poll(), "R");
}

TEST(ScriptKeys, SnapshotsWithoutAFolderWriteNothing) {
  screen::Screen screen;
  ScriptKeys keys("<Snap x>a", screen, "", 0);
  EXPECT_EQ(keys.Poll(), "a");
  EXPECT_FALSE(fs::exists("x.txt"));
}

TEST(ScriptKeys, TimeMovesOnlyWithPollsThatFindNothing) {
  screen::Screen screen;
  ScriptKeys keys("ab", screen, "", 36000.0);
  EXPECT_DOUBLE_EQ(keys.Now(), 36000.0);
  keys.Poll();
  keys.Wait();
  EXPECT_DOUBLE_EQ(keys.Now(), 36000.0);
  for (int i = 0; i < 60; ++i) EXPECT_EQ(keys.Poll(), "");
  EXPECT_NEAR(keys.Now(), 36003.0, 1e-9);
}

TEST(ScriptKeys, ExhaustedAfterTenThousandEmptyPollsOrOnAWait) {
  screen::Screen screen;
  ScriptKeys keys("x", screen, "", 0);
  EXPECT_EQ(keys.Wait(), "x");
  for (int i = 1; i < ScriptKeys::kMaxEmptyPolls; ++i) ASSERT_EQ(keys.Poll(), "") << i;
  EXPECT_THROW(keys.Poll(), KeyScriptExhausted);

  ScriptKeys waiting("", screen, "", 0);
  EXPECT_THROW(waiting.Wait(), KeyScriptExhausted);
  EXPECT_STREQ(KeyScriptExhausted().what(), "key script exhausted");
}

TEST_F(TempDir, FinishExhaustedWritesTheExitScreen) {
  screen::Screen screen;
  screen.PrintAt(12, 5, "ultima riga");
  testing::internal::CaptureStderr();
  EXPECT_EQ(FinishExhausted(screen, dir_.string()), 3);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "key script exhausted\n");
  EXPECT_EQ(ReadFile(dir_ / "exit.txt"), screen.FileText());

  testing::internal::CaptureStderr();
  EXPECT_EQ(FinishExhausted(screen, (dir_ / "gone").string()), 3);  // cannot write: still 3
  EXPECT_NE(testing::internal::GetCapturedStderr().find("key script exhausted"), std::string::npos);
}

TEST_F(TempDir, FromFileReadsAndNamesTheFile) {
  screen::Screen screen;
  {
    std::ofstream(dir_ / "good.keys") << "# test\nS<Enter>\n";
    std::ofstream(dir_ / "bad.keys") << "S\n<Entr>\n";
  }
  auto keys = ScriptKeys::FromFile((dir_ / "good.keys").string(), screen, "");
  EXPECT_EQ(keys->Poll(), "S");
  EXPECT_EQ(keys->Poll(), "\r");
  EXPECT_GE(keys->Now(), 0.0);
  EXPECT_LT(keys->Now(), 86400.0);
  try {
    ScriptKeys::FromFile((dir_ / "bad.keys").string(), screen, "");
    ADD_FAILURE() << "accepted";
  } catch (const KeyScriptError& e) {
    EXPECT_EQ(e.line(), 2);
    EXPECT_NE(std::string(e.what()).find("bad.keys line 2: unknown key name <Entr>"),
              std::string::npos)
        << e.what();
  }
  EXPECT_THROW(ScriptKeys::FromFile((dir_ / "none.keys").string(), screen, ""), KeyScriptError);
}

TEST_F(TempDir, FromFileRefusesScriptsOverTheLimit) {
  screen::Screen screen;
  const fs::path over = dir_ / "over.keys";
  std::ofstream(over) << "a";
  fs::resize_file(over, ScriptKeys::kMaxScriptBytes + 1);  // sparse: no disk used
  for (const fs::path& path : {over, fs::path("/dev/zero")}) {
    try {
      ScriptKeys::FromFile(path.string(), screen, "");
      ADD_FAILURE() << path << " accepted";
    } catch (const KeyScriptError& e) {
      EXPECT_EQ(std::string(e.what()), "key script " + path.string() +
                                           ": larger than 64 MiB, the most a key script may be");
    }
  }
}

}  // namespace
}  // namespace suite::input
