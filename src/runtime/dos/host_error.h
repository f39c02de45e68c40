// Host errors turned into the run time's error numbers.
//
// This is the one place that knows errno values for files. The host calls of
// the DOS layer report their errno here; everything above sees only
// suite::RuntimeError with a BASIC error number.
//
//   host error                         number  message the programs show
//   ENOENT                               53    file not found
//   ENOTDIR                              76    path not found
//   ETXTBSY, EBUSY, EAGAIN/EWOULDBLOCK,  70    permission denied / locked
//   EDEADLK, ENOLCK
//   EACCES, EPERM                        75    path/file access error
//   EROFS                                77    write-protected drive
//   ENOSPC, EDQUOT, EFBIG                61    disk full
//   EIO                                  57    device I/O error
//   EMFILE, ENFILE                       67    too many files
//   ENAMETOOLONG, EINVAL, ELOOP, EILSEQ  64    bad file name
//   EISDIR, EEXIST, ENOTEMPTY            75    path/file access error
//   ENODEV, ENXIO                        68    device unavailable
//   EPIPE                                25    device fault (printer pipe)
//   ENOMEDIUM, ESTALE, ENOTCONN          71    disk not ready
//   EBADF                                51    internal error (a bug here)
//   ENOMEM                                7    out of memory
//   anything else                        57    device I/O error
//
// EINVAL is read as "bad name" because the calls that carry a name are the
// ones that return it for a bad name; the layer validates its own offsets
// and lengths before it calls the host.
//
// 70 is the number the error box retries by itself every 3 seconds, so it
// is kept for what another holder will let go. The host's permissions do
// not change while a program waits: EACCES and EPERM from an open, create,
// rename, unlink or mkdir are 75, as DOS gave for a read-only file opened
// for output. The lock calls (fcntl F_OFD_SETLK/GETLK) go through the
// *Lock* pair instead, where EACCES, like EAGAIN, is a conflicting lock
// held elsewhere:
//
//   lock call error                    number
//   EACCES, EAGAIN/EWOULDBLOCK           70
//   anything else                      as above
#pragma once

#include <string_view>

namespace suite::dos {

int ErrorNumberFromErrno(int err);
int ErrorNumberFromLockErrno(int err);

// Throws suite::RuntimeError with the number for err; `what` names the
// operation and file for the error's detail text (never shown to users).
[[noreturn]] void RaiseHostError(int err, std::string_view what);
// The same for an errno a lock call reported.
[[noreturn]] void RaiseLockError(int err, std::string_view what);

}  // namespace suite::dos
