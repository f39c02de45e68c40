// The opening sequence of the accounting archives, the same in every VAT
// program. What each archive is opened with (record length, file number,
// channel, key length, index use) is its row of the catalogue
// (catalogue.h).
//
// OpenArchive(rt, archive, in) does, for one archive:
//  0. finishes a save of the file that another run left half done
//     (FinishSave of shared/table_save.h: 70 while the saving run is still
//     at it, so the statement waits in the error box, never reading a table
//     that is being written);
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
// Failures. Steps 0 and 1 raise RuntimeError (70 locked by another workstation,
// 71 disk not ready, 55 number already open, ...): the caller runs the
// statement inside Attempt, so the error box offers to retry it. Nothing is
// left half done by a raise, since steps 0 and 1 are the only ones that raise: a
// retry starts from a closed file number. The index commands never raise;
// their status is DbStatus (rt.db_status) and comes back in the result, and
// the caller decides what a missing index means (an empty journal of
// another year simply has none, and its scan ends at once). The one
// exceptions, each raised with the data file closed again first: a full
// disk met by an index command raises 61, as any other write that finds no
// room does; an index that is not this archive's (made as another file's
// and copied over it, or of another key length than the catalogue's)
// raises 63 with the index's name (without its drive) as the index text,
// and `arcfix rebuild` makes it right; a data file whose length is not a
// whole number of records, or that holds fewer records than its index has
// keyed ("T\" + channel after the open: each index of the catalogue keys a
// record once, and a record cleared by the archive utility has no key, so
// fewer keys than records is no fault), raises 96 with the data file's
// name (without its drive) as the index text. So no program reads a record
// that is not there as zero bytes, nor writes over or past a record cut
// short: it is refused before anything is computed.
#pragma once

#include <cstdint>
#include <string>

#include "ledger/archive_names.h"
#include "runtime/core/runtime.h"

namespace suite::ledger {

// The read-ahead block of the batch passes that read the journal and its
// line files in record order and never change them (dos/files.h).
inline constexpr std::int64_t kScanReadAheadBytes = 64 * 1024;

// How one opening departs from the catalogue.
struct OpenChoice {
  char year_digit = 0;  // 0: the work date's (yearly archives only)
  int file_number = 0;  // 0: the catalogue's
  // A reader that never writes the file and takes only its whole records
  // (the form program's list of communications) may open it cut inside its
  // last record; the programs that compute from an archive or write it may
  // not.
  bool partial_last_record_read_past = false;
};

struct OpenedArchive {
  std::int64_t records = 0;       // data file length / record length
  std::int16_t index_status = 0;  // status of the last index command; 0 without one
};

OpenedArchive OpenArchive(core::Runtime& rt, Archive archive, const ArchiveInputs& in,
                          OpenChoice choice = {});

// Raises Disk full (61) when an index command's status says the disk had
// no room for it: a full disk is the error box's "Disco Pieno" at the step
// that met it, never an index that quietly stays empty.
void RaiseWhenDiskFull(std::int16_t status, const std::string& index_name);

}  // namespace suite::ledger
