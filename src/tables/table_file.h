// A table kept in a record file: open as file 1 from loading to the end of
// the run and locked whole while it is edited.
//
// Open: the file opened for random access, shared, as file 1 (a missing
// file is created empty, so its table starts empty), then locked whole.
// Each of the two is a statement of its own for the error trap: a lock
// held by another workstation shows "Accesso Impedito ... Attendere" and
// is tried again every 3 seconds. Esc there gives up the table: the file is
// closed and nothing is edited or saved, so nothing of either workstation
// is lost.
//
// Records: the table has the file's whole records. A file whose length is
// not a whole number of records has a partial record at its end: the user
// is told when the table opens, and the save never writes that record or
// any after it, so the file is neither cut nor overwritten there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/core/runtime.h"

namespace suite::tables {

inline constexpr int kTableFileNumber = 1;

class TableFile {
 public:
  explicit TableFile(core::Runtime& rt) : rt_(rt) {}

  // False when the user gave up in the error box; the file is closed then.
  bool Open(std::string_view dos_name, int record_length);

  const std::string& Name() const { return name_; }
  // Whole records: the file's at open, and those written since.
  std::int64_t Records() const { return records_; }
  bool HasPartialRecord() const { return partial_; }

  // Record n (1..Records()).
  std::string Get(std::int64_t record);
  // Whether record n may be written: not the partial record or beyond.
  bool Writable(std::int64_t record) const { return !partial_ || record <= records_; }
  // Writes record n inside the error trap; false when it was not written
  // (not Writable, or abandoned in the error box).
  bool Put(std::int64_t record, std::string_view bytes);

  // The lock released (the file stays open until the program ends).
  void Unlock();

 private:
  void ShowPartialRecord();

  core::Runtime& rt_;
  std::string name_;
  int record_length_ = 0;
  std::int64_t records_ = 0;
  bool partial_ = false;
  bool locked_ = false;
};

}  // namespace suite::tables
