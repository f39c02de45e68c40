// The real host calls, with something done (the process killed, a throw)
// just before the n-th call that changes a file: a write, a flush, a
// rename, a removal, a folder made, a file made, grown or cut. Tests cut a
// save short at each of its steps with it.
#pragma once

#include <fcntl.h>

#include <functional>
#include <utility>

#include "runtime/dos/host_files.h"

namespace suite::testkit {

class ChangeHost final : public dos::HostFiles {
 public:
  // `at` 0: nothing is ever done, the changes are only counted.
  ChangeHost(int at, std::function<void()> act) : at_(at), act_(std::move(act)) {}
  int changes() const { return changes_; }

  int Open(const char* path, int flags, mode_t mode) override {
    if ((flags & (O_CREAT | O_TRUNC)) != 0) Change();
    return real_.Open(path, flags, mode);
  }
  int Close(int fd) override { return real_.Close(fd); }
  ssize_t PRead(int fd, void* into, size_t count, off_t offset) override {
    return real_.PRead(fd, into, count, offset);
  }
  ssize_t PWrite(int fd, const void* from, size_t count, off_t offset) override {
    Change();
    return real_.PWrite(fd, from, count, offset);
  }
  ssize_t Write(int fd, const void* from, size_t count) override {
    Change();
    return real_.Write(fd, from, count);
  }
  int Lock(int fd, int command, struct flock& lock) override {
    return real_.Lock(fd, command, lock);
  }
  int FTruncate(int fd, off_t length) override {
    Change();
    return real_.FTruncate(fd, length);
  }
  int Reserve(int fd, off_t length) override {
    Change();
    return real_.Reserve(fd, length);
  }
  int Sync(int fd) override {
    Change();
    return real_.Sync(fd);
  }
  int FStat(int fd, struct stat& st) override { return real_.FStat(fd, st); }
  int Stat(const char* path, struct stat& st) override { return real_.Stat(path, st); }
  int LStat(const char* path, struct stat& st) override { return real_.LStat(path, st); }
  int StatFs(const char* path, struct statfs& st) override { return real_.StatFs(path, st); }
  int Rename(const char* from, const char* to) override {
    Change();
    return real_.Rename(from, to);
  }
  int Unlink(const char* path) override {
    Change();
    return real_.Unlink(path);
  }
  int MakeDir(const char* path, mode_t mode) override {
    Change();
    return real_.MakeDir(path, mode);
  }
  int GetOpenFileLimit(struct rlimit& limit) override { return real_.GetOpenFileLimit(limit); }
  int SetOpenFileLimit(const struct rlimit& limit) override {
    return real_.SetOpenFileLimit(limit);
  }

 private:
  void Change() {
    if (++changes_ == at_) act_();
  }

  dos::HostFiles& real_ = dos::RealHostFiles();
  int at_;
  std::function<void()> act_;
  int changes_ = 0;
};

}  // namespace suite::testkit
