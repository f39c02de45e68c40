// The file statements every program runs under its error trap.
//
// Locking scheme (several workstations may run a program on one company):
//  1. A record that is changed (a progressive, a party's totals, a
//     summary) is changed by one statement: lock the record, read it as it
//     is now, change it, write it, unlock it. No workstation ever writes a
//     record it read before locking it, so no update of another is lost.
//  2. A lock is held for that statement only, never while the program
//     waits for the user.
//  3. A lock held by another workstation is normally held for microseconds.
//     So before a conflict (70) goes to the error box, the statement is
//     tried again for up to kLockPatience; the box, with its retry every
//     3 seconds, is for locks held longer (a table being edited).
//  4. Any failure between the lock and the unlock unlocks the record before
//     it goes on to the error box; a retry starts from scratch.
//
// Three kinds of statement are here.
//  - Those that raise (Patiently, ReadRecord, UpdateRecord,
//    WriteLockedRecord, RequireIndex) are the pieces of a statement: the
//    caller runs them inside RunStatement (or Attempt, error_trap.h),
//    together with what it does with the bytes, so a retry runs all of it
//    again.
//  - The others run under the trap themselves: a failure shows the error
//    box, Enter runs the statement again (a locked file is retried every
//    3 seconds by itself), Esc gives it up. Each gives a Result
//    (given_up.h): its value, or GivenUp. This is the one way to run a
//    statement: RunStatement for one of the caller's own; OpenFile,
//    OpenLocked, OpenWithIndex, ReadBytes, ViewBytes, ReadAs, ReadOne,
//    ReadOneAs, LengthOf, FreeFileNumber and CloseFile for the common ones.
//    The older forms at the end (false, nothing or 0 for given up) are thin
//    wrappers over these, kept until every program has moved.
//  - The index scans (ScanIndex, FindRecord, RecordSearch) send DbCommand,
//    which never raises: an index that cannot be read is a status, not a
//    box.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "runtime/core/runtime.h"
#include "runtime/dos/files.h"
#include "runtime/index/command_text.h"
#include "runtime/index/status.h"
#include "shared/error_trap.h"
#include "shared/given_up.h"

namespace suite::shared {

inline constexpr std::chrono::milliseconds kLockPatience{50};

// --- Pieces of a statement (they raise) ---

// Runs `statement`, again while it fails with 70 and kLockPatience has not
// passed; then lets the failure go on.
void Patiently(const std::function<void()>& statement);

// Record `record` of file `number` as it is now (rule 3 for a locked one).
std::string ReadRecord(core::Runtime& rt, int number, std::int64_t record);

// Rules 1, 3 and 4: `change` gets the record's bytes and changes them in
// place.
void UpdateRecord(core::Runtime& rt, int number, std::int64_t record,
                  const std::function<void(std::string&)>& change);

// Writes a record under its lock, its old content unread.
void WriteLockedRecord(core::Runtime& rt, int number, std::int64_t record,
                       const std::string& bytes);

// A file that holds records but whose index will not open (status not 0)
// is "not found" (53) for `name`, carrying the index's name for the box
// ("Indice MOV301 Non Disponibile"): read without its index it would give
// nothing, or the entries of an index left open on the channel before. An
// index on a write-protected drive is 77. `name` is the data file or the
// index ("F:MOV301.DAT", "F:MOV301").
void RequireIndex(std::int64_t records, std::int16_t index_status, std::string_view name);

// "MOV301" for "F:MOV301.DAT" or "F:MOV301": the index as the box names it
// (the name without drive and extension, runtime/dos/dos_name.h).
std::string IndexShownName(std::string_view name);

// --- Statements under the trap: the one way ---

// Runs `statement` under the trap and gives what it returns (Result<> for
// a statement without a value). A retry runs it again from its start, so
// it must not keep anything of a failed run.
template <class Statement>
auto RunStatement(core::Runtime& rt, Statement&& statement)
    -> Result<std::remove_cvref_t<std::invoke_result_t<Statement&>>> {
  using Value = std::remove_cvref_t<std::invoke_result_t<Statement&>>;
  // One return, so that the value is made where the caller keeps it, with
  // no move on its way out (a record of a scan, every record). Given up,
  // nothing was made: the statement fails before its value.
  Result<Value> result = kGivenUp;
  // The bodies are held by reference: a statement run for every record of
  // a scan must not cost an allocation of its own.
  if constexpr (std::is_void_v<Value>) {
    auto body = [&] { statement(); };
    if (Attempt(rt, std::ref(body))) result = Result<Value>();
  } else {
    auto body = [&] { result.emplace(statement()); };
    Attempt(rt, std::ref(body));
  }
  return result;
}

// Opens `name` as file `number` (random, binary and the writing modes
// create a missing file, see dos/files.h).
Result<> OpenFile(core::Runtime& rt, int number, std::string_view name,
                  const dos::OpenOptions& options);

// Opens `name` as OpenFile does and locks it whole, each a statement of its
// own: a lock held by another workstation shows "Accesso Impedito ...
// Attendere" and is tried again every 3 seconds. Given up at the lock, the
// file is closed again, so nothing is left open that was not locked. The
// lock goes with UnlockFile or the close.
Result<> OpenLocked(core::Runtime& rt, int number, std::string_view name,
                    const dos::OpenOptions& options);

// Opens file `number` afresh with its index: the number is closed first
// (a retry starts from a closed number), then `open` opens the file and
// its index and gives what it opened (a struct with `records` and
// `index_status`), and RequireIndex(records, index_status, name) holds.
// Given up, the file may be open without its index.
template <class Open>
auto OpenWithIndex(core::Runtime& rt, int number, std::string_view name, Open&& open)
    -> Result<std::remove_cvref_t<std::invoke_result_t<Open&>>> {
  return RunStatement(rt, [&] {
    rt.files.Close(number);
    auto opened = open();
    RequireIndex(opened.records, opened.index_status, name);
    return opened;
  });
}

// Record `record` of file `number`, its bytes.
Result<std::string> ReadBytes(core::Runtime& rt, int number, std::int64_t record);

// The same without a copy (FileTable::View): the bytes stay valid until the
// next statement on file `number`. For a scan that reads a record for
// every entry or line it visits.
Result<std::string_view> ViewBytes(core::Runtime& rt, int number, std::int64_t record);

// Record `record` of file `number` as a record of the ledger: any type with
// `static Record Decode(std::span<const char>)`. Reading and decoding are
// one statement, so a record that will not decode (a damaged amount, 6)
// shows the box as well, and a retry reads it again.
template <class Record>
Result<Record> ReadAs(core::Runtime& rt, int number, std::int64_t record) {
  return RunStatement(rt, [&] { return Record::Decode(rt.files.View(number, record)); });
}

// The file's length in bytes: 0 for an empty file, GivenUp when it could
// not be had.
Result<std::int64_t> LengthOf(core::Runtime& rt, int number);

// A free file number (GivenUp: too many files open, and the user gave up).
Result<int> FreeFileNumber(core::Runtime& rt);

// Closes file `number` (nothing when it is not open). Given up, the number
// stays as it was; there is nothing for the caller to do about it.
void CloseFile(core::Runtime& rt, int number);

// Opens `name` for random access with `record_length` on a free number,
// reads one record and closes it; GivenUp when any of its statements was.
Result<std::string> ReadOne(core::Runtime& rt, std::string_view name, int record_length,
                            std::int64_t record);

// The same as a record of the ledger, of its own length (Record::kLength).
template <class Record>
Result<Record> ReadOneAs(core::Runtime& rt, std::string_view name, std::int64_t record) {
  Result<std::string> bytes = ReadOne(rt, name, Record::kLength, record);
  if (!bytes) return kGivenUp;
  return RunStatement(rt, [&] { return Record::Decode(*bytes); });
}

// --- Index scans ---

// The record number DbCommand gives, as an integer (record numbers are
// whole and below 2^24, so a single holds them exactly).
std::int64_t RecordOf(float number);

// "S": the record of the first entry of key number `key` equal to
// `key_text`; nothing when there is none or the index cannot be read
// (DbStatus says which).
std::optional<std::int64_t> FindRecord(core::Runtime& rt, int channel, std::string_view key_text,
                                       int key = 1);

// FindRecord for many keys of one channel and key number: the command text
// is built once, and each search writes only its key into it (a scan that
// sends one search per line it reads would spend as much on building the
// text as on the search).
class RecordSearch {
 public:
  explicit RecordSearch(int channel, int key = 1);

  std::optional<std::int64_t> Find(core::Runtime& rt, std::string_view key_text);

 private:
  std::string text_;  // "S\k\h\" and the last key
  std::size_t key_at_ = 0;
};

// Where a scan starts: on `channel`, in key number `key`, at its first
// entry ("F"), or at the first entry at or after `from` ("G", which also
// takes a greater key: status 15).
struct IndexScan {
  int channel = 0;
  int key = 1;
  std::optional<std::string> from;
};

// How a scan ended.
struct ScanEnd {
  // 11: past the last entry; 13: nothing to scan (an empty index, or no
  // entry at or after `from`); 0: the visit stopped it; any other: the
  // index could not be read (3 not open, ...), the records visited before
  // are all there is.
  std::int16_t status = 0;
  std::int64_t visited = 0;  // records handed to the visit

  bool stopped() const { return status == index::ToInt(index::Status::kDone); }
  // Every entry from the start on was visited (or there was none).
  bool complete() const {
    return status == index::ToInt(index::Status::kEnd) ||
           status == index::ToInt(index::Status::kNoneAtOrAfter);
  }
};

// Visits the records of the index in key order from the scan's start: "F"
// or "G", then "N" while it finds an entry. `visit(record)` gets each
// record number; one that returns bool stops the scan by returning false
// (the key has left the range the caller wants: the engine gives record
// numbers, not keys, so the record tells). DbStatus is left as the last
// command set it.
template <class Visit>
ScanEnd ScanIndex(core::Runtime& rt, const IndexScan& scan, Visit&& visit) {
  constexpr auto kDone = index::ToInt(index::Status::kDone);
  constexpr auto kNextGreater = index::ToInt(index::Status::kNextGreater);
  float number = 0.0f;
  ScanEnd end;
  end.status = core::DbCommand(rt,
                               scan.from ? index::Get(scan.key, scan.channel, *scan.from)
                                         : index::First(scan.key, scan.channel),
                               number);
  if (end.status != kDone && end.status != kNextGreater) return end;
  const std::string next = index::Next(scan.channel);
  do {
    ++end.visited;
    if constexpr (std::is_same_v<std::invoke_result_t<Visit&, std::int64_t>, bool>) {
      if (!visit(RecordOf(number))) {
        end.status = kDone;
        return end;
      }
    } else {
      visit(RecordOf(number));
    }
    end.status = core::DbCommand(rt, next, number);
  } while (end.status == kDone);
  return end;
}

// --- Older forms: thin wrappers over the ones above, for the programs
// not yet moved; new code uses those ---

// OpenFile for random access with `record_length`; false when given up.
bool OpenRandom(core::Runtime& rt, int number, std::string_view name, int record_length);

// OpenFile for sequential input; false when given up.
bool OpenInput(core::Runtime& rt, int number, std::string_view name);

// OpenWithIndex; nothing when given up.
template <class Open>
std::optional<std::invoke_result_t<Open&>> OpenIndexed(core::Runtime& rt, int number,
                                                       std::string_view name, Open&& open) {
  return OpenWithIndex(rt, number, name, std::forward<Open>(open)).optional();
}

// ReadBytes; nothing when given up.
std::optional<std::string> GetRecord(core::Runtime& rt, int number, std::int64_t record);

// LengthOf; 0 when given up, which cannot be told from an empty file.
std::int64_t FileLength(core::Runtime& rt, int number);

// FreeFileNumber; 0 when given up.
int FreeNumber(core::Runtime& rt);

// ReadOne; nothing when given up.
std::optional<std::string> ReadOneRecord(core::Runtime& rt, std::string_view name,
                                         int record_length, std::int64_t record);

}  // namespace suite::shared
