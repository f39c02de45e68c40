#include "runtime/dos/share.h"

#include <fcntl.h>

#include <cerrno>
#include <string>

#include "runtime/dos/host_error.h"
#include "runtime/error.h"

namespace suite::dos {
namespace {

enum Marker : off_t {
  kOpenForReading = 0,
  kOpenForWriting = 1,
  kDeniesReading = 2,
  kDeniesWriting = 3,
};

struct flock Range(short type, off_t start, off_t length) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  lock.l_pid = 0;  // required for OFD locks
  return lock;
}

// Whether another open holds any lock overlapping the range.
bool HeldByOther(HostFiles& host, int fd, off_t start, off_t length) {
  struct flock probe = Range(F_WRLCK, start, length);
  const int rc = host.Lock(fd, F_OFD_GETLK, probe);
  if (rc < 0) RaiseLockError(-rc, "lock test");
  return probe.l_type != F_UNLCK;
}

void PlaceMarker(HostFiles& host, int fd, Marker marker, std::string_view what) {
  struct flock lock = Range(F_RDLCK, kMarkerBase + marker, 1);
  const int rc = host.Lock(fd, F_OFD_SETLK, lock);
  // A read lock is refused only where another open holds a write lock,
  // which no open of this layer ever places on a marker.
  if (rc < 0) RaiseLockError(-rc, "share marker on " + std::string(what));
}

bool Reads(Access a) { return a != Access::kWrite; }
bool Writes(Access a) { return a != Access::kRead; }
bool DeniesReading(Share s) { return s == Share::kDenyRead || s == Share::kExclusive; }
bool DeniesWriting(Share s) { return s == Share::kDenyWrite || s == Share::kExclusive; }

}  // namespace

void ClaimShare(HostFiles& host, int fd, Access access, Share share, std::string_view what) {
  if (Reads(access)) PlaceMarker(host, fd, kOpenForReading, what);
  if (Writes(access)) PlaceMarker(host, fd, kOpenForWriting, what);
  if (DeniesReading(share)) PlaceMarker(host, fd, kDeniesReading, what);
  if (DeniesWriting(share)) PlaceMarker(host, fd, kDeniesWriting, what);

  const bool conflict =
      (Reads(access) && HeldByOther(host, fd, kMarkerBase + kDeniesReading, 1)) ||
      (Writes(access) && HeldByOther(host, fd, kMarkerBase + kDeniesWriting, 1)) ||
      (DeniesReading(share) && HeldByOther(host, fd, kMarkerBase + kOpenForReading, 1)) ||
      (DeniesWriting(share) && HeldByOther(host, fd, kMarkerBase + kOpenForWriting, 1));
  if (conflict) throw RuntimeError(kPermissionDenied, "share conflict on " + std::string(what));
}

bool OpenElsewhere(HostFiles& host, int fd) {
  return HeldByOther(host, fd, kMarkerBase + kOpenForReading, 2);
}

bool LockedElsewhere(HostFiles& host, int fd, off_t start, off_t length) {
  return HeldByOther(host, fd, start, length);
}

void LockRange(HostFiles& host, int fd, off_t start, off_t length, bool writable) {
  struct flock lock = Range(writable ? F_WRLCK : F_RDLCK, start, length);
  const int rc = host.Lock(fd, F_OFD_SETLK, lock);
  if (rc < 0) RaiseLockError(-rc, "lock");
}

void UnlockRange(HostFiles& host, int fd, off_t start, off_t length) {
  struct flock lock = Range(F_UNLCK, start, length);
  const int rc = host.Lock(fd, F_OFD_SETLK, lock);
  if (rc < 0) RaiseLockError(-rc, "unlock");
}

}  // namespace suite::dos
