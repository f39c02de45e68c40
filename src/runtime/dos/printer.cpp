#include "runtime/dos/printer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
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
  CommandPrinter(std::string command, CommandRunner& runner)
      : command_(std::move(command)), runner_(runner) {}

  void Write(std::string_view bytes) override { print_ += bytes; }

  void Close() override {
    if (print_.empty()) return;
    const int status = runner_.Run(command_, print_);
    if (status < 0) Raise(kDeviceFault, "cannot run " + command_ + ": " + HostText(-status));
    if (status > 0)
      Raise(kOutOfPaper, "printer command " + command_ + " ended with " + std::to_string(status));
    print_.clear();  // taken: only now may it go
  }

 private:
  std::string command_;
  CommandRunner& runner_;
  std::string print_;
};

// Closes a descriptor when it goes out of scope.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

class RealRunner final : public CommandRunner {
 public:
  int Run(const std::string& command, std::string_view input) override {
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
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::string shell = "sh";
    std::string dash_c = "-c";
    std::string text = command;
    char* argv[] = {shell.data(), dash_c.data(), text.data(), nullptr};
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, "/bin/sh", &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) return -failed;

    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
      if (errno != EINTR) return -errno;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 255;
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

std::unique_ptr<OutputDevice> OpenPrinter(const PrinterPort& port) {
  const std::string& where = port.destination;
  if (where.empty()) return std::make_unique<Unavailable>("no printer set");
  if (where[0] != '|') return std::make_unique<FilePrinter>(where, *port.files);
  const std::string command = where.substr(1);
  if (command.find_first_not_of(" \t") == std::string::npos)
    return std::make_unique<Unavailable>("\"|\" names no command");
  return std::make_unique<CommandPrinter>(command, *port.commands);
}

}  // namespace suite::dos
