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
// - ReadCommunications: every whole record, in record order; nothing when
//   a read was given up (a list must not leave a record out).
//
// The telematic settings table (the layout TEL-TAB.TRK names it):
// ReadSettingsTable counts its entries, for the check of field 27.
//
// The list's scratch index (pick_list.h): ZIDLST + the workstation number
// on the data drive, on the list's handle, one key of eleven characters
// per record: 9999 less its year (YearKey; a year that is not four digits
// counts as 0, after every year), then 9999999 less the record number, so
// that key order is the newest year first and, within a year, the newest
// record first; positioned on YearKey(y) it starts with year y or the one
// before it. BuildListIndex rebuilds it the way the library rebuilds an
// index ("Y\0", "C", one "B" per record, "W\1", "Y\3") and leaves it on the
// drive for the next time. A full disk (the engine's status 18, on "C" or
// "W\1") is error 61 in the error box, "Disco Pieno": Enter builds it
// again, Esc gives the build up.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/communication_record.h"
#include "runtime/core/runtime.h"
#include "shared/archive/archive_library.h"
#include "shared/given_up.h"
#include "suite/ziduzo/checks.h"

namespace suite::ziduzo {

std::optional<std::int64_t> CountRecords(core::Runtime& rt);

std::optional<ledger::CommunicationRecord> ReadCommunication(core::Runtime& rt, std::int64_t rec);

std::optional<ledger::CommunicationRecord> StoreCommunication(
    core::Runtime& rt, std::int64_t rec, const ledger::CommunicationRecord& edited);

// How many entries the settings table has; none when its layout is not
// installed or the count was given up.
SettingsTable ReadSettingsTable(core::Runtime& rt);

std::optional<std::vector<ledger::CommunicationRecord>> ReadCommunications(core::Runtime& rt);

inline constexpr int kListSlot = 1;
inline constexpr int kListKeyLength = 11;

// "7996" for "2003"; "9999" for a year that is not four digits.
std::string YearKey(std::string_view year);

// The scratch key of record `rec` of year `year`: "79969999998" for record
// 1 of 2003.
std::string ListKey(std::string_view year, std::int64_t rec);

// DataDrive + ":ZIDLST" + the workstation number without blanks.
std::string ListIndexName(const core::Runtime& rt);

// The scratch index over `records` (record 1 first) on the list's handle:
// the engine's status, 0 when it is built; given up when its name or a
// full disk was given up in the error box.
shared::Result<int> BuildListIndex(core::Runtime& rt, archive::ArchiveLibrary& library,
                                   const std::vector<ledger::CommunicationRecord>& records);

}  // namespace suite::ziduzo
