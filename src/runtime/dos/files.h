// Files by number, as the BASIC run time kept them, with DOS share modes
// and record locks that hold between processes.
//
// Contract:
// - Numbers are 1..255 (52 otherwise). An operation on a number that is not
//   open is 52, in the wrong mode 54, against the access it was opened with
//   75. Close of a number that is not open does nothing, as CLOSE did.
// - At most HandleCount() files are open at once: 15 at start, as DOS gave a
//   program, and whatever SetHandleCount raises it to (the start-up raise
//   is 50). The open past the limit is 67. Opening a number that is open
//   is 55.
// - Modes:
//   random  records of the record length (1..32767, 5 otherwise) numbered
//           from 1. Get returns exactly the record length, zero bytes past
//           the end; Put writes the record, cut or padded with zero bytes to
//           the record length. A record number below 1 is 63.
//   binary  bytes at 0-based offsets: Read returns exactly `length` bytes,
//           zero bytes past the end; Write writes them at the offset.
//   input   LineInput and InputItem (text_input.h): 62 past the end.
//   output  created or truncated; Print and PrintLine (which adds CR LF).
//   append  created when missing, written at its end; a Ctrl+Z that ends
//           the file is dropped first, or readers would stop before the new
//           text.
//   Random, binary, output and append create a missing file (named in upper
//   case) unless opened for reading alone; input of a missing file is 53.
// - Eof: input, no byte left before the end (or a Ctrl+Z); random and
//   binary, the last Get or Read reached past the end; output, always.
// - Share modes and access (share.h) are checked at open against every other
//   open of the file, in this process or another: a conflict is 70. Without
//   an explicit access, random and binary open for reading and writing and
//   fall back to reading alone on a file the host will not let us write.
// - Record locks: LockRecord(n, first, last) covers records first..last of a
//   random file, bytes first..last (from 1) of a binary file, the whole file
//   for the sequential modes; LockFile covers the whole file. Another open's
//   lock makes Lock, Get, Put, Read and Write of an overlapping range 70.
//   Locking a range that overlaps one this number already holds, or
//   unlocking a range it does not hold exactly, is 5: waiting on one's own
//   lock would never end. Locks go with Close.
// - Read-ahead (SetReadAhead, off unless asked for): for a random file a
//   program reads in record order and does not change, such as a journal
//   scanned by a batch pass. A Get that follows the previous one closely
//   (at most a sixteenth of the block after its end) reads a whole block
//   from there, checked once for other opens' locks; the Gets that fall
//   inside the block are served from it without a system call. The block
//   is what the file held when it was read: a lock or a write another open
//   makes afterwards is not seen by the records served from it. A block
//   with a lock of another open in it is not kept (each Get then checks
//   its own record, as without read-ahead); a record that reaches past
//   the block's end, past the end of the file included, is read as
//   without read-ahead; Put, Write, Lock and Unlock on the number drop the
//   block, and no block is read while the number holds a lock.
// - NUL opens in any mode and holds no data. Other device names are 68.
// - Host failures map through host_error.h (ENOSPC 61, EIO 57, ...).
//
// - An output device (AttachDevice) stands behind a number in place of a
//   host file: Print and PrintLine hand it their bytes, Close closes it. A
//   device whose Close raises stays open on its number, so the statement can
//   be run again; the table's destructor drops a device without closing it.
//
// Invariants (FileTable):
// 1. files_[n] is set exactly while number n is open; open_ counts them.
// 2. Every open disk file holds the share markers of its access and share
//    mode from its open to its close; the fd is never shared with another
//    number, so its locks are its own.
// 3. locks lists exactly the ranges this number holds, none overlapping.
// 4. Output is written as it is printed: nothing waits in a buffer, so a
//    failure belongs to the statement that caused it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "runtime/dos/drives.h"
#include "runtime/dos/host_files.h"
#include "runtime/dos/share.h"

namespace suite::dos {

enum class OpenMode {
  kRandom,  // fixed-length records by number
  kBinary,  // bytes by offset
  kInput,   // sequential reading of text
  kOutput,  // sequential writing, from an empty file
  kAppend,  // sequential writing at the end
};

struct OpenOptions {
  OpenMode mode = OpenMode::kRandom;
  std::optional<Access> access;  // empty: what the mode implies
  Share share = Share::kShared;
  int record_length = 128;  // random only
};

// What stands behind an output number instead of a host file (the printer
// channel). Both calls raise RuntimeError for the error box.
class OutputDevice {
 public:
  virtual ~OutputDevice() = default;
  virtual void Write(std::string_view bytes) = 0;
  virtual void Close() = 0;
};

class FileTable {
 public:
  static constexpr int kMaxNumber = 255;
  static constexpr int kStartHandles = 15;
  static constexpr int kMaxRecordLength = 32767;

  // drives and host must outlive the table.
  explicit FileTable(const Drives& drives, HostFiles& host = RealHostFiles());
  ~FileTable();  // closes what is open; errors are dropped
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;

  // The host calls the table makes (for a caller's own, such as a Stat).
  HostFiles& Host() const { return *host_; }

  // DOS function 67h: how many files may be open at once (1..255, 5 else).
  void SetHandleCount(int count);
  int HandleCount() const { return handle_limit_; }
  // Raises the host's soft limit on open descriptors to `needed`, or to the
  // hard limit when that is lower. A refusal leaves it as it was: the opens
  // past the host's limit then fail as "too many files" (67), which the
  // error box reports.
  void RaiseDescriptorLimit(rlim_t needed);

  void Open(int number, std::string_view dos_name, const OpenOptions& options);
  // Takes over a host descriptor opened by the caller (the printer channel:
  // a host file or a pipe) as an output file, written at the descriptor's
  // own position. No share modes, no locks. When it raises (number in use,
  // handle count reached) the caller still owns the descriptor.
  void AttachOutput(int number, int fd);
  // Puts a device behind an output number (see the contract). 55 when the
  // number is open, 67 at the handle count; the device is dropped then.
  void AttachDevice(int number, std::unique_ptr<OutputDevice> device);
  void Close(int number);
  void CloseAll();  // closes all; the first failure is raised at the end
  bool IsOpen(int number) const;
  // Whether the host file that number `number` holds open is no longer the
  // one its name names (the file removed, or another moved over it since
  // the open): a new open of the name would find other data. False for a
  // device. 52 when the number is not open.
  bool Replaced(int number) const;
  int FreeFile() const;  // lowest number not open; 67 when none is left

  // Blocks of `bytes` (0 turns read-ahead off); random files only (54).
  void SetReadAhead(int number, int64_t bytes);

  std::string Get(int number, int64_t record);
  // The record as Get gives it, without a string of its own: a view of the
  // read-ahead block or of the number's record buffer, valid until the next
  // call on the number.
  std::string_view View(int number, int64_t record);
  void Put(int number, int64_t record, std::string_view bytes);
  int RecordLength(int number) const;

  std::string Read(int number, int64_t offset, int64_t length);
  void Write(int number, int64_t offset, std::string_view bytes);

  std::string LineInput(int number);
  std::string InputItem(int number);

  void Print(int number, std::string_view text);
  void PrintLine(int number, std::string_view text);
  // Output and append: the column (from 1) the next printed byte goes to.
  // 1 at open and after a CR or LF; every byte from 32 up moves it on by
  // one, control bytes (a printer's control texts) take no room.
  int64_t Column(int number) const;

  int64_t Length(int number) const;
  bool Eof(int number);

  void LockRecord(int number, int64_t first, int64_t last);
  void UnlockRecord(int number, int64_t first, int64_t last);
  void LockFile(int number);
  void UnlockFile(int number);

 private:
  struct OpenFile;
  struct Range {
    int64_t start = 0;
    int64_t length = 0;
  };

  static void CheckNumber(int number);
  OpenFile& Need(int number) const;
  OpenFile& NeedMode(int number, OpenMode mode) const;
  Range LockRangeOf(const OpenFile& file, int64_t first, int64_t last) const;
  void CheckNotLockedElsewhere(OpenFile& file, int64_t start, int64_t length);
  // The record's bytes in the read-ahead block (read when the record
  // follows the last Get closely); null when they are not served from it.
  const char* ReadFromBlock(OpenFile& file, int64_t offset, int64_t length);
  size_t ReadAt(OpenFile& file, int64_t offset, std::span<char> into);  // bytes read
  void WriteAt(OpenFile& file, int64_t offset, std::string_view bytes);
  void WriteAll(OpenFile& file, std::string_view bytes);
  void Lock(int number, Range range);
  void Unlock(int number, Range range);

  const Drives* drives_;
  HostFiles* host_;
  int handle_limit_ = kStartHandles;
  int open_ = 0;
  std::array<std::unique_ptr<OpenFile>, kMaxNumber + 1>
      files_;  // empty pointers; no "{}": clang would need OpenFile complete here
};

// Deletes a file; 53 when it is missing, 75 for a directory, 70 while any
// open (in this process too) holds it.
void Kill(const Drives& drives, std::string_view dos_name, HostFiles& host = RealHostFiles());

// Copies a file byte for byte, from the start of the destination, in pieces
// of 16384 bytes; the source is held against writers meanwhile. A copy onto
// itself is 75; a copy that fails after the destination was truncated
// removes the destination rather than leave half a file.
void Copy(const Drives& drives, std::string_view from, std::string_view to,
          HostFiles& host = RealHostFiles());

// Whether a file (not a directory) of that name exists. A missing
// directory on the way is false; an unmapped drive or a bad name raises.
bool Exists(const Drives& drives, std::string_view dos_name, HostFiles& host = RealHostFiles());

// When a file was last changed, in nanoseconds since the host's epoch;
// nothing when it is missing (or a directory on the way is). An unmapped
// drive or a bad name raises, as for Exists.
std::optional<std::int64_t> ModifiedTime(const Drives& drives, std::string_view dos_name,
                                         HostFiles& host = RealHostFiles());

// MKDIR: 75 when the name exists, 76 when its parent does not.
void MakeDir(const Drives& drives, std::string_view dos_name, HostFiles& host = RealHostFiles());

}  // namespace suite::dos
