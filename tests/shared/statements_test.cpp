#include "shared/statements.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/error_of.h"
#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "runtime/dos/files.h"
#include "runtime/error.h"
#include "runtime/index/command_text.h"
#include "shared/error_trap.h"

namespace suite::shared {
namespace {

using testkit::ErrorOf;
using testkit::ScratchDir;

TEST(Statements, AnIndexThatWillNotOpenIsNotFoundOnlyForAFileWithRecords) {
  struct Case {
    std::int64_t records;
    std::int16_t index_status;
    int error;
  };
  const Case cases[] = {
      {0, 0, 0},
      {0, 7, 0},  // an empty file has nothing to find through its index
      {5, 0, 0},
      {5, 7, kFileNotFound},
      {1, -1, kFileNotFound},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ErrorOf([&] { RequireIndex(c.records, c.index_status, "F:MOV301.DAT"); }), c.error)
        << c.records << " records, index status " << c.index_status;
}

TEST(Statements, PatientlyRetriesAConflictAndNothingElse) {
  int runs = 0;
  Patiently([&] {
    if (++runs < 3) Raise(kPermissionDenied, "locked for a moment");
  });
  EXPECT_EQ(runs, 3);

  runs = 0;
  EXPECT_EQ(ErrorOf([&] { Patiently([&] { ++runs, Raise(kDiskFull, "full"); }); }), kDiskFull);
  EXPECT_EQ(runs, 1);

  // A lock held longer than the patience goes on to the error box.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ErrorOf([&] { Patiently([] { Raise(kPermissionDenied, "held"); }); }),
            kPermissionDenied);
  EXPECT_GE(std::chrono::steady_clock::now() - start, kLockPatience);
}

// --- Statements under the trap ---

// A company drive F in a scratch directory, the error box of a program
// answered by a key script.
class StatementsTest : public testing::Test {
 protected:
  // A fresh runtime whose error box reads `keys` (key script syntax).
  core::Runtime& WithKeys(std::string_view keys) {
    rt_.emplace(core::DriveMap{{'F', dir_.path()}}, keys);
    rt_->trap = MakeErrorTrap(Program::kVatComm);
    return *rt_;
  }

  void Write(const std::string& file, const std::string& bytes) {
    testkit::WriteFile(dir_ / file, bytes);
  }

  ScratchDir dir_{"statements_test"};
  std::optional<core::Runtime> rt_;
};

// A record of the ledger's kind: three bytes; "X" in the first is damaged
// and will not decode (an overflow, as a damaged amount is).
struct Triple {
  static constexpr int kLength = 3;
  std::string text;
  static Triple Decode(std::span<const char> record) {
    if (!record.empty() && record[0] == 'X') Raise(kOverflow, "damaged");
    return {std::string(record.begin(), record.end())};
  }
};

constexpr dos::OpenOptions kTriples{.mode = dos::OpenMode::kRandom, .record_length = 3};

// A trap that answers "again" and runs `between` before the retry.
class RetryingTrap : public core::ErrorTrap {
 public:
  explicit RetryingTrap(std::function<void()> between) : between_(std::move(between)) {}
  bool Retry(core::Runtime&, const RuntimeError& error, int) override {
    numbers.push_back(error.number());
    between_();
    return true;
  }
  std::vector<int> numbers;

 private:
  std::function<void()> between_;
};

TEST_F(StatementsTest, RunStatementGivesTheValueOrGivenUp) {
  struct Case {
    const char* keys;
    int failures;  // how many times the statement fails before it succeeds
    bool given_up;
    int runs;
  };
  const Case cases[] = {
      {"", 0, false, 1},
      {"<Enter>", 1, false, 2},
      {"<Enter><Esc>", 5, true, 2},
      {"<Esc>", 5, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    core::Runtime& rt = WithKeys(c.keys);
    int runs = 0;
    const Result<int> value = RunStatement(rt, [&] {
      if (++runs <= c.failures) Raise(kDiskNotReady, "drive");
      return 42;
    });
    EXPECT_EQ(value.given_up(), c.given_up);
    EXPECT_EQ(static_cast<bool>(value), !c.given_up);
    EXPECT_EQ(value.value_or(-1), c.given_up ? -1 : 42);
    EXPECT_EQ(runs, c.runs);

    runs = 0;
    const Result<> done = RunStatement(WithKeys(c.keys), [&] {
      if (++runs <= c.failures) Raise(kDiskNotReady, "drive");
    });
    EXPECT_EQ(done.given_up(), c.given_up);
    EXPECT_EQ(runs, c.runs);
  }
}

// 0 is an empty file; what could not be had is given up, where the older
// form said 0 for both.
TEST_F(StatementsTest, LengthTellsAnEmptyFileFromOneThatCannotBeHad) {
  Write("EMPTY.SYS", "");
  Write("FULL.SYS", "abcdefghi");
  core::Runtime& rt = WithKeys("<Esc><Esc>");
  ASSERT_FALSE(OpenFile(rt, 1, "F:EMPTY.SYS", kTriples).given_up());
  ASSERT_FALSE(OpenFile(rt, 2, "F:FULL.SYS", kTriples).given_up());

  const Result<std::int64_t> empty = LengthOf(rt, 1);
  ASSERT_FALSE(empty.given_up());
  EXPECT_EQ(*empty, 0);
  EXPECT_EQ(LengthOf(rt, 2).value_or(-1), 9);

  // Number 3 is not open (52): Esc in the box.
  EXPECT_TRUE(LengthOf(rt, 3).given_up());
  EXPECT_EQ(FileLength(rt, 3), 0) << "the older form cannot tell";
  EXPECT_EQ(FileLength(rt, 2), 9);
}

TEST_F(StatementsTest, ReadAsDecodesTheRecordInsideTheStatement) {
  Write("T.SYS", "abcX!!def");
  core::Runtime& rt = WithKeys("<Esc><Esc>");
  ASSERT_FALSE(OpenFile(rt, 1, "F:T.SYS", kTriples).given_up());

  const Result<Triple> third = ReadAs<Triple>(rt, 1, 3);
  ASSERT_FALSE(third.given_up());
  EXPECT_EQ(third->text, "def");
  EXPECT_EQ(ReadBytes(rt, 1, 1).value_or(""), "abc");
  EXPECT_EQ(ViewBytes(rt, 1, 3).value_or(""), "def");
  // Number 3 is not open (52): Esc in the box.
  EXPECT_TRUE(ViewBytes(rt, 3, 1).given_up());

  // Record 2 will not decode: the box, and Esc gives it up.
  EXPECT_TRUE(ReadAs<Triple>(rt, 1, 2).given_up());
  EXPECT_EQ(rt.block.last_error_text.rfind("Segnalato/a ", 0), 0u) << "the box was shown";

  // A retry reads the record again: mended meanwhile, it decodes.
  auto trap = std::make_unique<RetryingTrap>([&] { rt.files.Put(1, 2, "ghi"); });
  RetryingTrap& retrying = *trap;
  rt.trap = std::move(trap);
  const Result<Triple> mended = ReadAs<Triple>(rt, 1, 2);
  ASSERT_FALSE(mended.given_up());
  EXPECT_EQ(mended->text, "ghi");
  EXPECT_EQ(retrying.numbers, std::vector<int>{kOverflow});
}

TEST_F(StatementsTest, ReadOneOpensReadsAndClosesOrGivesUp) {
  Write("T.SYS", "abcdefghi");
  core::Runtime& rt = WithKeys("<Esc>");
  EXPECT_EQ(ReadOne(rt, "F:T.SYS", 3, 2).value_or(""), "def");
  const Result<Triple> first = ReadOneAs<Triple>(rt, "F:T.SYS", 1);
  ASSERT_FALSE(first.given_up());
  EXPECT_EQ(first->text, "abc");
  EXPECT_FALSE(rt.files.IsOpen(1)) << "closed again";

  // Drive Q is not mapped (71): Esc.
  EXPECT_TRUE(ReadOne(rt, "Q:T.SYS", 3, 1).given_up());
  EXPECT_FALSE(rt.files.IsOpen(1));
}

TEST_F(StatementsTest, OpenLockedHoldsTheWholeFile) {
  Write("TABPAG.SYS", std::string(100, 'x'));
  core::Runtime& rt = WithKeys("");
  ASSERT_FALSE(OpenLocked(rt, 1, "F:TABPAG.SYS", kTriples).given_up());

  // Another workstation's open of the same file finds every record locked.
  dos::FileTable other(rt.drives);
  other.Open(1, "F:TABPAG.SYS", kTriples);
  EXPECT_EQ(ErrorOf([&] { other.LockRecord(1, 33, 33); }), kPermissionDenied);
  EXPECT_EQ(ErrorOf([&] { other.Get(1, 1); }), kPermissionDenied);
  rt.files.UnlockFile(1);
  EXPECT_EQ(other.Get(1, 1), "xxx");
}

// Esc while another workstation holds the file: nothing is left open.
TEST_F(StatementsTest, OpenLockedGivenUpAtTheLockClosesTheFile) {
  Write("TABPAG.SYS", std::string(100, 'x'));
  core::Runtime& rt = WithKeys("<Esc>");
  dos::FileTable other(rt.drives);
  other.Open(1, "F:TABPAG.SYS", kTriples);
  other.LockFile(1);

  EXPECT_TRUE(OpenLocked(rt, 1, "F:TABPAG.SYS", kTriples).given_up());
  EXPECT_FALSE(rt.files.IsOpen(1));
  EXPECT_EQ(rt.block.last_error_text, "Segnalato/a Accesso Impedito ... Attendere");
}

TEST_F(StatementsTest, FreeFileNumberIsGivenUpWhenNoneIsLeft) {
  core::Runtime& rt = WithKeys("<Esc><Esc>");
  EXPECT_EQ(FreeFileNumber(rt).value_or(0), 1);
  rt.files.SetHandleCount(dos::FileTable::kMaxNumber);
  for (int n = 1; n <= dos::FileTable::kMaxNumber; ++n) rt.files.Open(n, "NUL", kTriples);
  EXPECT_TRUE(FreeFileNumber(rt).given_up());  // 67
  EXPECT_EQ(FreeNumber(rt), 0) << "the older form";
}

// --- Index scans ---

// An index on channel 1 of four records keyed B, A, C, D (records 1 to 4).
class IndexScanTest : public StatementsTest {
 protected:
  void SetUp() override {
    core::Runtime& rt = WithKeys("");
    ASSERT_EQ(core::DbCommand(rt, index::Start()), 0);
    ASSERT_EQ(core::DbCommand(rt, index::Create("F:KEYS", 2, 1, 1)), 0);
    for (const char* key : {"B", "A", "C", "D"}) {
      const std::string keys[] = {key};
      ASSERT_EQ(core::DbCommand(rt, index::Insert(1, keys)), 0) << key;
    }
    ASSERT_EQ(core::DbCommand(rt, index::Create("F:EMPTY", 2, 1, 2)), 0);
  }
};

TEST_F(IndexScanTest, VisitsTheRecordsInKeyOrderFromItsStart) {
  struct Case {
    int channel;
    int key;
    const char* from;  // nullptr: from the first entry
    std::vector<std::int64_t> records;
    std::int16_t status;
    bool complete;
  };
  const Case cases[] = {
      {1, 1, nullptr, {2, 1, 3, 4}, 11, true},
      {1, 1, "B", {1, 3, 4}, 11, true},  // from an equal key
      {1, 1, "BB", {3, 4}, 11, true},    // from between two keys
      {1, 1, "Z", {}, 13, true},         // from past the last
      {2, 1, nullptr, {}, 13, true},     // an empty index
      {3, 1, nullptr, {}, 3, false},     // a channel with no index
      {1, 2, nullptr, {}, 4, false},     // a key number the index has not
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "channel " << c.channel << " key " << c.key << " from "
                                    << (c.from ? c.from : "(first)"));
    IndexScan scan{.channel = c.channel, .key = c.key};
    if (c.from) scan.from = c.from;
    std::vector<std::int64_t> seen;
    const ScanEnd end = ScanIndex(*rt_, scan, [&](std::int64_t record) { seen.push_back(record); });
    EXPECT_EQ(seen, c.records);
    EXPECT_EQ(end.status, c.status);
    EXPECT_EQ(end.visited, static_cast<std::int64_t>(c.records.size()));
    EXPECT_EQ(end.complete(), c.complete);
    EXPECT_FALSE(end.stopped());
    EXPECT_EQ(rt_->db_status, c.status) << "DbStatus as the last command left it";
  }
}

// The visit stops the scan where the key leaves the caller's range.
TEST_F(IndexScanTest, AVisitThatSaysFalseStopsTheScan) {
  std::vector<std::int64_t> seen;
  const ScanEnd end = ScanIndex(*rt_, {.channel = 1}, [&](std::int64_t record) {
    seen.push_back(record);
    return record != 1;
  });
  EXPECT_EQ(seen, (std::vector<std::int64_t>{2, 1}));
  EXPECT_TRUE(end.stopped());
  EXPECT_FALSE(end.complete());
  EXPECT_EQ(end.visited, 2);
}

TEST_F(IndexScanTest, FindRecordGivesTheRecordOfAnEqualKey) {
  EXPECT_EQ(FindRecord(*rt_, 1, "C"), std::optional<std::int64_t>(3));
  EXPECT_EQ(FindRecord(*rt_, 1, "A"), std::optional<std::int64_t>(2));
  EXPECT_EQ(FindRecord(*rt_, 1, "BB"), std::nullopt);
  EXPECT_EQ(rt_->db_status, index::ToInt(index::Status::kNotFound));
  EXPECT_EQ(FindRecord(*rt_, 3, "C"), std::nullopt);
}

// One search for many keys: each finds as FindRecord would, whatever the
// key searched before it (a longer one leaves nothing behind).
TEST_F(IndexScanTest, ARecordSearchFindsEachKeyInTurn) {
  RecordSearch search(1);
  struct Case {
    const char* key;
    std::optional<std::int64_t> record;
  };
  for (const Case& c : {Case{"C", 3}, Case{"BB", std::nullopt}, Case{"B", 1}, Case{"A", 2},
                        Case{"", std::nullopt}, Case{"D", 4}}) {
    EXPECT_EQ(search.Find(*rt_, c.key), c.record) << "key " << c.key;
    EXPECT_EQ(search.Find(*rt_, c.key), FindRecord(*rt_, 1, c.key)) << "key " << c.key;
  }
  EXPECT_EQ(RecordSearch(3).Find(*rt_, "C"), std::nullopt);
}

TEST(RecordOf, IsTheWholeRecordNumberOfASingle) {
  for (const std::int64_t record : {1, 2, 99999, 100000, 16777215, 16777216})
    EXPECT_EQ(RecordOf(static_cast<float>(record)), record) << record;
}

}  // namespace
}  // namespace suite::shared
