#include "runtime/dos/closing_guard.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>

#include "common/error_of.h"
#include "common/faulty_host.h"
#include "common/scratch_dir.h"
#include "runtime/error.h"

namespace suite::dos {
namespace {

using testkit::ErrorOf;
using testkit::FaultyHostFiles;
using testkit::HostCall;
using testkit::ScratchDir;

class ClosingGuardTest : public ::testing::Test {
 protected:
  ClosingGuardTest() { drives_.Map('F', f_.path()); }
  void OpenOutput(int number) {
    files_.Open(number, "F:OUT.TXT", OpenOptions{.mode = OpenMode::kOutput});
  }

  ScratchDir f_;
  Drives drives_;
  FaultyHostFiles host_;
  FileTable files_{drives_, host_};
};

TEST_F(ClosingGuardTest, TheNumberIsClosedHoweverTheScopeIsLeft) {
  {
    OpenOutput(3);
    ClosingGuard guard(files_, 3);
  }
  EXPECT_FALSE(files_.IsOpen(3));
  try {
    OpenOutput(3);
    ClosingGuard guard(files_, 3);
    throw std::logic_error("left by a failure");
  } catch (const std::logic_error&) {
  }
  EXPECT_FALSE(files_.IsOpen(3));
  // Over a number that never got opened it does nothing.
  { ClosingGuard guard(files_, 4); }
  EXPECT_FALSE(files_.IsOpen(4));
}

TEST_F(ClosingGuardTest, ACloseThatFailsOnTheWayOutOfAFailureIsSwallowed) {
  OpenOutput(3);
  host_.Fail(HostCall::kClose, EIO);
  EXPECT_EQ(ErrorOf([&] {
              ClosingGuard guard(files_, 3);
              Raise(kDiskFull, "the failure that counts");
            }),
            kDiskFull);
  EXPECT_FALSE(files_.IsOpen(3));
}

TEST_F(ClosingGuardTest, CloseReportsItsFailureAndLeavesNothingToDo) {
  OpenOutput(3);
  host_.Fail(HostCall::kClose, EIO);
  ClosingGuard guard(files_, 3);
  EXPECT_NE(ErrorOf([&] { guard.Close(); }), 0);
  EXPECT_EQ(guard.number(), 0);
  EXPECT_FALSE(files_.IsOpen(3));
  EXPECT_EQ(ErrorOf([&] { guard.Close(); }), 0);  // nothing left to close
}

TEST_F(ClosingGuardTest, ReleaseKeepsTheFileOpen) {
  OpenOutput(3);
  {
    ClosingGuard guard(files_, 3);
    EXPECT_EQ(guard.Release(), 3);
  }
  EXPECT_TRUE(files_.IsOpen(3));
}

}  // namespace
}  // namespace suite::dos
