/*
 * Turns the errno of a failed host call into a thrown RuntimeError. One switch picks the BASIC
 * number, and lock failures pass through a small filter before reaching it. Both raising functions
 * end in a shared helper that builds the detail text.
 */
#include "runtime/dos/host_error.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "runtime/error.h"

namespace suite::dos {

// Expects a positive errno, so a HostFiles result must be negated first: -ENOSPC passed as it is
// would match no case and give kDeviceIoError, not kDiskFull.
int ErrorNumberFromErrno(int err) {
  switch (err) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case ETXTBSY:
    case EBUSY:
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    // Compiled only where the two values differ, since a repeated case value is an error.
    case EWOULDBLOCK:
#endif
    case EDEADLK:
    case ENOLCK:
      return kPermissionDenied;
    case EROFS:
      return kWriteProtected;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    case EIO:
      return kDeviceIoError;
    case EMFILE:
    case ENFILE:
      return kTooManyFiles;
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP:
    case EILSEQ:
      return kBadFileName;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST:
    case ENOTEMPTY:
      return kPathAccessError;
    case ENODEV:
    case ENXIO:
      return kDeviceUnavailable;
    case EPIPE:
      return kDeviceFault;
    case ENOMEDIUM:
    case ESTALE:
    case ENOTCONN:
      return kDiskNotReady;
    case EBADF:
      return kInternalError;
    case ENOMEM:
      return kOutOfMemory;
    default:
      return kDeviceIoError;
  }
}

// A conflicting lock comes back as EAGAIN or, as POSIX allows, EACCES.
int ErrorNumberFromLockErrno(int err) {
  // EAGAIN needs no test here, as the general switch already gives kPermissionDenied.
  return err == EACCES ? kPermissionDenied : ErrorNumberFromErrno(err);
}

namespace {

// Copies the strerror text at once, because a later call may overwrite its buffer.
[[noreturn]] void Raise(int number, int err, std::string_view what) {
  std::string detail(what);
  detail += ": ";
  detail += std::strerror(err);
  throw RuntimeError(number, detail);
}

}  // namespace

void RaiseHostError(int err, std::string_view what) { Raise(ErrorNumberFromErrno(err), err, what); }

void RaiseLockError(int err, std::string_view what) {
  Raise(ErrorNumberFromLockErrno(err), err, what);
}

}  // namespace suite::dos
