// The archives of the communication, opened by the opening sequence of the
// accounting archives (ledger/open_archives.h) on their usual numbers, each
// open a statement under the error trap.
//
//   TABIVA.SYS     file and channel 2   the VAT codes, open for the whole run
//   journal        file and channel 1   of one scan's year, closed before the
//   VAT lines      file and channel 4   next scan opens its own
//   IVAAN cc.DAT   file 18              the communications, opened to append
//                                       one (append.h) and closed again
//
// The first three are opened and closed by the computation's own module
// (ledger/communication_scan.h), which the reconciliation shares. The
// settings files are each opened on a free number, read and closed again
// by the reading of the settings (ledger/communication_settings.h).
#pragma once

#include "ledger/catalogue.h"
#include "runtime/core/runtime.h"
#include "shared/given_up.h"

namespace suite::communication {

// The file number of an archive (its catalogue row's).
int FileOf(ledger::Archive archive);

// The communication archive for random access (created empty when missing).
shared::Result<> OpenCommunications(core::Runtime& rt);

}  // namespace suite::communication
