// Appending the computed communication to IVAAN + company code + ".DAT".
//
// The archive is a plain file of 200-byte records numbered from 1, that
// only ever grows by whole records:
//  1. It is opened for random access (created empty when missing) and
//     locked whole while the new record's number is taken and the record
//     written, so that two workstations appending at once cannot both take
//     the same number; the lock is released before the file is closed.
//     Another workstation's lock is 70 for the box, which retries it every
//     3 seconds; giving up on the lock (Esc) appends without it, as the DOS
//     programs always did.
//  2. The record number is one more than the records the file holds, a
//     partial record at the end counted as a whole one: 400 bytes give
//     record 3, 450 bytes record 4. The partial bytes are never written
//     over; the gap up to the new record reads as zero bytes.
//  3. The record is CommunicationRecord::NewForYear with the fourteen
//     totals, each rounded to the unit "1".
// A write abandoned in the error box appends nothing, and the result says
// so: no record number is handed on for a record that is not there.
#pragma once

#include <cstdint>
#include <string_view>

#include "ledger/communication_record.h"
#include "ledger/communication_rules.h"
#include "runtime/core/runtime.h"
#include "shared/given_up.h"

namespace suite::communication {

using ledger::CommunicationTotals;

// The number the next record gets in a file of `length` bytes (rule 2).
std::int64_t NextRecordNumber(std::int64_t length);

// The record the totals are stored as (rule 3).
ledger::CommunicationRecord RecordOf(const CommunicationTotals& totals, std::string_view work_date);

// Appends the record; its number, or GivenUp when it was not written.
shared::Result<std::int64_t> AppendCommunication(core::Runtime& rt,
                                                 const CommunicationTotals& totals);

}  // namespace suite::communication
