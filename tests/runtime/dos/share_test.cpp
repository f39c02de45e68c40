// Share modes and record locks between two processes: this test process
// holds a file, a forked child (another workstation) tries its statements
// and reports the error number of each (0 for success).
#include "runtime/dos/share.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "common/error_of.h"
#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "runtime/dos/files.h"
#include "runtime/error.h"

namespace suite::dos {
namespace {

using testkit::ErrorOf;
using testkit::ReadFile;
using testkit::ScratchDir;
using testkit::WriteFile;

using Statement = std::function<void(FileTable&)>;

// Runs the statements in a child process, each on the child's own file
// table, and returns the error number each raised.
std::vector<int> InOtherProcess(const Drives& drives, const std::vector<Statement>& statements) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::vector<int> results;
    {
      FileTable table(drives);
      for (const Statement& s : statements) {
        try {
          results.push_back(ErrorOf([&] { s(table); }));
        } catch (...) {
          results.push_back(-1);
        }
      }
    }
    const auto bytes = static_cast<ssize_t>(results.size() * sizeof(int));
    const bool ok = write(fds[1], results.data(), static_cast<size_t>(bytes)) == bytes;
    _exit(ok ? 0 : 1);
  }
  close(fds[1]);
  std::vector<int> results;
  int value = 0;
  while (read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value))
    results.push_back(value);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return results;
}

OpenOptions Random(std::optional<Access> access = std::nullopt, Share share = Share::kShared) {
  return OpenOptions{OpenMode::kRandom, access, share, 8};
}

class ShareTest : public ::testing::Test {
 protected:
  ShareTest() {
    drives_.Map('F', f_.path());
    WriteFile(f_ / "PROG.DAT", "record 1record 2record 3");
  }

  ScratchDir f_;
  Drives drives_;
  FileTable files_{drives_};
};

TEST_F(ShareTest, RecordLockHeldElsewhereRefusesThatRecordOnly) {
  files_.Open(1, "PROG.DAT", Random());
  files_.LockRecord(1, 2, 2);
  const std::vector<int> got =
      InOtherProcess(drives_, {
                                  [](FileTable& t) { t.Open(1, "PROG.DAT", Random()); },
                                  [](FileTable& t) { t.LockRecord(1, 2, 2); },
                                  [](FileTable& t) { t.Get(1, 2); },
                                  [](FileTable& t) { t.Put(1, 2, "stolen"); },
                                  [](FileTable& t) { t.LockRecord(1, 1, 3); },  // overlaps it
                                  [](FileTable& t) { t.LockFile(1); },
                                  [](FileTable& t) { t.Get(1, 1); },
                                  [](FileTable& t) { t.Put(1, 3, "other 3 "); },
                                  [](FileTable& t) { t.LockRecord(1, 3, 3); },
                              });
  EXPECT_EQ(got, (std::vector<int>{0, kPermissionDenied, kPermissionDenied, kPermissionDenied,
                                   kPermissionDenied, kPermissionDenied, 0, 0, 0}));
  // The holder itself works on its record, and sees the other's write.
  files_.Put(1, 2, "mine  2 ");
  EXPECT_EQ(files_.Get(1, 2), "mine  2 ");
  EXPECT_EQ(files_.Get(1, 3), "other 3 ");

  files_.UnlockRecord(1, 2, 2);
  const std::vector<int> after =
      InOtherProcess(drives_, {
                                  [](FileTable& t) { t.Open(1, "PROG.DAT", Random()); },
                                  [](FileTable& t) { t.LockRecord(1, 2, 2); },
                                  [](FileTable& t) { t.Get(1, 2); },
                              });
  EXPECT_EQ(after, (std::vector<int>{0, 0, 0}));
}

TEST_F(ShareTest, RecordRangeMeetingALockElsewhereIsRefusedWhole) {
  files_.Open(1, "PROG.DAT", Random());
  files_.LockRecord(1, 2, 2);
  const std::vector<int> got =
      InOtherProcess(drives_, {
                                  [](FileTable& t) { t.Open(1, "PROG.DAT", Random()); },
                                  [](FileTable& t) { t.GetRecords(1, 1, 3); },
                                  [](FileTable& t) { t.PutRecords(1, 2, "stolen 2"); },
                                  [](FileTable& t) { t.PutRecords(1, 1, "other 1 other 2 "); },
                                  [](FileTable& t) { t.GetRecords(1, 3, 2); },
                                  [](FileTable& t) { t.PutRecords(1, 3, "other 3 "); },
                              });
  EXPECT_EQ(got,
            (std::vector<int>{0, kPermissionDenied, kPermissionDenied, kPermissionDenied, 0, 0}));
  EXPECT_EQ(ReadFile(f_ / "PROG.DAT"), "record 1record 2other 3 ");
  // The holder's own lock is no hindrance to it.
  files_.PutRecords(1, 1, "mine  1 mine  2 ");
  EXPECT_EQ(files_.GetRecords(1, 1, 3), "mine  1 mine  2 other 3 ");
}

TEST_F(ShareTest, WholeFileLockRefusesEveryRecordButNotTheOpen) {
  files_.Open(1, "PROG.DAT", Random());
  files_.LockFile(1);
  const std::vector<int> got =
      InOtherProcess(drives_, {
                                  [](FileTable& t) { t.Open(1, "PROG.DAT", Random()); },
                                  [](FileTable& t) { t.Get(1, 1); },
                                  [](FileTable& t) { t.Put(1, 100, "x"); },  // far past the end too
                                  [](FileTable& t) { t.LockRecord(1, 7, 7); },
                                  [](FileTable& t) { t.Length(1); },
                              });
  EXPECT_EQ(got, (std::vector<int>{0, kPermissionDenied, kPermissionDenied, kPermissionDenied, 0}));
}

TEST_F(ShareTest, ShareModesBetweenProcesses) {
  struct Case {
    const char* what;
    Access held_access;
    Share held_share;
    Access access;
    Share share;
    int error;
  };
  const Case cases[] = {
      {"deny write: reading works", Access::kReadWrite, Share::kDenyWrite, Access::kRead,
       Share::kShared, 0},
      {"deny write: writing refused", Access::kReadWrite, Share::kDenyWrite, Access::kWrite,
       Share::kShared, kPermissionDenied},
      {"deny write: read-write refused", Access::kRead, Share::kDenyWrite, Access::kReadWrite,
       Share::kShared, kPermissionDenied},
      {"exclusive: reading refused", Access::kReadWrite, Share::kExclusive, Access::kRead,
       Share::kShared, kPermissionDenied},
      {"exclusive: writing refused", Access::kRead, Share::kExclusive, Access::kWrite,
       Share::kShared, kPermissionDenied},
      {"deny read: reading refused", Access::kWrite, Share::kDenyRead, Access::kRead,
       Share::kShared, kPermissionDenied},
      {"deny read: writing works", Access::kWrite, Share::kDenyRead, Access::kWrite, Share::kShared,
       0},
      {"reader: deny write with reading works", Access::kRead, Share::kShared, Access::kRead,
       Share::kDenyWrite, 0},
      {"reader: deny read refused", Access::kRead, Share::kShared, Access::kWrite, Share::kDenyRead,
       kPermissionDenied},
      {"writer: deny write refused", Access::kWrite, Share::kShared, Access::kRead,
       Share::kDenyWrite, kPermissionDenied},
      {"reader: exclusive refused", Access::kRead, Share::kShared, Access::kRead, Share::kExclusive,
       kPermissionDenied},
      {"shared and shared", Access::kReadWrite, Share::kShared, Access::kReadWrite, Share::kShared,
       0},
  };
  for (const Case& c : cases) {
    files_.Open(1, "PROG.DAT", Random(c.held_access, c.held_share));
    const std::vector<int> got = InOtherProcess(
        drives_, {
                     [&](FileTable& t) { t.Open(1, "PROG.DAT", Random(c.access, c.share)); },
                 });
    EXPECT_EQ(got, std::vector<int>{c.error}) << c.what;
    files_.Close(1);
  }
}

TEST_F(ShareTest, RefusedOutputOpenDoesNotTruncate) {
  WriteFile(f_ / "LIST.INI", "keep me\r\n");
  files_.Open(1, "LIST.INI", OpenOptions{OpenMode::kInput, std::nullopt, Share::kDenyWrite, 0});
  const std::vector<int> got = InOtherProcess(
      drives_,
      {
          [](FileTable& t) {
            t.Open(1, "LIST.INI", OpenOptions{OpenMode::kOutput, std::nullopt, Share::kShared, 0});
          },
      });
  EXPECT_EQ(got, std::vector<int>{kPermissionDenied});
  EXPECT_EQ(ReadFile(f_ / "LIST.INI"), "keep me\r\n");
}

TEST_F(ShareTest, KillOfAFileOpenElsewhereIsRefused) {
  files_.Open(1, "PROG.DAT", Random(Access::kRead));
  const Drives& drives = drives_;
  const std::vector<int> got =
      InOtherProcess(drives_, {
                                  [&](FileTable&) { Kill(drives, "PROG.DAT"); },
                              });
  EXPECT_EQ(got, std::vector<int>{kPermissionDenied});
  EXPECT_TRUE(std::filesystem::exists(f_ / "PROG.DAT"));
  files_.Close(1);
  EXPECT_EQ(InOtherProcess(drives_, {[&](FileTable&) { Kill(drives, "PROG.DAT"); }}),
            std::vector<int>{0});
}

TEST_F(ShareTest, LocksAndShareModesGoWithClose) {
  files_.Open(1, "PROG.DAT", Random(Access::kReadWrite, Share::kExclusive));
  files_.LockRecord(1, 1, 1);
  files_.Close(1);
  const std::vector<int> got = InOtherProcess(
      drives_, {
                   [](FileTable& t) {
                     t.Open(1, "PROG.DAT", Random(Access::kReadWrite, Share::kExclusive));
                   },
                   [](FileTable& t) { t.LockRecord(1, 1, 1); },
               });
  EXPECT_EQ(got, (std::vector<int>{0, 0}));
}

TEST_F(ShareTest, TwoOpensInOneProcessConflictAsTwoWorkstations) {
  files_.Open(1, "PROG.DAT", Random(Access::kReadWrite, Share::kExclusive));
  EXPECT_EQ(ErrorOf([&] { files_.Open(2, "prog.dat", Random(Access::kRead)); }), kPermissionDenied);
  EXPECT_FALSE(files_.IsOpen(2));
  files_.Close(1);
  files_.Open(1, "PROG.DAT", Random());
  files_.Open(2, "PROG.DAT", Random());
  files_.LockRecord(1, 3, 3);
  EXPECT_EQ(ErrorOf([&] { files_.Get(2, 3); }), kPermissionDenied);
  EXPECT_EQ(files_.Get(2, 2), "record 2");
}

TEST_F(ShareTest, LockMisuseWithinOneFileIsAnError) {
  files_.Open(1, "PROG.DAT", Random());
  files_.LockRecord(1, 2, 3);
  struct Case {
    const char* what;
    Statement statement;
    int error;
  };
  const std::vector<Case> cases = {
      {"overlapping own lock", [](FileTable& t) { t.LockRecord(1, 3, 4); }, kIllegalFunction},
      {"unlock of a part", [](FileTable& t) { t.UnlockRecord(1, 2, 2); }, kIllegalFunction},
      {"unlock never locked", [](FileTable& t) { t.UnlockFile(1); }, kIllegalFunction},
      {"record 0", [](FileTable& t) { t.LockRecord(1, 0, 1); }, kBadRecordNumber},
      {"last before first", [](FileTable& t) { t.LockRecord(1, 5, 4); }, kBadRecordNumber},
      {"not open", [](FileTable& t) { t.LockRecord(9, 1, 1); }, kBadFileNumber},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf([&] { c.statement(files_); }), c.error) << c.what;
  files_.UnlockRecord(1, 2, 3);
  files_.LockFile(1);  // nothing left to overlap
}

}  // namespace
}  // namespace suite::dos
