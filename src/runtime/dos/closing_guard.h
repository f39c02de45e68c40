// A file number closed when the guard goes, however the scope is left.
//
// The close in the destructor swallows its failure: it runs on the way out
// of another failure, which is the one that counts. A way out that went
// well calls Close(), which closes at once and lets a failure go on; the
// guard then has nothing left to do. A close of a number that is not open
// does nothing, so a guard may stand over a number that never got opened.
#pragma once

#include "runtime/dos/files.h"
#include "runtime/error.h"

namespace suite::dos {

class ClosingGuard {
 public:
  ClosingGuard(FileTable& files, int number) : files_(files), number_(number) {}
  ~ClosingGuard() {
    if (number_ == 0) return;
    try {
      files_.Close(number_);
    } catch (const RuntimeError&) {
      // the failure that left the scope is the one to report
    }
  }
  ClosingGuard(const ClosingGuard&) = delete;
  ClosingGuard& operator=(const ClosingGuard&) = delete;

  // Closes now; a failure goes on to the caller.
  void Close() {
    if (number_ != 0) files_.Close(Release());
  }
  // The guard lets go of the number without closing it.
  int Release() {
    const int number = number_;
    number_ = 0;
    return number;
  }
  int number() const { return number_; }

 private:
  FileTable& files_;
  int number_;
};

}  // namespace suite::dos
