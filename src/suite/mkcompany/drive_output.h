// Writing whole files onto a DOS drive fast: data files in large sequential
// pieces through the DOS layer's binary files, indexes by the engine's bulk
// load.
//
// Contract:
// - SequentialFile replaces the file of that name (an old one is deleted
//   first, so a shorter company leaves no tail of a longer one) and gathers
//   what is appended into pieces of kPiece bytes, each written with one
//   binary Write at the end of what is already there. It opens on the
//   lowest free file number of the table and holds it until Close; a
//   failure of the DOS layer (disk full 61, locked 70, ...) is raised as it
//   comes, and the destructor closes without raising.
// - IndexLoad collects the keys of records 1, 2, 3 ... and Write sends
//   "C\" + name + "\" + key length + "\1\A\" + handle, one "B\" + key per
//   record in record order, and "W\1". The engine sorts the keys; equal
//   keys keep record-number order. Any status other than 0 raises index
//   failure (98) naming the command and its status, since a company whose
//   index does not match its data would mislead every program.
// - A key holding "\" would be split by the engine into two fields: it is
//   refused with 5 before anything is sent.
// - WriteTextFile writes a text file (output mode: created or truncated).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/dos/closing_guard.h"
#include "runtime/dos/drives.h"
#include "runtime/dos/files.h"
#include "runtime/index/engine.h"

namespace suite::company {

// The drive the company goes on, and the run time's pieces that write it.
struct DriveAccess {
  const dos::Drives& drives;
  dos::FileTable& files;
  index::Engine& index;
  char drive = 'F';

  // "F:" + name.
  std::string Name(std::string_view name) const {
    return std::string(1, drive) + ":" + std::string(name);
  }
};

class SequentialFile {
 public:
  static constexpr std::size_t kPiece = std::size_t{1} << 20;

  SequentialFile(const DriveAccess& drive, std::string dos_name);
  SequentialFile(const SequentialFile&) = delete;
  SequentialFile& operator=(const SequentialFile&) = delete;

  void Append(std::string_view bytes);
  void Close();
  // Bytes appended so far.
  std::int64_t Size() const { return written_ + static_cast<std::int64_t>(buffer_.size()); }

 private:
  void Flush();

  DriveAccess drive_;  // a copy: callers pass a temporary
  std::string name_;
  dos::ClosingGuard file_;  // number 0 once closed
  std::string buffer_;
  std::int64_t written_ = 0;
};

class IndexLoad {
 public:
  explicit IndexLoad(int key_length) : key_length_(key_length) {}

  // The key of the next record; padded with blanks or cut to the length.
  void Add(std::string_view key);
  std::int64_t Records() const { return records_; }

  // Builds the index `name` (a DOS name without extension) on `handle`.
  void Write(const DriveAccess& drive, const std::string& name, int handle) const;

 private:
  int key_length_;
  std::string keys_;
  std::int64_t records_ = 0;
};

void WriteTextFile(const DriveAccess& drive, const std::string& dos_name, std::string_view text);

// Sends one engine command; raises 98 when its status is not 0.
float SendOrRaise(const DriveAccess& drive, std::string_view command, float number = 0.0f);

}  // namespace suite::company
