// A full disk under the index engine: a status (kDiskFull), never a signal,
// whether the fault comes through the host seam or from a real small disk.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "common/faulty_host.h"
#include "common/scratch_dir.h"
#include "common/small_disk.h"
#include "index_fixture.h"

namespace suite::index {
namespace {

using testkit::FaultyHostFiles;
using testkit::HostCall;

class DiskFullTest : public IndexTest {};

// LMDB writes its lock file through a map: every block of it must be on the
// disk before that, or a full disk ends the process with SIGBUS.
TEST_F(DiskFullTest, LockFileBlocksAreHeldBeforeUse) {
  Ok("C\\F:HELD\\6\\1\\A\\1");
  struct stat st {};
  ASSERT_EQ(stat((dir_ / "HELD.IDX-lock").c_str(), &st), 0);
  EXPECT_GT(st.st_size, 0);
  EXPECT_GE(st.st_blocks * 512, st.st_size);
  // A second engine (another program) opens it at the size it has.
  const off_t size = st.st_size;
  std::unique_ptr<Engine> other = MakeEngine();
  EXPECT_EQ(Run(*other, "O\\F:HELD\\2"), 0);
  ASSERT_EQ(stat((dir_ / "HELD.IDX-lock").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, size);
}

TEST_F(DiskFullTest, HostRefusingTheLockFileSpaceIsDiskFull) {
  Ok("C\\F:OLD\\6\\1\\A\\1");
  Ok("K\\0");
  struct Case {
    const char* what;
    HostCall call;
    int err;
    const char* command;
    Status status;
  };
  const Case cases[] = {
      {"a new index, no room for its lock file", HostCall::kReserve, ENOSPC, "C\\F:NEW\\6\\1\\A\\1",
       Status::kDiskFull},
      {"an old index, over quota", HostCall::kReserve, EDQUOT, "O\\F:OLD\\1", Status::kDiskFull},
      {"a lock file that cannot be made", HostCall::kOpen, ENOSPC, "C\\F:NEW\\6\\1\\A\\1",
       Status::kDiskFull},
      {"another host failure stays a store failure", HostCall::kReserve, EIO, "O\\F:OLD\\1",
       Status::kStoreFailure},
      {"a read-only drive, where no lock file can be written", HostCall::kOpen, EROFS,
       "O\\F:OLD\\1", Status::kWriteProtected},
  };
  for (const Case& c : cases) {
    // Each case meets a lock file still to be made: the old index's was
    // lost, the new index is not there yet.
    std::filesystem::remove(dir_ / "OLD.IDX-lock");
    std::filesystem::remove(dir_ / "NEW.IDX");
    std::filesystem::remove(dir_ / "NEW.IDX-lock");
    FaultyHostFiles host;
    host.Fail(c.call, c.err);
    std::unique_ptr<Engine> engine = MakeEngine(EngineOptions{.host = &host});
    EXPECT_EQ(Run(*engine, c.command), ToInt(c.status)) << c.what;
    host.Fail(c.call, 0);  // room again: the same command goes through
    EXPECT_EQ(Run(*engine, c.command), 0) << c.what;
  }
}

// The lock file's blocks are reserved once: an opening that finds them
// all on the disk asks the host for no space, one that finds some missing
// (a lock file made by truncation, or none) reserves them again.
TEST_F(DiskFullTest, LockFileIsReservedOnlyWhileBlocksAreMissing) {
  Ok("C\\F:HELD\\6\\1\\A\\1");
  Ok("K\\0");
  const std::filesystem::path lock = dir_ / "HELD.IDX-lock";
  const std::uintmax_t size = std::filesystem::file_size(lock);
  struct Case {
    const char* what;
    void (*prepare)(const std::filesystem::path& lock, std::uintmax_t size);
    Status status;  // of "O" while the host has no room to give
  };
  const Case cases[] = {
      {"held whole", [](const std::filesystem::path&, std::uintmax_t) {}, Status::kDone},
      {"sparse, at its size",
       [](const std::filesystem::path& l, std::uintmax_t n) {
         std::filesystem::resize_file(l, 0);
         std::filesystem::resize_file(l, n);
       },
       Status::kDiskFull},
      {"gone", [](const std::filesystem::path& l, std::uintmax_t) { std::filesystem::remove(l); },
       Status::kDiskFull},
  };
  for (const Case& c : cases) {
    c.prepare(lock, size);
    FaultyHostFiles host;
    host.Fail(HostCall::kReserve, ENOSPC);
    std::unique_ptr<Engine> engine = MakeEngine(EngineOptions{.host = &host});
    EXPECT_EQ(Run(*engine, "O\\F:HELD\\1"), ToInt(c.status)) << c.what;
    host.Fail(HostCall::kReserve, 0);
    EXPECT_EQ(Run(*engine, "O\\F:HELD\\1"), 0) << c.what;
    EXPECT_EQ(Run(*engine, "T\\1"), 0) << c.what;
    struct stat st {};
    ASSERT_EQ(stat(lock.c_str(), &st), 0) << c.what;
    EXPECT_GE(st.st_blocks * 512, st.st_size) << c.what;
  }
}

// The real thing: a tmpfs of a few pages, filled up, under dbcmd.
class SmallDiskTest : public ::testing::Test {
 protected:
  testkit::SmallDiskRun Dbcmd(const std::string& size, const std::string& script) {
    return testkit::RunOnSmallDisk(disk_.path(), size, script,
                                   {"SUITE_DRIVE_F=" + disk_.path().string(),
                                    "DBCMD=" + std::string(SUITE_BIN_DIR) + "/dbcmd"});
  }
  testkit::ScratchDir disk_{"small_disk_drive"};
};

TEST_F(SmallDiskTest, FullDiskIsAStatusNotASignal) {
  const testkit::SmallDiskRun run =
      Dbcmd("256k", testkit::FillDisk("0") +
                        "printf 'X\\\\0\\nC\\\\F:FULL\\\\6\\\\1\\\\A\\\\1\\n' | \"$DBCMD\"");
  if (!run.mounted) GTEST_SKIP() << "no private tmpfs here: " << run.result.err;
  EXPECT_EQ(run.result.signal, 0) << run.result.err;
  EXPECT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_EQ(run.result.out, "0\t0\n18\t0\n");
}

// Room for the empty index but not for its rebuild: "W\1" is disk full,
// keeps the build, and goes through when sent again after room was made.
TEST_F(SmallDiskTest, CommitThatFindsNoRoomCanBeSentAgain) {
  const std::string script =
      testkit::FillDisk("81920") +
      "{ printf "
      "'X\\\\0\\nC\\\\F:PARTS\\\\30\\\\1\\\\A\\\\1\\nY\\\\0\\nC\\\\F:PARTS\\\\30\\\\1\\\\A\\\\1\\n'"
      "; "
      "i=0; while [ $i -lt 4000 ]; do printf 'B\\\\%030d\\n' $i; i=$((i+1)); done; "
      "printf 'W\\\\1\\n'; "
      "until [ $(wc -l < \"$OUT\") -ge 4004 ]; do sleep 0.05; done; rm -f \"$DISK/FILL\"; "
      "printf 'W\\\\1\\nY\\\\3\\nO\\\\F:PARTS\\\\2\\nT\\\\2\\n'; } | \"$DBCMD\" > \"$OUT\"; "
      "tail -n 5 \"$OUT\"";
  const testkit::ScratchDir out("small_disk_out");
  const testkit::SmallDiskRun run = testkit::RunOnSmallDisk(
      disk_.path(), "512k", script,
      {"SUITE_DRIVE_F=" + disk_.path().string(), "DBCMD=" + std::string(SUITE_BIN_DIR) + "/dbcmd",
       "OUT=" + (out / "dbcmd.txt").string()});
  if (!run.mounted) GTEST_SKIP() << "no private tmpfs here: " << run.result.err;
  EXPECT_EQ(run.result.signal, 0) << run.result.err;
  EXPECT_EQ(run.result.out, "18\t0\n0\t0\n0\t0\n0\t0\n0\t4000\n") << run.result.err;
}

}  // namespace
}  // namespace suite::index
