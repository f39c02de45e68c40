// The opening sequence of the accounting archives, the same in every VAT
// program, and the table of what each archive is opened with.
//
// OpenArchive(rt, archive, in) does, for one archive:
//  1. opens the data file for random access with the archive's record
//     length, shared, on its file number (the channel unless the caller
//     names another); a missing file is created empty;
//  2. for the archives whose index is made when the data is empty (the two
//     line archives, customers, suppliers) and a data file of length 0:
//     "C\" + index name + "\" + key length + "\1\A\" + channel;
//  3. for every archive with an index: "O\" + index name + "\" + channel,
//     the index name being DataDrive + ":" + the file name without
//     extension (archive_names.h).
//  An index-only archive (ALLC, ALLF) has no data file: it is created empty
//  on its channel at every opening, as the annex program wants it.
//
// Failures. Step 1 raises RuntimeError (70 locked by another workstation,
// 71 disk not ready, 55 number already open, ...): the caller runs the
// statement inside Attempt, so the error box offers to retry it. Nothing is
// left half done by a raise, since step 1 is the only step that raises: a
// retry starts from a closed file number. The index commands never raise;
// their status is DbStatus (rt.db_status) and comes back in the result, and
// the caller decides what a missing index means (an empty journal of
// another year simply has none, and its scan ends at once).
//
// Channels and key lengths:
//
// | archive          | file               | rec | ch | key | index               |
// |------------------|--------------------|-----|----|-----|---------------------|
// | journal          | MOV y cc .DAT      | 70  | 1  | 6   | opened              |
// | VAT codes        | TABIVA.SYS         | 40  | 2  | 2   | opened              |
// | chart            | PDC cc .DAT        | 73  | 3  | 10  | opened              |
// | VAT lines        | MVI y cc .DAT      | 22  | 4  | 8   | created when empty  |
// | customers        | CLI cc .DAT        | 341 | 5  | 30  | created when empty  |
// | account lines    | MVC y cc .DAT      | 60  | 6  | 8   | created when empty  |
// | suppliers        | FOR cc .DAT        | 321 | 7  | 30  | created when empty  |
// | customer annex   | ALLC cc (index)    | -   | 8  | 10  | created every time  |
// | supplier annex   | ALLF cc (index)    | -   | 9  | 10  | created every time  |
// | progressives     | PROGA/V/C/S cc .SYS| 16  | 10-13 | - | none                |
// | summary          | IMPAL cc .SYS      | 60  | 14 | -   | none                |
// | settings         | POINT cc .SYS      | 2   | 15 | -   | none                |
// | base accounts    | TCONTIcc .SYS      | 10  | 16 | -   | none                |
// | counter entries  | TCPAR cc .SYS      | 12  | 17 | 2   | opened              |
// | communication    | IVAAN cc .DAT      | 200 | 18 | -   | none                |
//
// Channels 1-9 are the suite's own and the same in every program. The
// archives below them have none fixed; the numbers 10-18 given here keep
// them apart from the channels so that a program opens them in one line,
// and a program that has its own choice passes it in OpenChoice.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "ledger/archive_names.h"
#include "runtime/core/runtime.h"

namespace suite::ledger {

// What the opening sequence does with an archive's index.
enum class IndexUse {
  kNone,             // a record file only
  kOpen,             // "O" on the channel
  kCreateWhenEmpty,  // "C" while the data file is empty, then "O"
  kCreateAlways,     // index only: "C" at every opening
};

struct ArchiveOpening {
  Archive archive;
  std::string_view stem;       // "MOV"; the base-account file's prefix "TCONTI"
  bool yearly;                 // the year digit follows the stem
  std::string_view extension;  // ".DAT", ".SYS"; empty for an index only
  int record_length;           // 0 for an index only
  int file_number;             // the channel, or the number given above
  int channel;                 // index handle; 0 without index
  int key_length;              // 0 without index
  IndexUse index;
};

// Every archive of archive_names.h, in the order of its enum.
std::span<const ArchiveOpening> AllArchives();
const ArchiveOpening& OpeningOf(Archive archive);

// How one opening departs from the table.
// The read-ahead block of the batch passes that read the journal and its
// line files in record order and never change them (dos/files.h).
inline constexpr std::int64_t kScanReadAheadBytes = 64 * 1024;

struct OpenChoice {
  char year_digit = 0;  // 0: the work date's (yearly archives only)
  int file_number = 0;  // 0: the table's
};

struct OpenedArchive {
  std::int64_t records = 0;       // data file length / record length
  std::int16_t index_status = 0;  // status of the last index command; 0 without one
};

OpenedArchive OpenArchive(core::Runtime& rt, Archive archive, const ArchiveInputs& in,
                          OpenChoice choice = {});

}  // namespace suite::ledger
