#include "runtime/dos/printer.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include "common/environment.h"
#include "common/error_of.h"
#include "common/hanging_command.h"
#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "runtime/error.h"

namespace suite::dos {
namespace {

using testkit::ErrorOf;
using testkit::ReadFile;
using testkit::ScratchDir;
using testkit::WriteFile;

constexpr int kChannel = 6;

// The printer behind file 6 of a table, as a program has it.
class PrinterTest : public ::testing::Test {
 protected:
  // The printer is opened from port_ as it stands, so a test sets port_.files or port_.commands
  // before this call.
  void Attach(const std::string& destination) {
    port_.destination = destination;
    files_.AttachDevice(kChannel, OpenPrinter(port_));
  }
  std::string Path(std::string_view name) const { return (dir_.path() / name).string(); }
  // "|cat > FILE" for a file of the scratch folder.
  std::string CatInto(std::string_view name) const { return "|cat > '" + Path(name) + "'"; }

  ScratchDir dir_;
  Drives drives_;
  FileTable files_{drives_};
  PrinterPort port_;
};

TEST_F(PrinterTest, FileDestinationIsAppendedToPrintByPrint) {
  WriteFile(Path("stampa.txt"), "ieri\r\n");
  Attach(Path("stampa.txt"));
  files_.PrintLine(kChannel, "Societ\x8a");
  // The channel is still open here, so the line has to be in the file when PrintLine returns. The
  // byte above 0x7f would come out as two if it were turned into UTF-8.
  EXPECT_EQ(ReadFile(Path("stampa.txt")), "ieri\r\nSociet\x8a\r\n");  // written as printed
  files_.Print(kChannel, "\f");
  files_.Close(kChannel);

  Attach(Path("stampa.txt"));  // the next print goes after it
  files_.PrintLine(kChannel, "oggi");
  files_.Close(kChannel);
  EXPECT_EQ(ReadFile(Path("stampa.txt")), "ieri\r\nSociet\x8a\r\n\foggi\r\n");
}

TEST_F(PrinterTest, NothingHappensOnTheHostUntilSomethingIsPrinted) {
  Attach(Path("never.txt"));
  files_.Close(kChannel);
  // touch would make its file even with no input, so the empty folder shows that the command was
  // not started at all.
  Attach("|touch '" + Path("ran") + "'");
  files_.Close(kChannel);
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
}

TEST_F(PrinterTest, CommandTakesTheWholePrintWhenTheChannelCloses) {
  Attach(CatInto("out.prn"));
  std::string print;
  // Each line is 127 bytes and its digits, about 260 KB in all, against the 64 KiB a Linux pipe
  // holds by default. The whole can go through only if the runner feeds it while the command
  // reads.
  for (int line = 1; line <= 2000; ++line) {  // more than a pipe holds
    const std::string text = "riga " + std::to_string(line) + std::string(120, '-');
    files_.PrintLine(kChannel, text);
    print += text + "\r\n";
  }
  files_.Print(kChannel, "\f");
  print += "\f";
  // The shell makes the file as soon as it starts the command, so its absence shows that nothing
  // runs before Close.
  EXPECT_FALSE(std::filesystem::exists(Path("out.prn")));  // not before the print is complete
  files_.Close(kChannel);
  EXPECT_EQ(ReadFile(Path("out.prn")), print);
}

TEST_F(PrinterTest, UnwritableFileIsADeviceFaultAndTheRetriedPrintLandsOnceMended) {
  const std::string missing_dir = Path("spool/stampa.txt");
  std::filesystem::create_directory(Path("adir"));
  struct Case {
    std::string path;
    std::function<void()> mend;
  };
  const Case cases[] = {
      {missing_dir, [&] { std::filesystem::create_directory(Path("spool")); }},
      {Path("adir"), [&] { std::filesystem::remove(Path("adir")); }},  // a directory
  };
  for (const Case& c : cases) {
    Attach(c.path);
    EXPECT_EQ(ErrorOf([&] { files_.PrintLine(kChannel, "riga"); }), kDeviceFault) << c.path;
    c.mend();
    // No new Attach: the same printer has to try its file again. The refused line must not have
    // been kept, or the file would hold riga twice.
    files_.PrintLine(kChannel, "riga");  // the statement run again
    files_.Close(kChannel);
    EXPECT_EQ(ReadFile(c.path), "riga\r\n") << c.path;
  }
}

// Host files whose writes fail with a given errno.
class FailingWrites final : public HostFiles {
 public:
  explicit FailingWrites(int err) : err_(err) {}
  int Open(const char* path, int flags, mode_t mode) override {
    return RealHostFiles().Open(path, flags, mode);
  }
  int Close(int fd) override { return RealHostFiles().Close(fd); }
  ssize_t PRead(int, void*, size_t, off_t) override { return -EBADF; }
  ssize_t PWrite(int, const void*, size_t, off_t) override { return -EBADF; }
  ssize_t Write(int, const void*, size_t) override { return -err_; }
  int Lock(int, int, struct flock&) override { return -EBADF; }
  int FTruncate(int, off_t) override { return -EBADF; }
  int Reserve(int, off_t) override { return -EBADF; }
  int FStat(int, struct stat&) override { return -EBADF; }
  int Unlink(const char*) override { return -EBADF; }
  int MakeDir(const char*, mode_t) override { return -EBADF; }
  int Stat(const char*, struct stat&) override { return -EBADF; }
  int LStat(const char*, struct stat&) override { return -EBADF; }
  int StatFs(const char*, struct statfs&) override { return -EBADF; }
  int Rename(const char*, const char*) override { return -EBADF; }
  int GetOpenFileLimit(struct rlimit&) override { return -EBADF; }
  int SetOpenFileLimit(const struct rlimit&) override { return -EBADF; }

 private:
  int err_;
};

TEST_F(PrinterTest, FailedWriteOfThePrinterFileIsAPrinterError) {
  // A full disk keeps its number, but EIO on a printer is kDeviceFault and not the kDeviceIoError
  // that ErrorNumberFromErrno gives.
  const std::pair<int, int> cases[] = {{ENOSPC, kDiskFull}, {EIO, kDeviceFault}};
  for (const auto& [err, number] : cases) {
    FailingWrites host(err);
    port_.files = &host;
    Attach(Path("stampa.txt"));
    EXPECT_EQ(ErrorOf([&] { files_.PrintLine(kChannel, "riga"); }), number) << err;
    // Closed while host, which port_.files points to, still exists.
    files_.Close(kChannel);
  }
}

TEST_F(PrinterTest, FailingCommandIsOutOfPaperAndKeepsThePrint) {
  const std::string cases[] = {
      "|false",
      "|no-such-printer-command-here",  // sh: 127
      "|kill -9 $$",                    // a command that dies of a signal
      CatInto("missing/out.prn"),       // cannot write where it is told
  };
  for (const std::string& command : cases) {
    // Close fails and leaves number 6 taken, so the next command needs another table.
    FileTable files(drives_);  // dropped at the end of the case, print and all
    port_.destination = command;
    files.AttachDevice(kChannel, OpenPrinter(port_));
    files.PrintLine(kChannel, "prima");
    EXPECT_EQ(ErrorOf([&] { files.Close(kChannel); }), kOutOfPaper) << command;
    EXPECT_TRUE(files.IsOpen(kChannel)) << command;  // kept for the retry
  }
}

TEST_F(PrinterTest, RetriedCloseSendsThePrintOnceTheFaultIsMended) {
  Attach(CatInto("spool/out.prn"));
  files_.PrintLine(kChannel, "prima");
  files_.PrintLine(kChannel, "seconda");
  EXPECT_EQ(ErrorOf([&] { files_.Close(kChannel); }), kOutOfPaper);
  std::filesystem::create_directory(Path("spool"));
  // The failed Close kept both lines, and this one gives them to a newly started command, once
  // each and in order.
  files_.Close(kChannel);
  EXPECT_EQ(ReadFile(Path("spool/out.prn")), "prima\r\nseconda\r\n");
  EXPECT_FALSE(files_.IsOpen(kChannel));
}

// A runner that cannot start anything, then one that can.
class Unstartable final : public CommandRunner {
 public:
  int Run(const std::string& command, std::string_view input, CommandWatch* watch) override {
    if (failures-- > 0) return -EAGAIN;
    return RealCommandRunner().Run(command, input, watch);
  }
  int failures = 1;
};

TEST_F(PrinterTest, CommandThatCannotBeStartedIsADeviceFault) {
  Unstartable runner;
  port_.commands = &runner;
  Attach(CatInto("out.prn"));
  files_.Print(kChannel, "riga");
  // A command that never started is told apart from one that ran and failed, which gives
  // kOutOfPaper.
  EXPECT_EQ(ErrorOf([&] { files_.Close(kChannel); }), kDeviceFault);
  files_.Close(kChannel);
  EXPECT_EQ(ReadFile(Path("out.prn")), "riga");
}

// A watch that stops the command once `ready` holds, counting what it is
// told; it throws instead of stopping when `fails`.
class Watch final : public CommandWatch {
 public:
  explicit Watch(std::function<bool()> ready, bool fails = false)
      : ready_(std::move(ready)), fails_(fails) {}
  void Waiting() override { ++waiting; }
  bool StopWanted() override {
    ++asked;
    if (!ready_()) return false;
    if (fails_) throw std::runtime_error("keys gone");
    return true;
  }
  void Done() noexcept override { ++done; }
  int waiting = 0, asked = 0, done = 0;

 private:
  std::function<bool()> ready_;
  bool fails_;
};

// A command that hangs is told to its watch, stopped when the watch says so
// (SIGTERM to its whole group, SIGKILL for what ignores that), and is 27
// with the print kept: the retry hands it whole to the next run.
TEST_F(PrinterTest, HangingCommandIsStoppedWholeThroughItsWatchAndThePrintKept) {
  for (const bool deaf : {false, true}) {
    SCOPED_TRACE(deaf ? "ignoring SIGTERM" : "plain");
    const std::filesystem::path pids = Path(deaf ? "deaf.pids" : "plain.pids");
    const std::filesystem::path print = Path(deaf ? "deaf.prn" : "plain.prn");
    Watch watch([&] { return !testkit::HangingPids(pids).empty(); });
    port_.destination = "|" + testkit::HangingCommand(pids, deaf, print);
    files_.AttachDevice(kChannel, OpenPrinter(port_, &watch));
    files_.PrintLine(kChannel, "riga");
    EXPECT_EQ(ErrorOf([&] { files_.Close(kChannel); }), kOutOfPaper);
    EXPECT_EQ(watch.waiting, 1);
    EXPECT_EQ(watch.done, 1);
    const std::vector<pid_t> started = testkit::HangingPids(pids);
    ASSERT_EQ(started.size(), 2u);
    for (const pid_t pid : started) EXPECT_TRUE(testkit::EventuallyGone(pid)) << pid;
    EXPECT_TRUE(files_.IsOpen(kChannel));
    files_.Close(kChannel);  // the retry: this run prints
    EXPECT_EQ(ReadFile(print), "riga\r\n");
    EXPECT_EQ(watch.waiting, 1);  // a command that ends at once is not shown
  }
}

// Whatever leaves the wait early (here the watch's key source giving out)
// leaves no part of the command behind.
TEST_F(PrinterTest, CommandIsStoppedWhenItsWaitIsLeftByAnException) {
  const std::filesystem::path pids = Path("pids");
  Watch watch([&] { return !testkit::HangingPids(pids).empty(); }, true);
  EXPECT_THROW(RealCommandRunner().Run(testkit::HangingCommand(pids, false), "riga", &watch),
               std::runtime_error);
  EXPECT_EQ(watch.done, 1);
  const std::vector<pid_t> started = testkit::HangingPids(pids);
  ASSERT_EQ(started.size(), 2u);
  for (const pid_t pid : started) EXPECT_TRUE(testkit::EventuallyGone(pid)) << pid;
}

// A signal that ends the program while a command runs: the command goes
// first, then the program ends of that signal as it would have.
TEST_F(PrinterTest, SignalThatEndsTheProgramDuringTheWaitTakesTheCommandAlong) {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    const std::filesystem::path pids = Path("pids" + std::to_string(sig));
    const std::string command = testkit::HangingCommand(pids, false);
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
      RealCommandRunner().Run(command, "riga", nullptr);
      ::_exit(0);
    }
    std::vector<pid_t> started;
    for (int i = 0; i < 1000 && started.empty(); ++i) {
      ::usleep(10000);
      started = testkit::HangingPids(pids);
    }
    ASSERT_EQ(started.size(), 2u);
    ::kill(program, sig);
    int status = 0;
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    for (const pid_t pid : started) EXPECT_TRUE(testkit::EventuallyGone(pid)) << pid;
  }
}

TEST_F(PrinterTest, NoPrinterOrAnEmptyCommandIsDeviceUnavailable) {
  for (const std::string destination : {"", "|", "|   "}) {
    Attach(destination);
    // The error belongs to the print: Attach before it and Close after it run outside ErrorOf and
    // must raise nothing.
    EXPECT_EQ(ErrorOf([&] { files_.Print(kChannel, "riga"); }), kDeviceUnavailable) << destination;
    files_.Close(kChannel);
  }
}

TEST(PrinterFromEnvironment, UnsetOrEmptyIsTheDefaultPrinter) {
  testkit::ScopedEnvironment env;
  env.Unset("SUITE_PRINTER");
  EXPECT_EQ(PrinterFromEnvironment(), "|lp");
  env.Set("SUITE_PRINTER", "");
  EXPECT_EQ(PrinterFromEnvironment(), "|lp");
  env.Set("SUITE_PRINTER", "/var/spool/stampa.txt");
  EXPECT_EQ(PrinterFromEnvironment(), "/var/spool/stampa.txt");
}

}  // namespace
}  // namespace suite::dos
