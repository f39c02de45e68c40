#include "runtime/dos/host_files.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace suite::dos {
namespace {

// Runs a host call again while a signal interrupts it; failures come back
// as the negated errno.
template <typename Call>
auto Retry(Call call) -> decltype(call()) {
  for (;;) {
    const auto result = call();
    if (result >= 0) return result;
    if (errno != EINTR) return -errno;
  }
}

class Real final : public HostFiles {
 public:
  int Open(const char* path, int flags, mode_t mode) override {
    return Retry([&] { return ::open(path, flags | O_CLOEXEC, mode); });
  }
  // close is not retried: after EINTR the descriptor is already gone.
  int Close(int fd) override { return ::close(fd) == 0 ? 0 : (errno == EINTR ? 0 : -errno); }
  ssize_t PRead(int fd, void* into, size_t count, off_t offset) override {
    return Retry([&] { return ::pread(fd, into, count, offset); });
  }
  ssize_t PWrite(int fd, const void* from, size_t count, off_t offset) override {
    return Retry([&] { return ::pwrite(fd, from, count, offset); });
  }
  ssize_t Write(int fd, const void* from, size_t count) override {
    return Retry([&] { return ::write(fd, from, count); });
  }
  int Lock(int fd, int command, struct flock& lock) override {
    return Retry([&] { return ::fcntl(fd, command, &lock); });
  }
  int FTruncate(int fd, off_t length) override {
    return Retry([&] { return ::ftruncate(fd, length); });
  }
  int Reserve(int fd, off_t length) override {
    const int rc = Retry([&] { return ::fallocate(fd, 0, 0, length); });
    if (rc != -EOPNOTSUPP) return rc;
    // A file system without fallocate: the missing tail is written as
    // zero bytes, which is what the file would read there anyway. Bytes
    // already in the file are never written, as another process may be
    // using them.
    struct stat st {};
    if (::fstat(fd, &st) != 0) return -errno;
    static constexpr char kZeros[4096] = {};
    for (off_t at = st.st_size; at < length;) {
      const size_t count = static_cast<size_t>(std::min<off_t>(length - at, sizeof kZeros));
      const ssize_t put = Retry([&] { return ::pwrite(fd, kZeros, count, at); });
      if (put < 0) return static_cast<int>(put);
      if (put == 0) return -ENOSPC;
      at += put;
    }
    return 0;
  }
  int Sync(int fd) override {
    return Retry([&] { return ::fsync(fd); });
  }
  int FStat(int fd, struct stat& st) override {
    return Retry([&] { return ::fstat(fd, &st); });
  }
  int Stat(const char* path, struct stat& st) override {
    return Retry([&] { return ::stat(path, &st); });
  }
  int LStat(const char* path, struct stat& st) override {
    return Retry([&] { return ::lstat(path, &st); });
  }
  int StatFs(const char* path, struct statfs& st) override {
    return Retry([&] { return ::statfs(path, &st); });
  }
  int Rename(const char* from, const char* to) override {
    return Retry([&] { return ::rename(from, to); });
  }
  int Unlink(const char* path) override {
    return Retry([&] { return ::unlink(path); });
  }
  int MakeDir(const char* path, mode_t mode) override {
    return Retry([&] { return ::mkdir(path, mode); });
  }
  int GetOpenFileLimit(struct rlimit& limit) override {
    return ::getrlimit(RLIMIT_NOFILE, &limit) == 0 ? 0 : -errno;
  }
  int SetOpenFileLimit(const struct rlimit& limit) override {
    return ::setrlimit(RLIMIT_NOFILE, &limit) == 0 ? 0 : -errno;
  }
};

}  // namespace

int HostFiles::Sync(int fd) { return RealHostFiles().Sync(fd); }

HostFiles& RealHostFiles() {
  static Real real;
  return real;
}

}  // namespace suite::dos
