// Statuses of the index engine.
//
// Every command leaves exactly one of these in DbStatus. 0, 13 and 15 are
// the values the programs test by number; the others only need to be
// non-zero, and are kept apart so that a failing command says why.
#pragma once

#include <cstdint>

namespace suite::index {

enum class Status : int16_t {
  kDone = 0,             // the command did what it says
  kBadCommand = 1,       // unknown command letter, missing or malformed parts
  kBadHandle = 2,        // handle outside 1..99
  kNotOpen = 3,          // no index is open on the handle
  kBadKeyNumber = 4,     // key number outside 1..the index's key count
  kKeyCount = 5,         // I, D or B gave a different number of keys than the index has
  kBadLayout = 6,        // C with a key length, key count or key type we cannot build
  kBadName = 7,          // the name was refused (bad name, leaves its drive, drive not ready)
  kIndexMissing = 8,     // O on an index file that does not exist
  kNotOurs = 9,          // the file is not one of our indexes, or is damaged
  kNotFound = 10,        // S found no equal key; R or D found no such key of that record
  kEnd = 11,             // N or P stepped past the last or the first entry
  kNoPosition = 12,      // N or P on a handle not positioned in its current key
  kNoneAtOrAfter = 13,   // G found no key at or after the value; F on an empty index
  kRecordLimit = 14,     // I or B beyond the highest record number an index can hold
  kNextGreater = 15,     // G found a greater key, whose record number comes back
  kNoBuild = 16,         // B with no index created by C to add to
  kStoreFailure = 17,    // the file could not be read, written, grown or locked
  kDiskFull = 18,        // the disk has no room for what the command had to write
  kOtherFile = 19,       // O on an index made as another file's (copied over this one)
  kWriteProtected = 20,  // the drive is read-only: the index's lock file cannot be written
};

constexpr int16_t ToInt(Status s) { return static_cast<int16_t>(s); }

}  // namespace suite::index
