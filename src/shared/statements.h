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
// Two kinds of statement are here. Those that raise (Patiently,
// ReadRecord, UpdateRecord, WriteLockedRecord, RequireIndex) are the
// pieces of a statement: the caller runs them inside Attempt
// (error_trap.h), together with what it does with the bytes, so a retry
// runs all of it again. The others run under the trap themselves: a
// failure shows the error box, Enter runs the statement again (a locked
// file is retried every 3 seconds by itself), Esc abandons it, and the
// result says so.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "runtime/core/runtime.h"
#include "shared/error_trap.h"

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

// "MOV301" for "F:MOV301.DAT" or "F:MOV301": the index as the box names it.
std::string IndexShownName(std::string_view name);

// --- Statements under the trap ---

// Opens `name` for random access with `record_length` as file `number`
// (created empty when missing); false when abandoned.
bool OpenRandom(core::Runtime& rt, int number, std::string_view name, int record_length);

// Opens `name` for sequential input as file `number`; false when abandoned.
bool OpenInput(core::Runtime& rt, int number, std::string_view name);

// Opens file `number` afresh with its index: the number is closed first
// (a retry starts from a closed number), then `open` opens the file and
// its index and gives what it opened (a struct with `records` and
// `index_status`), and RequireIndex(records, index_status, name) holds.
// Nothing when abandoned; the file may then be open without its index.
template <class Open>
std::optional<std::invoke_result_t<Open&>> OpenIndexed(core::Runtime& rt, int number,
                                                       std::string_view name, Open&& open) {
  std::optional<std::invoke_result_t<Open&>> opened;
  auto statement = [&] {
    rt.files.Close(number);
    opened = open();
    RequireIndex(opened->records, opened->index_status, name);
  };
  if (!Attempt(rt, std::ref(statement))) return std::nullopt;
  return opened;
}

// The record, or nothing when abandoned.
std::optional<std::string> GetRecord(core::Runtime& rt, int number, std::int64_t record);

// The file's length in bytes; 0 when abandoned.
std::int64_t FileLength(core::Runtime& rt, int number);

void CloseFile(core::Runtime& rt, int number);

// A free file number; 0 when abandoned (too many files open).
int FreeNumber(core::Runtime& rt);

// Opens, reads one record and closes: nothing when a statement was
// abandoned.
std::optional<std::string> ReadOneRecord(core::Runtime& rt, std::string_view name,
                                         int record_length, std::int64_t record);

}  // namespace suite::shared
