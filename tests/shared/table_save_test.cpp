// A record file and its index saved whole: a save cut short at each of its
// steps is finished or dropped by the next opener; journals that are not
// ours, damaged or held by a live save are never taken for one to finish.
#include "shared/table_save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/change_host.h"
#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "runtime/dos/files.h"
#include "runtime/error.h"
#include "runtime/index/command_text.h"

namespace suite::shared {
namespace {

struct Stopped {};

constexpr int kChannel = 1;
const std::string kOldRecords = "AA01BB02CC03";
// Records 1 and 4 written: the file grows by one record.
const std::string kNewRecords = "ZZ11BB02CC03DD04";

class TableSaveTest : public ::testing::Test {
 protected:
  TableSaveTest() : rt_({{'F', dir_.path()}}, "") {
    testkit::WriteFile(dir_ / "T.SYS", kOldRecords);
    Build({"AA", "BB", "CC"});
  }

  void Build(const std::vector<std::string>& keys) {
    core::DbCommand(rt_, index::Create("F:T", 2, 1, kChannel));
    for (const std::string& key : keys) core::DbCommand(rt_, index::Build(key));
    core::DbCommand(rt_, index::Commit());
    core::DbCommand(rt_, index::CloseAll());
  }

  static TableSave NewSave() {
    return {.data_name = "F:T.SYS",
            .record_length = 4,
            .records = {{1, "ZZ11"}, {4, "DD04"}},
            .indexed = true,
            .key_length = 2,
            .keys = {"ZZ", "BB", "CC", "DD"}};
  }

  // SaveWhole stopped just before its change number `at` (a throw that no
  // step of it catches, as if the process had ended there).
  void SaveStoppedAt(int at) {
    testkit::ChangeHost host(at, [] { throw Stopped{}; });
    try {
      SaveWhole(rt_, NewSave(), kChannel, host);
    } catch (const Stopped&) {
      return;
    }
    FAIL() << "not stopped at change " << at;
  }

  std::string Data() const { return testkit::ReadFile(dir_ / "T.SYS"); }
  bool Exists(const char* name) const { return std::filesystem::exists(dir_ / name); }

  // The file and its index as a reader sees them, from another runtime.
  std::string View() {
    core::Runtime reader({{'F', dir_.path()}}, "");
    float number = 0;
    std::string view = Data() + "\n";
    if (core::DbCommand(reader, index::Open("F:T", 9)) != 0) return view + "no index";
    const std::string bytes = Data();
    for (std::int16_t s = core::DbCommand(reader, index::First(1, 9), number); s == 0;
         s = core::DbCommand(reader, index::Next(9), number)) {
      const auto rec = static_cast<std::size_t>(number);
      view += bytes.substr((rec - 1) * 4, 2) + std::to_string(rec) + " ";
    }
    return view;
  }

  testkit::ScratchDir dir_{"table_save_test"};
  core::Runtime rt_;
};

// Where a save was cut short, and what the next opener then finds.
struct StopCase {
  const char* name;
  int stop_at;     // the change of SaveWhole it ended before (0: none, not started)
  int draft_size;  // the draft cut to this size afterwards (-1: left as it is)
  bool finished;   // the new records and index, else the old ones
};

class CutShort : public TableSaveTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(CutShort, NextOpenerFinishesTheSaveOrDropsIt) {
  const StopCase& c = GetParam();
  const std::string old_view = View();
  if (c.stop_at > 0) SaveStoppedAt(c.stop_at);
  if (c.draft_size >= 0) std::filesystem::resize_file(dir_ / "T.NEW", c.draft_size);
  FinishSave(rt_, "F:T.SYS", kChannel);
  EXPECT_FALSE(Exists("T.SAV"));
  EXPECT_FALSE(Exists("T.NEW"));
  core::DbCommand(rt_, index::CloseAll());
  if (c.finished) {
    EXPECT_EQ(View(), kNewRecords + "\nBB2 CC3 DD4 ZZ1 ");
  } else {
    EXPECT_EQ(View(), old_view);
    EXPECT_EQ(Data(), kOldRecords);
  }
}

// The changes of SaveWhole here: 1 the file opened, 2 the draft made, 3 its
// bytes, 4 its flush, 5 its rename, 6 the folder flushed, 7 the file grown,
// 8 and 9 the two records, 10 their flush (the index is built after it), 11
// the journal removed, 12 the folder flushed.
const StopCase kStops[] = {
    {"NoSave", 0, -1, false},
    {"DraftEmpty", 3, -1, false},
    {"DraftWholeButNotDecided", 5, -1, false},
    {"DraftTornInsideTheMark", 5, 5, false},
    {"DraftTornInsideTheRecords", 5, 30, false},
    {"DecidedBeforeTheFolderFlush", 6, -1, true},
    {"DecidedBeforeTheFileGrew", 7, -1, true},
    {"OneRecordOfTwoWritten", 9, -1, true},
    {"RecordsWrittenIndexNotBuilt", 10, -1, true},
    {"IndexBuiltJournalLeft", 11, -1, true},
};

INSTANTIATE_TEST_SUITE_P(Stops, CutShort, ::testing::ValuesIn(kStops),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(TableSaveTest, WholeSaveWritesTheRecordsAndTheIndexAndLeavesNoJournal) {
  testkit::ChangeHost counted(0, [] {});
  SaveWhole(rt_, NewSave(), kChannel, counted);
  EXPECT_EQ(counted.changes(), 12);
  core::DbCommand(rt_, index::CloseAll());
  EXPECT_EQ(View(), kNewRecords + "\nBB2 CC3 DD4 ZZ1 ");
  EXPECT_FALSE(Exists("T.SAV"));
  EXPECT_FALSE(Exists("T.NEW"));
}

// The index failing after the records were written: they are put back,
// and the file is cut back to its old length.
TEST_F(TableSaveTest, IndexThatCannotBeBuiltPutsTheOldRecordsBack) {
  std::filesystem::remove(dir_ / "T.IDX");
  std::filesystem::create_directory(dir_ / "T.IDX");
  try {
    SaveWhole(rt_, NewSave(), kChannel);
    FAIL() << "saved";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), kIndexFailure);
    EXPECT_EQ(e.index_text(), "T");
  }
  EXPECT_EQ(Data(), kOldRecords);
  EXPECT_FALSE(Exists("T.SAV"));
  EXPECT_FALSE(Exists("T.NEW"));
}

// A key the index commands cannot carry is refused before anything is
// written.
TEST_F(TableSaveTest, KeyHoldingABackslashIsRefusedBeforeAnythingIsWritten) {
  TableSave save = NewSave();
  save.keys[0] = "Z\\";
  testkit::ChangeHost counted(0, [] {});
  try {
    SaveWhole(rt_, save, kChannel, counted);
    FAIL() << "saved";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), kIndexFailure);
    EXPECT_EQ(e.index_text(), "T");
  }
  EXPECT_EQ(counted.changes(), 0);
  EXPECT_EQ(Data(), kOldRecords);
}

TEST_F(TableSaveTest, FilesOfTheSameNameThatAreNoJournalAreLeftAlone) {
  testkit::WriteFile(dir_ / "T.SAV", "a list of savings");
  testkit::WriteFile(dir_ / "T.NEW", "news");
  const std::string old_view = View();
  FinishSave(rt_, "F:T.SYS", kChannel);
  EXPECT_EQ(testkit::ReadFile(dir_ / "T.SAV"), "a list of savings");
  EXPECT_EQ(testkit::ReadFile(dir_ / "T.NEW"), "news");
  EXPECT_EQ(View(), old_view);
}

// A decided journal that does not check out is not applied in part.
TEST_F(TableSaveTest, DamagedJournalIsADiskErrorAndChangesNothing) {
  SaveStoppedAt(7);
  std::string journal = testkit::ReadFile(dir_ / "T.SAV");
  journal[30] ^= 0x20;
  testkit::WriteFile(dir_ / "T.SAV", journal);
  try {
    FinishSave(rt_, "F:T.SYS", kChannel);
    FAIL() << "finished";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), kDeviceIoError);
  }
  EXPECT_EQ(Data(), kOldRecords);
  EXPECT_TRUE(Exists("T.SAV"));
}

// While another open holds the file locked (a save still at work), the
// journal is its: 70, and nothing is touched until the lock goes.
TEST_F(TableSaveTest, JournalOfALiveSaveWaitsForItsLock) {
  SaveStoppedAt(7);
  core::Runtime saver({{'F', dir_.path()}}, "");
  saver.files.Open(1, "F:T.SYS", dos::OpenOptions{.record_length = 4});
  saver.files.LockFile(1);
  try {
    FinishSave(rt_, "F:T.SYS", kChannel);
    FAIL() << "finished";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), kPermissionDenied);
  }
  EXPECT_EQ(Data(), kOldRecords);
  EXPECT_TRUE(Exists("T.SAV"));
  // The caller that holds the lock itself finishes it at once.
  FinishSave(saver, "F:T.SYS", kChannel, SaveLock::kHeldByCaller);
  EXPECT_EQ(Data(), kNewRecords);
  EXPECT_FALSE(Exists("T.SAV"));
}

}  // namespace
}  // namespace suite::shared
