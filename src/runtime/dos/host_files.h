// The host calls the file layer makes, behind one small interface so that
// tests can put a fault-injecting one in its place.
//
// Every call returns what the host call returns on success and the negated
// errno on failure (-ENOSPC), so no caller reads errno. EINTR is retried
// inside the real implementation. Paths are host paths (already resolved).
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>

#include <cstddef>

namespace suite::dos {

class HostFiles {
 public:
  virtual ~HostFiles() = default;

  virtual int Open(const char* path, int flags, mode_t mode) = 0;             // fd
  virtual int Close(int fd) = 0;                                              // 0
  virtual ssize_t PRead(int fd, void* into, size_t count, off_t offset) = 0;  // bytes read
  virtual ssize_t PWrite(int fd, const void* from, size_t count, off_t offset) = 0;
  virtual ssize_t Write(int fd, const void* from, size_t count) = 0;  // at the fd's position
  // fcntl with F_OFD_SETLK or F_OFD_GETLK.
  virtual int Lock(int fd, int command, struct flock& lock) = 0;
  virtual int FTruncate(int fd, off_t length) = 0;
  // Makes the disk hold blocks for bytes 0..length of the file (the file
  // grows to length when shorter, with zero bytes; what is there stays),
  // so that writing them later through a memory map cannot fail for want
  // of space.
  virtual int Reserve(int fd, off_t length) = 0;
  // fsync: what was written to the file (or, for a folder, the names made,
  // renamed and removed in it) is on the disk when it returns. Not pure, so
  // that a test's host that has no use for it need not spell it out: the
  // real call unless overridden.
  virtual int Sync(int fd);
  virtual int FStat(int fd, struct stat& st) = 0;
  virtual int Stat(const char* path, struct stat& st) = 0;
  virtual int LStat(const char* path, struct stat& st) = 0;  // of a link itself
  // statfs: the free space and the kind (f_type) of the file system that
  // holds path.
  virtual int StatFs(const char* path, struct statfs& st) = 0;
  virtual int Rename(const char* from, const char* to) = 0;
  virtual int Unlink(const char* path) = 0;
  virtual int MakeDir(const char* path, mode_t mode) = 0;
  // getrlimit and setrlimit of RLIMIT_NOFILE, the open-descriptor limit.
  virtual int GetOpenFileLimit(struct rlimit& limit) = 0;
  virtual int SetOpenFileLimit(const struct rlimit& limit) = 0;
};

// The real host calls. Stateless, so one instance serves every caller.
HostFiles& RealHostFiles();

}  // namespace suite::dos
