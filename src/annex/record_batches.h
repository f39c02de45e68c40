// Many records of one party file at a time: the initialisation goes
// through every customer and supplier, and the pass's end changes most of
// them. One record a statement costs a host read and a host write each,
// which at ten thousand entries weigh as much as a fifth of the run.
//
// ReadRecords reads them in batches of up to kBatchBytes, a batch in one
// host read. A batch that cannot be read in one piece (a record of it
// locked by another workstation for a moment, a failure) is read one
// record a statement (ReadRecord, the error box; Esc gives that record up),
// so a record goes through exactly when it would have one by one.
//
// ChangeHeldRecords changes a list of records under the run's hold
// (annex_hold.h). Exclusive: no one else can read or write the files while
// the run holds them, so a batch read once, changed in memory and written
// back leaves the file as the records changed one by one would leave it:
// only the listed records are written, each whole, each run of neighbours
// in one host write. A batch that cannot be read goes one record a
// statement (ChangeHeldRecord); a run that cannot be written is written one
// record a statement with the bytes already made, never changed twice.
// Shared: one locked read-change-write a record, as other runs add to the
// same records.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "annex/annex_hold.h"
#include "runtime/core/runtime.h"

namespace suite::annex {

inline constexpr std::int64_t kBatchBytes = 128 * 1024;

// Records `first` to `first + count - 1` of file `number`, each given to
// `visit` once, in record order. Gives for each whether it was read (false:
// given up, not visited).
using RecordVisit = std::function<void(std::int64_t record, std::span<const char> bytes)>;
std::vector<bool> ReadRecords(core::Runtime& rt, int number, std::int64_t first, std::int64_t count,
                              const RecordVisit& visit);

// `records`, in rising order, of file `number`: `change` gets each record's
// bytes as read and changes them in place (again when its statement is
// retried from the error box). Gives for each whether it went through
// (false: given up).
using RecordChange = std::function<void(std::int64_t record, std::span<char> bytes)>;
std::vector<bool> ChangeHeldRecords(core::Runtime& rt, HoldKind kind, int number,
                                    std::span<const std::int64_t> records,
                                    const RecordChange& change);

}  // namespace suite::annex
