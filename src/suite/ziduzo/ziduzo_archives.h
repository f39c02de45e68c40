// What the form opens: the communication archive, the telematic settings
// table and the list's scratch index. Each is opened for one step and
// closed after it, so that nothing stays held while the user types.
//
// The communication archive (IVAAN + company code + ".DAT", 200-byte
// records numbered from 1), on the catalogue's file number:
// - CountRecords: the whole records the file holds (a partial record at its
//   end is no communication yet); a missing file is created empty, as the
//   communication program creates it. Nothing when given up.
// - ReadCommunication(rt, n): record n, 1..CountRecords; nothing when it is
//   not there or the read was given up in the error box.
// - StoreCommunication(rt, n, edited): record n, 1..CountRecords, by one
//   locked read-change-write (shared::UpdateRecord; another workstation's
//   lock is 70, which the error box retries every 3 seconds by itself):
//   the editable fields of `edited` are put over the record as it is now
//   (form_values.h CopyEditable: the figures and the transmitted mark stay
//   what the archive holds now, so a mark the telematic program set
//   meanwhile is not undone). The record as stored, or nothing when it is
//   not there or the statement was given up: a record is never written
//   without its lock.
//
// The telematic settings table (the layout TEL-TAB.TRK names it):
// ReadSettingsTable counts its entries, for the check of field 27.
//
// The list's scratch index (pick_list.h): ZIDLST + the workstation number
// on the data drive, on the list's slot, one key of seven characters per
// record, 9999999 less the record number, so that key order is newest
// first. BuildListIndex rebuilds it the way the library rebuilds an index
// ("Y\0", "C", one "B" per record, "W\1", "Y\3") and leaves it on the drive
// for the next time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ledger/communication_record.h"
#include "runtime/core/runtime.h"
#include "shared/archive/archive_library.h"
#include "suite/ziduzo/checks.h"

namespace suite::ziduzo {

std::optional<std::int64_t> CountRecords(core::Runtime& rt);

std::optional<ledger::CommunicationRecord> ReadCommunication(core::Runtime& rt, std::int64_t rec);

std::optional<ledger::CommunicationRecord> StoreCommunication(
    core::Runtime& rt, std::int64_t rec, const ledger::CommunicationRecord& edited);

// How many entries the settings table has; none when its layout is not
// installed or the count was given up.
SettingsTable ReadSettingsTable(core::Runtime& rt);

inline constexpr int kListSlot = 1;
inline constexpr int kListKeyLength = 7;

// The scratch key of record `rec`: "9999998" for record 1.
std::string ListKey(std::int64_t rec);

// DataDrive + ":ZIDLST" + the workstation number without blanks.
std::string ListIndexName(const core::Runtime& rt);

// The scratch index over records 1..count on the list's slot of `library`;
// the engine's status, 0 when it is built (-1 when its name was given up).
int BuildListIndex(core::Runtime& rt, archive::ArchiveLibrary& library, std::int64_t count);

}  // namespace suite::ziduzo
