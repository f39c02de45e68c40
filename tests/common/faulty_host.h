// Host calls that fail on request: the real calls, except that a chosen kind
// of call fails with a chosen errno, from its n-th use on.
#pragma once

#include <fcntl.h>

#include <array>
#include <cstddef>

#include "runtime/dos/host_files.h"

namespace suite::testkit {

// The kinds of host call, each failed on its own.
enum class HostCall {
  kOpen,
  kClose,
  kPRead,
  kPWrite,
  kWrite,
  kLock,
  kFTruncate,
  kReserve,
  kSync,
  kFStat,
  kStat,
  kLStat,
  kStatFs,
  kRename,
  kUnlink,
  kMakeDir,
  kGetOpenFileLimit,
  kSetOpenFileLimit,
  kCount
};

class FaultyHostFiles final : public dos::HostFiles {
 public:
  // From the (skip + 1)-th call of that kind on, fail with err.
  void Fail(HostCall call, int err, int skip = 0) { rule_[Index(call)] = Rule{err, skip}; }
  // Opens that would write or create fail with err (EROFS: a read-only
  // drive; EACCES: read-only files); opens for reading alone go through.
  void RefuseWriting(int err) { refuse_writing_ = err; }
  // StatFs reports this kind of file system (statfs f_type; 0: the real one).
  void ReportFileSystemType(long type) { file_system_type_ = type; }

  int Open(const char* path, int flags, mode_t mode) override {
    if (refuse_writing_ != 0 && (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0)
      return -refuse_writing_;
    return Check(HostCall::kOpen, [&] { return real_.Open(path, flags, mode); });
  }
  int Close(int fd) override {
    return Check(HostCall::kClose, [&] { return real_.Close(fd); });
  }
  ssize_t PRead(int fd, void* into, size_t count, off_t offset) override {
    return Check(HostCall::kPRead, [&] { return real_.PRead(fd, into, count, offset); });
  }
  ssize_t PWrite(int fd, const void* from, size_t count, off_t offset) override {
    return Check(HostCall::kPWrite, [&] { return real_.PWrite(fd, from, count, offset); });
  }
  ssize_t Write(int fd, const void* from, size_t count) override {
    return Check(HostCall::kWrite, [&] { return real_.Write(fd, from, count); });
  }
  int Lock(int fd, int command, struct flock& lock) override {
    return Check(HostCall::kLock, [&] { return real_.Lock(fd, command, lock); });
  }
  int FTruncate(int fd, off_t length) override {
    return Check(HostCall::kFTruncate, [&] { return real_.FTruncate(fd, length); });
  }
  int Reserve(int fd, off_t length) override {
    return Check(HostCall::kReserve, [&] { return real_.Reserve(fd, length); });
  }
  int Sync(int fd) override {
    return Check(HostCall::kSync, [&] { return real_.Sync(fd); });
  }
  int FStat(int fd, struct stat& st) override {
    return Check(HostCall::kFStat, [&] { return real_.FStat(fd, st); });
  }
  int Stat(const char* path, struct stat& st) override {
    return Check(HostCall::kStat, [&] { return real_.Stat(path, st); });
  }
  int LStat(const char* path, struct stat& st) override {
    return Check(HostCall::kLStat, [&] { return real_.LStat(path, st); });
  }
  int StatFs(const char* path, struct statfs& st) override {
    const int rc = Check(HostCall::kStatFs, [&] { return real_.StatFs(path, st); });
    if (rc == 0 && file_system_type_ != 0) st.f_type = file_system_type_;
    return rc;
  }
  int Rename(const char* from, const char* to) override {
    return Check(HostCall::kRename, [&] { return real_.Rename(from, to); });
  }
  int Unlink(const char* path) override {
    return Check(HostCall::kUnlink, [&] { return real_.Unlink(path); });
  }
  int MakeDir(const char* path, mode_t mode) override {
    return Check(HostCall::kMakeDir, [&] { return real_.MakeDir(path, mode); });
  }
  int GetOpenFileLimit(struct rlimit& limit) override {
    return Check(HostCall::kGetOpenFileLimit, [&] { return real_.GetOpenFileLimit(limit); });
  }
  int SetOpenFileLimit(const struct rlimit& limit) override {
    return Check(HostCall::kSetOpenFileLimit, [&] { return real_.SetOpenFileLimit(limit); });
  }

 private:
  struct Rule {
    int err = 0;
    int skip = 0;
  };
  static size_t Index(HostCall call) { return static_cast<size_t>(call); }

  template <typename F>
  auto Check(HostCall call, F real) -> decltype(real()) {
    Rule& rule = rule_[Index(call)];
    if (rule.err != 0) {
      if (rule.skip == 0) return -rule.err;
      --rule.skip;
    }
    return real();
  }

  dos::HostFiles& real_ = dos::RealHostFiles();
  std::array<Rule, static_cast<size_t>(HostCall::kCount)> rule_{};
  int refuse_writing_ = 0;
  long file_system_type_ = 0;
};

}  // namespace suite::testkit
