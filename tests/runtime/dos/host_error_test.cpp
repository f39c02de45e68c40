/*
 * Pins down how failures of the host become the run time's error numbers, first by mapping errno
 * values directly and then by making file statements run into them. FaultyHostFiles sits between
 * the file code and the host: a test arms a call with an errno, or has writing refused, runs a
 * statement and compares the number ErrorOf catches. The table-driven fault tests give each row
 * its own host, so an armed fault cannot reach the next one. Afterwards they look at the real
 * files, because a refused statement must also leave the data as it was. The last test works on
 * the process's own descriptor limit and puts it back.
 */
#include "runtime/dos/host_error.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "common/error_of.h"
#include "common/faulty_host.h"
#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "runtime/dos/files.h"
#include "runtime/error.h"

namespace suite::dos {
namespace {

using testkit::ErrorOf;
using testkit::FaultyHostFiles;
using testkit::HostCall;
using testkit::ReadFile;
using testkit::ScratchDir;
using testkit::WriteFile;

// The host's permissions are 75, which waits for a key; only what another
// holder lets go is 70, which the box retries by itself. A lock call's
// EACCES is such a holder.
TEST(HostError, MapsTheHostErrorsProgramsMeet) {
  struct Case {
    int err;
    int number;
    int from_lock;  // the number when a lock call reported it
  };
  // EACCES is the one row whose two numbers differ. The others give the same number whichever call
  // reported them, so a new row should repeat its number unless a lock call gives the errno
  // another meaning.
  const Case cases[] = {
      {ENOENT, kFileNotFound, kFileNotFound},
      {ENOTDIR, kPathNotFound, kPathNotFound},
      {EACCES, kPathAccessError, kPermissionDenied},
      {EPERM, kPathAccessError, kPathAccessError},
      {EAGAIN, kPermissionDenied, kPermissionDenied},
      {EDEADLK, kPermissionDenied, kPermissionDenied},
      {ENOLCK, kPermissionDenied, kPermissionDenied},
      {EBUSY, kPermissionDenied, kPermissionDenied},
      {ETXTBSY, kPermissionDenied, kPermissionDenied},
      {EROFS, kWriteProtected, kWriteProtected},
      {ENOSPC, kDiskFull, kDiskFull},
      {EDQUOT, kDiskFull, kDiskFull},
      {EIO, kDeviceIoError, kDeviceIoError},
      {EMFILE, kTooManyFiles, kTooManyFiles},
      {ENFILE, kTooManyFiles, kTooManyFiles},
      {ENAMETOOLONG, kBadFileName, kBadFileName},
      {EISDIR, kPathAccessError, kPathAccessError},
      {EPIPE, kDeviceFault, kDeviceFault},
      {EHOSTDOWN, kDeviceIoError, kDeviceIoError},  // unknown: a disk error
  };
  // The plain mapping and the raising function are checked side by side for both kinds of call, so
  // the two cannot drift apart.
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorNumberFromErrno(c.err), c.number) << c.err;
    EXPECT_EQ(ErrorOf([&] { RaiseHostError(c.err, "op"); }), c.number) << c.err;
    EXPECT_EQ(ErrorNumberFromLockErrno(c.err), c.from_lock) << c.err;
    EXPECT_EQ(ErrorOf([&] { RaiseLockError(c.err, "op"); }), c.from_lock) << c.err;
  }
}

// Host failures reach the caller as the run time's numbers, and a failed
// statement leaves nothing half done that it could have avoided.
class InjectedFaultTest : public ::testing::Test {
 protected:
  InjectedFaultTest() { drives_.Map('F', f_.path()); }

  ScratchDir f_;
  Drives drives_;
  FaultyHostFiles host_;
  // The table takes its faults from host_, which is declared before it and so outlives it. drives_
  // is built without host_; the test of faulty name lookups makes its own Drives on a faulty host.
  FileTable files_{drives_, host_};
};

TEST_F(InjectedFaultTest, EachFaultGivesItsNumber) {
  // Forty bytes are four records of 10. A Put to record 5 would start at byte 40 and lengthen the
  // file, while a Put to record 1 would overwrite what is there, so both kinds of write are
  // covered.
  WriteFile(f_ / "DATA.DAT", std::string(40, 'r'));
  struct Case {
    const char* what;
    HostCall call;
    int err;
    std::function<void(FileTable&)> statement;
    int number;
  };
  const OpenOptions random{OpenMode::kRandom, std::nullopt, Share::kShared, 10};
  const OpenOptions output{OpenMode::kOutput, std::nullopt, Share::kShared, 0};
  // The call matters as much as the errno: EACCES from the open is a path access error, but from
  // the lock that places the share marker it is permission denied, since somebody else holds the
  // file.
  const std::vector<Case> cases = {
      {"put, disk full", HostCall::kPWrite, ENOSPC,
       [&](FileTable& t) {
         t.Open(1, "DATA.DAT", random);
         t.Put(1, 5, "x");
       },
       kDiskFull},
      {"put, quota", HostCall::kPWrite, EDQUOT,
       [&](FileTable& t) {
         t.Open(1, "DATA.DAT", random);
         t.Put(1, 1, "x");
       },
       kDiskFull},
      {"print, disk full", HostCall::kWrite, ENOSPC,
       [&](FileTable& t) {
         t.Open(1, "OUT.TXT", output);
         t.PrintLine(1, "x");
       },
       kDiskFull},
      {"get, I/O error", HostCall::kPRead, EIO,
       [&](FileTable& t) {
         t.Open(1, "DATA.DAT", random);
         t.Get(1, 1);
       },
       kDeviceIoError},
      {"open, no handles", HostCall::kOpen, EMFILE,
       [&](FileTable& t) { t.Open(1, "DATA.DAT", random); }, kTooManyFiles},
      {"open, denied", HostCall::kOpen, EACCES, [&](FileTable& t) { t.Open(1, "OUT.TXT", output); },
       kPathAccessError},
      {"open, not permitted", HostCall::kOpen, EPERM,
       [&](FileTable& t) { t.Open(1, "DATA.DAT", random); }, kPathAccessError},
      {"share marker, held elsewhere", HostCall::kLock, EACCES,
       [&](FileTable& t) { t.Open(1, "DATA.DAT", random); }, kPermissionDenied},

      {"output truncate, I/O error", HostCall::kFTruncate, EIO,
       [&](FileTable& t) { t.Open(1, "OUT.TXT", output); }, kDeviceIoError},
  };
  for (const Case& c : cases) {
    FaultyHostFiles host;
    // The fault is armed before the statement opens its file, so the errno comes from whichever
    // step first makes that call: the Open itself in the open rows, the Put, Get or PrintLine
    // after it in the others.
    host.Fail(c.call, c.err);
    FileTable table(drives_, host);
    EXPECT_EQ(ErrorOf([&] { c.statement(table); }), c.number) << c.what;
  }
  // Checked once for all rows: none of the refused puts may have changed a byte.
  EXPECT_EQ(ReadFile(f_ / "DATA.DAT"), std::string(40, 'r'));
}

// A drive or file the host keeps read-only: the file still opens to be
// read, and whatever would write it says the disk is write-protected, not
// that a workstation holds it or that it is not there.
TEST_F(InjectedFaultTest, AReadOnlyHostIsAWriteProtectedDisk) {
  WriteFile(f_ / "DATA.DAT", std::string(40, 'r'));
  struct Case {
    const char* what;
    int err;
    std::function<void(FileTable&)> statement;
    int number;
  };
  const OpenOptions random{OpenMode::kRandom, std::nullopt, Share::kShared, 10};
  const OpenOptions output{OpenMode::kOutput, std::nullopt, Share::kShared, 0};
  // A random open that asks for no particular access succeeds here although writing is refused,
  // and it is the later Put that fails. On that Put even EACCES becomes write-protected, where the
  // plain mapping would give a path access error. Opens that have to create a file or empty one
  // cannot fall back to reading and fail at once.
  const std::vector<Case> cases = {
      {"read of a file on a read-only drive", EROFS,
       [&](FileTable& t) {
         t.Open(1, "DATA.DAT", random);
         EXPECT_EQ(t.Get(1, 1), std::string(10, 'r'));
       },
       0},
      {"put on a read-only drive", EROFS,
       [&](FileTable& t) {
         t.Open(1, "DATA.DAT", random);
         t.Put(1, 5, "x");
       },
       kWriteProtected},
      {"put on a read-only file", EACCES,
       [&](FileTable& t) {
         t.Open(1, "DATA.DAT", random);
         t.Put(1, 1, "x");
       },
       kWriteProtected},
      {"a file to be made on a read-only drive", EROFS,
       [&](FileTable& t) { t.Open(1, "NEW.DAT", random); }, kWriteProtected},
      {"output on a read-only drive", EROFS, [&](FileTable& t) { t.Open(1, "OUT.TXT", output); },
       kWriteProtected},
  };
  for (const Case& c : cases) {
    FaultyHostFiles host;
    host.RefuseWriting(c.err);
    FileTable table(drives_, host);
    EXPECT_EQ(ErrorOf([&] { c.statement(table); }), c.number) << c.what;
  }
  EXPECT_EQ(ReadFile(f_ / "DATA.DAT"), std::string(40, 'r'));
  EXPECT_FALSE(std::filesystem::exists(f_ / "NEW.DAT"));
}

TEST_F(InjectedFaultTest, FailedOpenLeavesTheNumberFreeAndTheFileIntact) {
  WriteFile(f_ / "KEEP.TXT", "keep");
  host_.Fail(HostCall::kLock, EIO);  // the share markers cannot be placed
  EXPECT_EQ(
      ErrorOf([&] {
        // Output mode empties the file, which makes it the mode where a failed open could destroy
        // data: the share markers have to be placed before the truncation.
        files_.Open(1, "KEEP.TXT", OpenOptions{OpenMode::kOutput, std::nullopt, Share::kShared, 0});
      }),
      kDeviceIoError);
  // The number must stay usable, so that the program can try the open again.
  EXPECT_FALSE(files_.IsOpen(1));
  EXPECT_EQ(ReadFile(f_ / "KEEP.TXT"), "keep");  // not truncated before the open succeeded
}

TEST_F(InjectedFaultTest, CopyThatFailsLeavesNoHalfFile) {
  WriteFile(f_ / "SRC.TMP", std::string(50000, 's'));
  // The last argument lets one write through before the fault. By then the destination exists and
  // holds the first piece, so Copy has to remove it again and not merely stop.
  host_.Fail(HostCall::kWrite, ENOSPC, 1);  // the second piece does not fit
  EXPECT_EQ(ErrorOf([&] { Copy(drives_, "SRC.TMP", "DEST.IVC", host_); }), kDiskFull);
  EXPECT_FALSE(std::filesystem::exists(f_ / "DEST.IVC"));
  EXPECT_EQ(ReadFile(f_ / "SRC.TMP"), std::string(50000, 's'));
}

// The lookups of names and the host's descriptor limit go through the same
// seam, so their faults are the run time's numbers as well.
TEST_F(InjectedFaultTest, FaultsWhileNamesAreLookedUpGiveTheirNumber) {
  WriteFile(f_ / "DATA.DAT", "data");
  // The link makes the lookup go on to a stat of its target, which the row that resolves LINK.DAT
  // needs.
  std::filesystem::create_symlink(f_ / "DATA.DAT", f_ / "LINK.DAT");
  struct Case {
    const char* what;
    HostCall call;
    int err;
    std::function<void(const Drives&, HostFiles&)> statement;
    int number;
  };
  // A fault during a lookup must not pass for a missing file: Exists raises on EACCES or EIO
  // instead of answering false. The link row calls Resolve, which takes no host argument and so
  // uses the one its Drives was built with.
  const std::vector<Case> cases = {
      {"lstat of a component, denied", HostCall::kLStat, EACCES,
       [](const Drives& d, HostFiles& h) { Exists(d, "DATA.DAT", h); }, kPathAccessError},
      {"unlink, denied", HostCall::kUnlink, EACCES,
       [](const Drives& d, HostFiles& h) { Kill(d, "DATA.DAT", h); }, kPathAccessError},
      {"mkdir, denied", HostCall::kMakeDir, EACCES,
       [](const Drives& d, HostFiles& h) { MakeDir(d, "IVA", h); }, kPathAccessError},
      {"lstat of a component, I/O error", HostCall::kLStat, EIO,
       [](const Drives& d, HostFiles& h) {
         FileTable(d, h).Open(1, "DATA.DAT", OpenOptions{.mode = OpenMode::kInput});
       },
       kDeviceIoError},
      {"stat of the file, I/O error", HostCall::kStat, EIO,
       [](const Drives& d, HostFiles& h) { Exists(d, "DATA.DAT", h); }, kDeviceIoError},
      {"stat through a link, I/O error", HostCall::kStat, EIO,
       [](const Drives& d, HostFiles&) { d.Resolve("LINK.DAT", false); }, kDeviceIoError},
      {"unlink, read-only disk", HostCall::kUnlink, EROFS,
       [](const Drives& d, HostFiles& h) { Kill(d, "DATA.DAT", h); }, kWriteProtected},
  };
  for (const Case& c : cases) {
    FaultyHostFiles host;
    host.Fail(c.call, c.err);
    // The drives are built on the same faulty host as the statement, so the lookup of names meets
    // the fault too. Map runs outside ErrorOf, where an error would not be caught as the row's
    // number.
    Drives drives(host);
    drives.Map('F', f_.path());
    EXPECT_EQ(ErrorOf([&] { c.statement(drives, host); }), c.number) << c.what;
  }
  // The rows with a refused unlink must have left the file in place.
  EXPECT_EQ(ReadFile(f_ / "DATA.DAT"), "data");
}

TEST_F(InjectedFaultTest, MissingFileIsNoFaultOfTheStat) {
  // ENOENT is the one stat failure that is an ordinary answer. The file really exists, as the
  // second Exists shows through the default host, so the false can only come from the injected
  // errno.
  host_.Fail(HostCall::kStat, ENOENT);
  WriteFile(f_ / "DATA.DAT", "data");
  EXPECT_FALSE(Exists(drives_, "DATA.DAT", host_));
  EXPECT_TRUE(Exists(drives_, "DATA.DAT"));
}

// The soft limit is raised as far as asked, and a refusal leaves it alone
// without a failure (the opens past it report 67 by themselves).
TEST_F(InjectedFaultTest, DescriptorLimitIsRaisedUnlessTheHostRefuses) {
  // The limit belongs to the whole process, so it is kept here and restored at the end for the
  // tests that follow.
  rlimit original{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &original), 0);
  if (original.rlim_cur < 64) GTEST_SKIP() << "soft limit too low to lower for the test";
  // With a soft limit of 1024 this is 1016, and the rows ask for 1020. That stays below the
  // original soft limit and so below the hard one, which means raising it needs no privilege.
  const rlim_t lowered = original.rlim_cur - 8;
  // Asks the system directly and not through the faulty host, so it reports the real limit even
  // when a row makes the query fail.
  auto soft = [] {
    rlimit now{};
    getrlimit(RLIMIT_NOFILE, &now);
    return now.rlim_cur;
  };
  // An ASSERT inside a lambda returns from the lambda only: it records the failure, but the test
  // goes on.
  auto lower = [&] {
    rlimit limit = original;
    limit.rlim_cur = lowered;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
  };
  struct Case {
    const char* what;
    HostCall call;  // kCount: no fault
    rlim_t expected;
  };
  // A refusal at either step, reading the limit or setting it, must leave the lowered value
  // standing and raise no error.
  const Case cases[] = {
      {"raised", HostCall::kCount, lowered + 4},
      {"setrlimit refused", HostCall::kSetOpenFileLimit, lowered},
      {"getrlimit failed", HostCall::kGetOpenFileLimit, lowered},
  };
  for (const Case& c : cases) {
    // Lowered anew for each row, because the first one really raises the limit.
    lower();
    FaultyHostFiles host;
    if (c.call != HostCall::kCount) host.Fail(c.call, EPERM);
    FileTable(drives_, host).RaiseDescriptorLimit(lowered + 4);
    EXPECT_EQ(soft(), c.expected) << c.what;
  }
  // With the numbers above, 1012 is asked for while 1016 is in force; setting the request blindly
  // would take four descriptors away.
  FileTable(drives_, host_).RaiseDescriptorLimit(lowered - 4);
  EXPECT_EQ(soft(), lowered) << "a limit above the need stays";
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &original), 0);
}

}  // namespace
}  // namespace suite::dos
