// The archives of the closing, opened by the opening sequence of the
// accounting archives (ledger/open_archives.h) on their usual numbers, and
// the file statements of the program, each under the error trap.
//
//   TABIVA.SYS   file and channel 2   the VAT codes and their index
//   journal      file and channel 1   for the pro-rata pass
//   VAT lines    file and channel 4   (index created when the file is empty)
//   PROGA/V/C    files 10, 11, 12     the year's totals by code
//   IMPAL        file 14              the summary record, record 1
//   POINT        file 15              the settings, record 14 ProRataSetting;
//                                     open until the program ends
//
// An archive that holds records but whose index will not open is "not
// found" (53) for the box: without its index the pass or the report would
// read nothing and say nothing.
#pragma once

#include <cstdint>

#include "ledger/archive_names.h"
#include "ledger/totals.h"
#include "runtime/core/runtime.h"
#include "shared/given_up.h"

namespace suite::closing {

int FileOf(ledger::Archive archive);

// Opens one archive under the trap; GivenUp when the user gave up.
shared::Result<> OpenClosingArchive(core::Runtime& rt, ledger::Archive archive);

// The journal, the VAT lines, the three progressive files, the summary and
// the settings, in that order; GivenUp as soon as one is given up in the
// box (the ones after it are not opened).
shared::Result<> OpenClosingArchives(core::Runtime& rt);

// Record 1 of the summary file; zeros when abandoned.
ledger::AnnexSummary ReadSummary(core::Runtime& rt);

// Record 14 of the settings file as a whole number; 0 when abandoned.
std::int16_t ReadProRataSetting(core::Runtime& rt);

// Record 14 written with `value` by one locked read-change-write
// (shared::UpdateRecord). GivenUp when the user gave up in the box; the
// record then holds what it held.
shared::Result<> WriteProRataSetting(core::Runtime& rt, std::int16_t value);

}  // namespace suite::closing
