// Reading and changing records of the annex archives between workstations.
//
// Locking scheme (several workstations may run the pass on one company):
//  1. A record that is changed (a progressive, a party's annex totals, the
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
// These are statements for Attempt (shared/error_trap.h): they raise.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "runtime/core/runtime.h"

namespace suite::annex {

inline constexpr std::chrono::milliseconds kLockPatience{50};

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

}  // namespace suite::annex
