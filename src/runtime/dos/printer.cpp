#include "runtime/dos/printer.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

#include "runtime/error.h"

extern char** environ;

namespace suite::dos {
namespace {

std::string HostText(int err) { return std::strerror(err); }

// A printer file that cannot take the print: a full disk says so, anything
// else is the printer that is not there.
[[noreturn]] void RaisePrinterFileError(int err, const std::string& path) {
  const bool full = err == ENOSPC || err == EDQUOT || err == EFBIG;
  Raise(full ? kDiskFull : kDeviceFault, "printer file " + path + ": " + HostText(err));
}

// No printer to print on: every print statement says so.
class Unavailable final : public OutputDevice {
 public:
  explicit Unavailable(std::string why) : why_(std::move(why)) {}
  void Write(std::string_view) override { Raise(kDeviceUnavailable, why_); }
  void Close() override {}

 private:
  std::string why_;
};

class FilePrinter final : public OutputDevice {
 public:
  FilePrinter(std::string path, HostFiles& host) : path_(std::move(path)), host_(host) {}
  ~FilePrinter() override {
    if (fd_ >= 0) host_.Close(fd_);
  }
  FilePrinter(const FilePrinter&) = delete;
  FilePrinter& operator=(const FilePrinter&) = delete;

  void Write(std::string_view bytes) override {
    if (fd_ < 0) {
      const int fd = host_.Open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY, 0666);
      if (fd < 0) RaisePrinterFileError(-fd, path_);
      fd_ = fd;
    }
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t put = host_.Write(fd_, bytes.data() + done, bytes.size() - done);
      if (put < 0) RaisePrinterFileError(static_cast<int>(-put), path_);
      if (put == 0) RaisePrinterFileError(ENOSPC, path_);
      done += static_cast<size_t>(put);
    }
  }

  void Close() override {
    if (fd_ < 0) return;
    const int rc = host_.Close(std::exchange(fd_, -1));
    if (rc < 0) RaisePrinterFileError(-rc, path_);
  }

 private:
  std::string path_;
  HostFiles& host_;
  int fd_ = -1;
};

class CommandPrinter final : public OutputDevice {
 public:
  CommandPrinter(std::string command, CommandRunner& runner, CommandWatch* watch)
      : command_(std::move(command)), runner_(runner), watch_(watch) {}

  void Write(std::string_view bytes) override { print_ += bytes; }

  void Close() override {
    if (print_.empty()) return;
    const int status = runner_.Run(command_, print_, watch_);
    if (status < 0) Raise(kDeviceFault, "cannot run " + command_ + ": " + HostText(-status));
    if (status == kCommandStopped) Raise(kOutOfPaper, "printer command " + command_ + " stopped");
    if (status > 0)
      Raise(kOutOfPaper, "printer command " + command_ + " ended with " + std::to_string(status));
    print_.clear();  // taken: only now may it go
  }

 private:
  std::string command_;
  CommandRunner& runner_;
  CommandWatch* watch_;
  std::string print_;
};

// Closes a descriptor when it goes out of scope.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// The command's wait runs on real time, whatever clock the key source has.
double Seconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void Pause(double seconds) {
  const timespec span{0, static_cast<long>(seconds * 1e9)};
  ::nanosleep(&span, nullptr);
}

// The signals that end the program. Held back while a command runs, so that
// the command is stopped before the program goes.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

class HeldSignals {
 public:
  HeldSignals() {
    sigset_t held;
    sigemptyset(&held);
    for (const int sig : kEndingSignals) sigaddset(&held, sig);
    ::sigprocmask(SIG_BLOCK, &held, &before_);
  }
  // Delivered now, if one came.
  ~HeldSignals() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

  // One of them came while held here (one the caller held already is not
  // ours to act on).
  bool Arrived() const {
    sigset_t pending;
    if (::sigpending(&pending) != 0) return false;
    for (const int sig : kEndingSignals)
      if (sigismember(&pending, sig) == 1 && sigismember(&before_, sig) != 1) return true;
    return false;
  }

 private:
  sigset_t before_{};
};

// True while a process of group `group` is there and not yet dead: a killed
// member reparented to init stays a zombie of the group until init gets to
// it, which on some hosts takes a second.
bool GroupAlive(pid_t group) {
  if (::kill(-group, 0) != 0) return errno != ESRCH;
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return true;
  bool alive = false;
  while (const dirent* entry = ::readdir(proc)) {
    if (entry->d_name[0] < '1' || entry->d_name[0] > '9') continue;
    const std::string path = std::string("/proc/") + entry->d_name + "/stat";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    char stat[512];
    const ssize_t got = ::read(fd, stat, sizeof stat - 1);
    ::close(fd);
    if (got <= 0) continue;
    stat[got] = '\0';
    // "pid (name) state ppid pgrp ...": the name may hold blanks and ")".
    const char* after = std::strrchr(stat, ')');
    char state = 0;
    int parent = 0, pgrp = 0;
    if (after == nullptr || std::sscanf(after + 1, " %c %d %d", &state, &parent, &pgrp) != 3)
      continue;
    if (pgrp == group && state != 'Z' && state != 'X') {
      alive = true;
      break;
    }
  }
  ::closedir(proc);
  return alive;
}

int StatusOf(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return 255;
}

// A started command, leader of its own process group: stopped whole
// whenever the wait is left before it ended.
class RunningCommand {
 public:
  RunningCommand(pid_t pid, CommandWatch* watch) : pid_(pid), watch_(watch) {}
  ~RunningCommand() {
    if (!reaped_) Stop();
    if (watching_) watch_->Done();
  }
  RunningCommand(const RunningCommand&) = delete;
  RunningCommand& operator=(const RunningCommand&) = delete;

  // True once the shell has ended; its status is then in `status` (-errno
  // when it cannot be waited for).
  bool Ended(int& status) {
    int wait_status = 0;
    const pid_t got = ::waitpid(pid_, &wait_status, WNOHANG);
    if (got == 0 || (got < 0 && errno == EINTR)) return false;
    reaped_ = true;
    status = got == pid_ ? StatusOf(wait_status) : -errno;
    return true;
  }

  // Tells the watch once the command has run for a while; then asks it.
  bool StopWanted(double started) {
    if (watch_ == nullptr) return false;
    if (!watching_) {
      if (Seconds() - started < kQuietWait) return false;
      watching_ = true;
      watch_->Waiting();
    }
    return watch_->StopWanted();
  }

  // SIGTERM to the group (and SIGCONT, so that a stopped member can act on
  // it); once every member is gone, or after kStopGrace, SIGKILL to what is
  // left. While the shell or any other member is there, the group's number
  // cannot be given to another process, so the group signalled is this one.
  void Stop() noexcept {
    ::kill(-pid_, SIGTERM);
    ::kill(-pid_, SIGCONT);
    const double until = Seconds() + kStopGrace;
    while (Seconds() < until) {
      int ignored = 0;
      if (!reaped_) {
        const pid_t got = ::waitpid(pid_, &ignored, WNOHANG);
        reaped_ = got == pid_ || (got < 0 && errno != EINTR);
      }
      if (reaped_ && !GroupAlive(pid_)) return;
      Pause(kWaitSlice);
    }
    ::kill(-pid_, SIGKILL);
    int ignored = 0;
    while (!reaped_)
      if (::waitpid(pid_, &ignored, 0) == pid_ || errno != EINTR) reaped_ = true;
  }

 private:
  pid_t pid_;
  CommandWatch* watch_;
  bool reaped_ = false;
  bool watching_ = false;
};

class RealRunner final : public CommandRunner {
 public:
  int Run(const std::string& command, std::string_view input, CommandWatch* watch) override {
    // The print waits in an anonymous memory file that becomes the
    // command's standard input: no pipe to feed, so a command that stops
    // reading early can neither block us nor raise SIGPIPE here.
    Fd print{::memfd_create("suite-print", MFD_CLOEXEC)};
    if (print.fd < 0) return -errno;
    size_t done = 0;
    while (done < input.size()) {
      const ssize_t put = ::write(print.fd, input.data() + done, input.size() - done);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return put < 0 ? -errno : -ENOSPC;
      done += static_cast<size_t>(put);
    }
    if (::lseek(print.fd, 0, SEEK_SET) < 0) return -errno;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_adddup2(&actions, print.fd, STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // The command starts with the signals as a shell expects them, whatever
    // this program did with its own.
    sigset_t defaults;
    sigset_t none;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    // A group of its own: stopping it reaches every process it started.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

    std::string shell = "sh";
    std::string dash_c = "-c";
    std::string text = command;
    char* argv[] = {shell.data(), dash_c.data(), text.data(), nullptr};
    pid_t pid = 0;
    // Held from before the start, so that no ending signal can leave the
    // command behind.
    HeldSignals held;
    const int failed = posix_spawn(&pid, "/bin/sh", &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) return -failed;

    RunningCommand running(pid, watch);
    const double started = Seconds();
    for (;;) {
      int status = 0;
      if (running.Ended(status)) return status;
      if (held.Arrived() || running.StopWanted(started)) {
        running.Stop();
        return kCommandStopped;
      }
      Pause(kWaitSlice);
    }
  }
};

}  // namespace

CommandRunner& RealCommandRunner() {
  static RealRunner real;
  return real;
}

std::string PrinterFromEnvironment() {
  const char* value = std::getenv(std::string(kPrinterVariable).c_str());
  if (value == nullptr || *value == '\0') return std::string(kDefaultPrinter);
  return value;
}

std::unique_ptr<OutputDevice> OpenPrinter(const PrinterPort& port, CommandWatch* watch) {
  const std::string& where = port.destination;
  if (where.empty()) return std::make_unique<Unavailable>("no printer set");
  if (where[0] != '|') return std::make_unique<FilePrinter>(where, *port.files);
  const std::string command = where.substr(1);
  if (command.find_first_not_of(" \t") == std::string::npos)
    return std::make_unique<Unavailable>("\"|\" names no command");
  return std::make_unique<CommandPrinter>(command, *port.commands, watch);
}

}  // namespace suite::dos
