#include "runtime/index/engine.h"

#include <lmdb.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/faulty_host.h"
#include "runtime/index/index_fixture.h"
#include "runtime/index/status.h"

namespace suite::index {
namespace {

constexpr int kDone = 0;

class EngineTest : public IndexTest {
 protected:
  // Record numbers of key k in key order, read with F and N.
  std::vector<int> Walk(int h, int k) {
    std::vector<int> out;
    std::string hs = std::to_string(h);
    if (Run("F\\" + std::to_string(k) + "\\" + hs) != kDone) return out;
    do out.push_back(static_cast<int>(last_));
    while (Run("N\\" + hs) == kDone);
    return out;
  }
};

TEST_F(EngineTest, GoGivesEqualNextGreaterOrNone) {
  Ok("C\\F:TAB\\3\\1\\A\\1");
  for (const char* key : {"B", "D", "D", "F"}) Ok(std::string("I\\1\\") + key);
  struct Case {
    const char* key;
    int status;
    float number;  // 99 = left as it was
  } cases[] = {
      {"A", 15, 1}, {"B", 0, 1}, {"C", 15, 2},  {"D", 0, 2},
      {"E", 15, 4}, {"F", 0, 4}, {"G", 13, 99}, {"", 15, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(std::string("G\\1\\1\\") + c.key, 99), c.status) << c.key;
    EXPECT_EQ(last_, c.number) << c.key;
  }
  // After "none" the handle stands past the end: P gives the last entry.
  ASSERT_EQ(Run("G\\1\\1\\G"), 13);
  EXPECT_EQ(Run("N\\1"), ToInt(Status::kEnd));
  EXPECT_EQ(Ok("P\\1\\1"), 4);
}

TEST_F(EngineTest, KeysArePaddedOrCutToTheKeyLength) {
  Ok("C\\F:PAD\\4\\1\\A\\1");
  Ok("I\\1\\AB");      // "AB  "
  Ok("I\\1\\ABCDEF");  // "ABCD"
  Ok("I\\1\\AB\x01");  // "AB\x01 " sorts before "AB  "
  Ok("I\\1\\\xE0");    // bytes compare unsigned: after every letter
  struct Case {
    const char* command;
    int status;
    float number;
  } cases[] = {
      {"S\\1\\1\\AB", 0, 1},     {"S\\1\\1\\AB  ", 0, 1},    {"S\\1\\1\\AB   X", 0, 1},
      {"S\\1\\1\\ABCD", 0, 2},   {"S\\1\\1\\ABCDXYZ", 0, 2}, {"S\\1\\1\\ABC", 10, 99},
      {"G\\1\\1\\ABC", 15, 2},   {"G\\1\\1\\AB\x01", 0, 3},  {"G\\1\\1\\A", 15, 3},
      {"G\\1\\1\\ZZZZZ", 15, 4}, {"G\\1\\1\\\xE1", 13, 99},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.command, 99), c.status) << c.command;
    EXPECT_EQ(last_, c.number) << c.command;
  }
  EXPECT_EQ(Walk(1, 1), (std::vector<int>{3, 1, 2, 4}));
}

TEST_F(EngineTest, EqualKeysKeepRecordOrderBothWays) {
  Ok("C\\F:DUP\\2\\1\\A\\1");
  for (const char* key : {"X", "A", "X", "X", "A", "X"}) Ok(std::string("I\\1\\") + key);
  EXPECT_EQ(Walk(1, 1), (std::vector<int>{2, 5, 1, 3, 4, 6}));
  EXPECT_EQ(Ok("S\\1\\1\\X"), 1);
  EXPECT_EQ(Ok("P\\1\\1"), 5);
  EXPECT_EQ(Ok("P\\1\\1"), 2);
  EXPECT_EQ(Run("P\\1\\1"), ToInt(Status::kEnd));
  EXPECT_EQ(Ok("N\\1"), 2);  // from before the first entry
}

TEST_F(EngineTest, RecordNumbersAreNeverGivenTwice) {
  Ok("C\\F:NUM\\3\\1\\A\\1");
  EXPECT_EQ(Ok("I\\1\\AAA", 77), 1);  // the number passed in plays no part
  EXPECT_EQ(Ok("I\\1\\BBB"), 2);
  EXPECT_EQ(Ok("I\\1\\CCC"), 3);
  Ok("D\\3\\Y\\1\\CCC");
  EXPECT_EQ(Ok("I\\1\\DDD"), 4);
  Ok("K\\0");
  Ok("O\\F:NUM\\2");
  EXPECT_EQ(Ok("T\\2"), 3);
  Ok("D\\4\\Y\\2\\DDD");
  EXPECT_EQ(Ok("I\\2\\EEE"), 5);  // kept in the file, across closing
  Ok("C\\F:NUM\\3\\1\\A\\2");     // created again: empty, counting from 1
  EXPECT_EQ(Ok("T\\2"), 0);
  EXPECT_EQ(Ok("I\\2\\FFF"), 1);
}

TEST_F(EngineTest, ReplaceAndRemoveWorkOnOneKeyOfOneRecord) {
  Ok("C\\F:TWO\\3\\2\\A\\1");
  Ok("I\\1\\AAA\\ZZZ");
  Ok("I\\1\\BBB\\YYY");
  Ok("R\\2\\1\\1\\ZZZ\\MMM");
  EXPECT_EQ(Walk(1, 2), (std::vector<int>{1, 2}));  // MMM < YYY
  EXPECT_EQ(Run("S\\2\\1\\ZZZ"), ToInt(Status::kNotFound));
  EXPECT_EQ(Ok("S\\1\\1\\AAA"), 1);  // key 1 untouched
  // The old key must be the record's own: nothing changes otherwise.
  EXPECT_EQ(Run("R\\2\\2\\1\\MMM\\QQQ"), ToInt(Status::kNotFound));
  EXPECT_EQ(Run("R\\3\\2\\1\\YYY\\QQQ"), ToInt(Status::kBadKeyNumber));
  // D needs every key of the record; a wrong one removes nothing.
  EXPECT_EQ(Run("D\\2\\Y\\1\\BBB\\MMM"), ToInt(Status::kNotFound));
  EXPECT_EQ(Ok("T\\1"), 2);
  Ok("D\\2\\Y\\1\\BBB\\YYY");
  EXPECT_EQ(Ok("T\\1"), 1);
  EXPECT_EQ(Walk(1, 1), (std::vector<int>{1}));
  EXPECT_EQ(Walk(1, 2), (std::vector<int>{1}));
}

TEST_F(EngineTest, PositionFollowsChangesAndKeys) {
  Ok("C\\F:POS\\1\\2\\A\\1");
  for (const char* keys : {"A\\Z", "B\\Y", "C\\X", "D\\W"}) Ok(std::string("I\\1\\") + keys);
  Ok("O\\F:POS\\2");
  EXPECT_EQ(Ok("S\\1\\1\\B"), 2);
  // Another handle removes the entry handle 1 stands on: N goes on after it.
  Ok("D\\2\\Y\\2\\B\\Y");
  EXPECT_EQ(Ok("N\\1"), 3);
  // And one added after the position is seen by the next step.
  Ok("R\\1\\4\\2\\D\\CC");
  EXPECT_EQ(Ok("N\\1"), 4);
  EXPECT_EQ(Run("N\\1"), ToInt(Status::kEnd));
  // Each handle keeps its own key: handle 2 walks key 2 meanwhile.
  EXPECT_EQ(Ok("F\\2\\2"), 4);
  EXPECT_EQ(Ok("N\\2"), 3);
  EXPECT_EQ(Ok("P\\1\\1"), 4);  // handle 1 still in key 1, past the end
  // P on another key than the position's drops the position.
  EXPECT_EQ(Run("P\\1\\2"), ToInt(Status::kNoPosition));
  EXPECT_EQ(Run("N\\1"), ToInt(Status::kNoPosition));
  EXPECT_EQ(Ok("G\\2\\1\\X"), 3);
  EXPECT_EQ(Ok("N\\1"), 1);  // now stepping in key 2
  EXPECT_EQ(Ok("T\\1"), 3);
}

// A scan looks for the lines of one entry after another ("S" for line 0,
// 1, 2 ... until one is not there), each just after the last: the engine
// steps on from where it stands. Every answer, and where the handle stands
// after it, is that of a search from the start of the index.
TEST_F(EngineTest, SearchesJustAfterThePositionGiveWhatASearchFromTheStartGives) {
  Ok("C\\F:LINES\\8\\2\\A\\1");  // key 2's entries follow key 1's in the file
  Ok("O\\F:LINES\\2");
  for (const char* key : {"    1  0", "    1  1", "    1  2", "    2  0", "    2  1", "    2  1",
                          "    2  2", "    4  0", "    9  0"})
    Ok(std::string("I\\1\\") + key + "\\K");
  struct Case {
    const char* command;
    int status;
    float number;  // 99 = left as it was
  } cases[] = {
      {"S\\1\\1\\    1  0", 0, 1},
      {"S\\1\\1\\    1  1", 0, 2},  // the next line
      {"S\\1\\1\\    1  2", 0, 3},
      {"S\\1\\1\\    1  3", 10, 99},  // past the entry's lines: the position stays on 3
      {"S\\1\\1\\    2  0", 0, 4},    // the next entry's first line
      {"S\\1\\1\\    2  1", 0, 5},    // the first of two equal keys
      {"S\\1\\1\\    2  2", 0, 7},    // past the second
      {"S\\1\\1\\    2  3", 10, 99},
      {"P\\1\\1", 0, 6},  // before the position, not before where the search stopped
      {"N\\1", 0, 7},
      {"S\\1\\1\\    2  3", 10, 99},
      {"N\\1", 0, 8},                 // after the position
      {"S\\1\\1\\    3  0", 10, 99},  // a key before the position
      {"N\\1", 0, 9},                 // the position stayed on 8
      {"S\\1\\1\\    1  0", 0, 1},
      {"S\\1\\1\\    9  0", 0, 9},    // many entries on
      {"S\\1\\1\\    9  1", 10, 99},  // nothing after it in key 1, key 2 follows
      {"N\\1", 11, 99},
      {"P\\1\\1", 0, 9},
      {"G\\1\\1\\    9  1", 13, 99},
      {"P\\1\\1", 0, 9},
      {"G\\1\\1\\    5  0", 15, 9},  // before the position
      {"G\\1\\1\\    1  1", 0, 2},
      {"G\\1\\1\\    1  3", 15, 4},  // a greater key two entries on
      // A change made through another handle is seen by the next search.
      {"S\\1\\1\\    1  1", 0, 2},
      {"D\\3\\Y\\2\\    1  2\\K", 0, 99},
      {"S\\1\\1\\    1  2", 10, 99},
      {"S\\1\\1\\    2  0", 0, 4},
      {"I\\2\\    2  1\\K", 0, 10},
      {"S\\1\\1\\    2  1", 0, 5},
      {"N\\1", 0, 6},
      {"N\\1", 0, 10},
      {"N\\1", 0, 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.command, 99), c.status) << c.command;
    EXPECT_EQ(last_, c.number) << c.command;
  }
}

TEST_F(EngineTest, TwoHandlesOnOneFileShareItsChanges) {
  Ok("C\\F:SHARED\\4\\1\\A\\1");
  Ok("O\\F:SHARED\\2");
  Ok("I\\1\\ONE");
  EXPECT_EQ(Ok("S\\1\\2\\ONE"), 1);
  Ok("I\\2\\TWO");
  EXPECT_EQ(Ok("T\\1"), 2);
  // Creating it again through one handle empties it for both.
  Ok("C\\F:SHARED\\4\\1\\A\\2");
  EXPECT_EQ(Ok("T\\1"), 0);
  EXPECT_EQ(Run("F\\1\\1"), 13);
}

TEST_F(EngineTest, RebuildReplacesTheOldContentOnlyAtCommit) {
  Ok("C\\F:REB\\5\\1\\A\\1");
  for (int i = 0; i < 5; ++i) Ok("I\\1\\OLD" + std::to_string(i));
  Ok("Y\\0");
  Ok("K\\0");
  Ok("C\\F:REB\\5\\1\\A\\1");
  Ok("O\\F:REB\\2");
  EXPECT_EQ(Ok("B\\NEW3", 50), 1);
  EXPECT_EQ(Ok("B\\NEW1"), 2);
  EXPECT_EQ(Ok("B\\NEW2"), 3);
  EXPECT_EQ(Ok("T\\2"), 5);  // until "W\1", the old index
  EXPECT_EQ(Ok("S\\1\\2\\OLD4"), 5);
  Ok("W\\1");
  Ok("Y\\3");
  EXPECT_EQ(Ok("T\\2"), 3);
  EXPECT_EQ(Walk(2, 1), (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(Run("S\\1\\2\\OLD4"), ToInt(Status::kNotFound));
  EXPECT_EQ(Ok("I\\2\\NEW4"), 4);  // numbering goes on from the B records

  // A rebuild may change the layout: two keys of 3 bytes from now on.
  Ok("Y\\0");
  Ok("C\\F:REB\\3\\2\\A\\1");
  Ok("B\\BBBB\\ZZ");
  Ok("B\\AAA\\YY");
  EXPECT_EQ(Run("B\\CCC"), ToInt(Status::kKeyCount));
  Ok("W\\1");
  Ok("Y\\3");
  EXPECT_EQ(Ok("S\\1\\2\\BBB"), 1);
  EXPECT_EQ(Walk(2, 2), (std::vector<int>{2, 1}));
  EXPECT_EQ(Ok("I\\2\\DDD\\XX"), 3);

  // A rebuild of an archive without records leaves an empty index.
  Ok("Y\\0");
  Ok("C\\F:REB\\5\\1\\A\\1");
  Ok("W\\1");
  Ok("Y\\3");
  EXPECT_EQ(Ok("T\\1"), 0);
}

TEST_F(EngineTest, RebuildNotCommittedLeavesTheOldIndex) {
  Ok("C\\F:KEEP\\3\\1\\A\\1");
  Ok("I\\1\\AAA");
  for (const char* abandon : {"K\\0", "Y\\3", "X\\0", "Y\\0"}) {
    Ok("Y\\0");
    Ok("C\\F:KEEP\\3\\1\\A\\1");
    Ok("B\\ZZZ");
    Ok(abandon);
    Ok("W\\1");  // nothing left to commit
    Ok("Y\\3");
    Ok("O\\F:KEEP\\1");
    EXPECT_EQ(Ok("S\\1\\1\\AAA"), 1) << abandon;
    EXPECT_EQ(Ok("T\\1"), 1) << abandon;
  }
}

TEST_F(EngineTest, CreateOutsideARebuildEmptiesAtOnce) {
  // The table editor's sequence: C, O, one B per record, W.
  Ok("C\\F:TABIVA\\2\\1\\A\\1");
  Ok("I\\1\\XX");
  Ok("C\\F:TABIVA\\2\\1\\A\\1");
  Ok("O\\F:TABIVA\\1");
  EXPECT_EQ(Ok("T\\1"), 0);
  Ok("B\\22");
  Ok("B\\04");
  Ok("B\\10");
  Ok("W\\1");
  EXPECT_EQ(Ok("S\\1\\1\\10"), 3);
  EXPECT_EQ(Walk(1, 1), (std::vector<int>{2, 3, 1}));
  // The annex sequence: C, then I per record; no B, so W changes nothing.
  Ok("C\\F:ALLC01\\10\\1\\A\\8");
  EXPECT_EQ(Ok("I\\8\\C001", 1), 1);
  EXPECT_EQ(Ok("I\\8\\C002", 2), 2);
  Ok("W\\1");
  EXPECT_EQ(Ok("S\\1\\8\\C002"), 2);
  // B with no index created: nothing to add to.
  EXPECT_EQ(Run("B\\X"), ToInt(Status::kNoBuild));
}

TEST_F(EngineTest, BadCommandsGiveAStatusAndLeaveTheNumber) {
  Ok("C\\F:BAD\\4\\2\\A\\1");
  Ok("I\\1\\AAAA\\BBBB");
  struct Case {
    const char* command;
    Status status;
  } cases[] = {
      {"", Status::kBadCommand},
      {"N", Status::kBadCommand},
      {"Z\\1", Status::kBadCommand},
      {"n\\1", Status::kBadCommand},
      {"G\\1\\1", Status::kBadCommand},
      {"G\\x\\1\\A", Status::kBadCommand},
      {"N\\", Status::kBadCommand},
      {"N\\-1", Status::kBadCommand},
      {"N\\0", Status::kBadHandle},
      {"N\\100", Status::kBadHandle},
      {"O\\F:BAD\\100", Status::kBadHandle},
      {"T\\7", Status::kNotOpen},
      {"G\\3\\1\\A", Status::kBadKeyNumber},
      {"F\\0\\1", Status::kBadKeyNumber},
      {"I\\1\\A", Status::kKeyCount},
      {"I\\1\\A\\B\\C", Status::kKeyCount},
      {"I\\1\\1\\2\\3\\4\\5\\6\\7\\8\\9\\10\\11\\12\\13\\14\\15\\16", Status::kKeyCount},
      {"D\\1\\N\\1\\AAAA\\BBBB", Status::kBadCommand},
      {"D\\1\\Y\\1\\AAAA", Status::kKeyCount},
      {"D\\9\\Y\\1\\AAAA\\BBBB", Status::kNotFound},
      {"D\\0\\Y\\1\\AAAA\\BBBB", Status::kNotFound},
      {"R\\1\\1\\1\\AAAA", Status::kBadCommand},
      {"C\\F:X\\0\\1\\A\\2", Status::kBadLayout},
      {"C\\F:X\\251\\1\\A\\2", Status::kBadLayout},
      {"C\\F:X\\8\\11\\A\\2", Status::kBadLayout},
      {"C\\F:X\\8\\1\\N\\2", Status::kBadLayout},
      {"C\\F:X\\8\\1\\2", Status::kBadCommand},
      {"O\\\\2", Status::kBadCommand},
      {"O\\F:\\2", Status::kBadName},
      {"O\\F:..\\OUT\\2", Status::kBadName},
      {"C\\F:..\\OUT\\8\\1\\A\\2", Status::kBadName},
      {"O\\F:MISSING\\2", Status::kIndexMissing},
      {"X\\1", Status::kBadCommand},
      {"K\\", Status::kBadCommand},
      {"Y\\5", Status::kBadCommand},
      {"W\\0", Status::kBadCommand},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.command, 42), ToInt(c.status)) << c.command;
    EXPECT_EQ(last_, 42) << c.command;
  }
  // None of it disturbed the index.
  EXPECT_EQ(Ok("T\\1"), 1);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "MISSING.IDX"));
}

TEST_F(EngineTest, ResolverFailuresBecomeStatuses) {
  int calls = 0;
  Engine engine([&](std::string_view name, bool) -> std::filesystem::path {
    ++calls;
    if (name.front() == 'Q') Raise(kDiskNotReady, "drive Q");
    if (name.front() == 'M') Raise(kFileNotFound);
    throw std::runtime_error("not a RuntimeError");
  });
  EXPECT_EQ(Run(engine, "O\\Q:A\\1"), ToInt(Status::kBadName));
  EXPECT_EQ(Run(engine, "O\\M:A\\1"), ToInt(Status::kIndexMissing));
  EXPECT_EQ(Run(engine, "C\\M:A\\4\\1\\A\\1"), ToInt(Status::kBadName));
  EXPECT_EQ(Run(engine, "O\\Z:A\\1"), ToInt(Status::kBadName));
  EXPECT_EQ(calls, 4);
}

TEST_F(EngineTest, FilesThatAreNotOursAreRefused) {
  auto write = [&](const char* name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  };
  write("TEXT.IDX", std::string(10000, 'x'));
  write("EMPTY.IDX", "");
  EXPECT_EQ(Run("O\\F:TEXT\\1"), ToInt(Status::kNotOurs));
  EXPECT_EQ(Run("O\\F:EMPTY\\1"), ToInt(Status::kNotOurs));
  EXPECT_EQ(std::filesystem::file_size(dir_ / "EMPTY.IDX"), 0u);  // left as it was

  // Another program's LMDB file: refused by O and by C, and kept.
  {
    MDB_env* env = nullptr;
    ASSERT_EQ(mdb_env_create(&env), 0);
    ASSERT_EQ(mdb_env_open(env, (dir_ / "OTHER.IDX").c_str(), MDB_NOSUBDIR, 0664), 0);
    MDB_txn* txn = nullptr;
    MDB_dbi dbi = 0;
    ASSERT_EQ(mdb_txn_begin(env, nullptr, 0, &txn), 0);
    ASSERT_EQ(mdb_dbi_open(txn, nullptr, 0, &dbi), 0);
    MDB_val key{5, const_cast<char*>("hello")}, value{5, const_cast<char*>("world")};
    ASSERT_EQ(mdb_put(txn, dbi, &key, &value, 0), 0);
    ASSERT_EQ(mdb_txn_commit(txn), 0);
    mdb_env_close(env);
  }
  EXPECT_EQ(Run("O\\F:OTHER\\1"), ToInt(Status::kNotOurs));
  EXPECT_EQ(Run("C\\F:OTHER\\4\\1\\A\\1"), ToInt(Status::kNotOurs));
  EXPECT_EQ(Run("T\\1"), ToInt(Status::kNotOpen));

  // A file that is no LMDB file at all is a damaged index: C makes it anew,
  // and sets the old bytes aside instead of losing them.
  Ok("C\\F:TEXT\\4\\1\\A\\1");
  std::ifstream aside(dir_ / "TEXT.IDX.OLD", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), std::string(10000, 'x'));
  Ok("I\\1\\OK");
  EXPECT_EQ(Ok("S\\1\\1\\OK"), 1);
}

// When the damaged file cannot be set aside (the host refuses the rename)
// it is left exactly as it was and the create fails; nothing is lost.
TEST_F(EngineTest, DamagedIndexThatCannotBeSetAsideIsKept) {
  std::ofstream(dir_ / "TEXT.IDX", std::ios::binary) << std::string(10000, 'x');
  testkit::FaultyHostFiles host;
  host.Fail(testkit::HostCall::kRename, ENOSPC);
  std::unique_ptr<Engine> engine = MakeEngine(EngineOptions{.host = &host});
  EXPECT_EQ(Run(*engine, "C\\F:TEXT\\4\\1\\A\\1"), ToInt(Status::kNotOurs));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "TEXT.IDX.OLD"));
  std::ifstream kept(dir_ / "TEXT.IDX", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), std::string(10000, 'x'));
  host.Fail(testkit::HostCall::kRename, 0);  // the host allows it again
  EXPECT_EQ(Run(*engine, "C\\F:TEXT\\4\\1\\A\\1"), ToInt(Status::kDone));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "TEXT.IDX.OLD"));
}

TEST_F(EngineTest, StartAndCloseCycle) {
  Ok("X\\0");
  Ok("C\\F:CYC\\4\\1\\A\\3");
  Ok("I\\3\\ONE");
  Ok("K\\0");
  EXPECT_EQ(Run("T\\3"), ToInt(Status::kNotOpen));
  Ok("X\\0");
  EXPECT_EQ(Run("T\\3"), ToInt(Status::kNotOpen));
  Ok("O\\F:CYC\\3");
  EXPECT_EQ(Ok("S\\1\\3\\ONE"), 1);
  // A new engine (the next program) finds what the last one left.
  Ok("K\\0");
  engine_ = MakeEngine();
  Ok("X\\0");
  Ok("O\\F:CYC\\4");
  EXPECT_EQ(Ok("T\\4"), 1);
  Ok("K\\0");
}

TEST_F(EngineTest, AFullMapGrows) {
  EngineOptions small;
  small.initial_map_bytes = 64 << 10;
  engine_ = MakeEngine(small);
  Ok("C\\F:GROW\\40\\2\\A\\1");
  Ok("O\\F:GROW\\2");  // a reader open on the file while it is remapped
  EXPECT_EQ(Run("F\\1\\2"), 13);
  const int n = 3000;
  for (int i = 1; i <= n; ++i) {
    std::string key = std::to_string(1000000 + i);
    ASSERT_EQ(Run("I\\1\\" + key + "\\" + key), 0) << i;
  }
  EXPECT_EQ(Ok("T\\2"), n);
  EXPECT_EQ(Ok("S\\2\\2\\1002999"), 2999);
  Ok("Y\\0");
  Ok("C\\F:GROW\\40\\2\\A\\1");
  for (int i = 1; i <= 2 * n; ++i) {
    std::string key = std::to_string(3000000 - i);
    ASSERT_EQ(Run("B\\" + key + "\\" + key), 0) << i;
  }
  Ok("W\\1");
  Ok("Y\\3");
  EXPECT_EQ(Ok("T\\1"), 2 * n);
  EXPECT_EQ(Ok("F\\1\\1"), 2 * n);
  EXPECT_GT(std::filesystem::file_size(dir_ / "GROW.IDX"), 4u * small.initial_map_bytes);
}

}  // namespace
}  // namespace suite::index
