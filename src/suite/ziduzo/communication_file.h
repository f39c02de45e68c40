// The form's access to the communication archive (IVAAN + company code +
// ".DAT", 200-byte records numbered from 1), on the catalogue's file
// number, opened for each step and closed after it, so that nothing stays
// held while the user types.
//
// - CountRecords: the whole records the file holds (a partial record at its
//   end is no communication yet); a missing file is created empty, as the
//   communication program creates it.
// - ReadCommunication(rt, n): record n, 1..CountRecords; nothing when it is
//   not there or the read was given up in the error box.
// - StoreCommunication(rt, n, edited): record n, 1..CountRecords, by one
//   locked read-change-write (shared::UpdateRecord; another workstation's
//   lock is 70, which the error box retries every 3 seconds by itself):
//   the editable fields of `edited` are put over the record as it is now
//   (form_layout.h CopyEditable: the figures and the transmitted mark stay
//   what the archive holds now, so a mark the telematic program set
//   meanwhile is not undone). The record as stored, or nothing when it is
//   not there or the statement was given up: a record is never written
//   without its lock.
#pragma once

#include <cstdint>
#include <optional>

#include "ledger/communication_record.h"
#include "runtime/core/runtime.h"

namespace suite::ziduzo {

std::optional<std::int64_t> CountRecords(core::Runtime& rt);

std::optional<ledger::CommunicationRecord> ReadCommunication(core::Runtime& rt, std::int64_t rec);

std::optional<ledger::CommunicationRecord> StoreCommunication(
    core::Runtime& rt, std::int64_t rec, const ledger::CommunicationRecord& edited);

}  // namespace suite::ziduzo
