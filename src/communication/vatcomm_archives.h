// The archives of the communication, opened by the opening sequence of the
// accounting archives (ledger/open_archives.h) on their usual numbers, each
// open a statement under the error trap.
//
//   TABIVA.SYS     file and channel 2   the VAT codes, open for the whole run
//   journal        file and channel 1   of one scan's year (journal_scan.h),
//   VAT lines      file and channel 4   closed before the next scan opens its own
//   IVAAN cc.DAT   file 18              the communications, opened to append
//                                       one (append.h) and closed again
//
// The settings files are each opened on a free number, read and closed
// again by the reading of the settings (settings.h).
//
// A table, journal or VAT-line file that holds records but whose index will
// not open is "not found" (53) for the box, with the index named: without
// its index the scan would leave out what it leads to.
#pragma once

#include "ledger/catalogue.h"
#include "ledger/open_archives.h"
#include "runtime/core/runtime.h"
#include "shared/given_up.h"

namespace suite::communication {

// The file number of an archive (its catalogue row's).
int FileOf(ledger::Archive archive);

// TABIVA with its index on file and channel 2; the table's count ("T\2")
// is sent once, its answer unused.
shared::Result<> OpenVatCodes(core::Runtime& rt);

// Whether the journal of the year `year_digit` is there; nothing is created
// for a year that has none.
shared::Result<bool> JournalExists(core::Runtime& rt, char year_digit);

// The journal or the VAT lines of the year `year_digit`, with their index,
// read ahead for a scan in record order.
shared::Result<ledger::OpenedArchive> OpenScanArchive(core::Runtime& rt, ledger::Archive archive,
                                                      char year_digit);

// Closes the journal and VAT-line files of the last scan.
void CloseScanFiles(core::Runtime& rt);

// The communication archive for random access (created empty when missing).
shared::Result<> OpenCommunications(core::Runtime& rt);

}  // namespace suite::communication
