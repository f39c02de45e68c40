// The archives DAVUZARE works on, opened at its start.
//
// Order of the opening: journal, TABIVA.SYS, VAT lines, account lines, the
// two annex indexes (ALLC, ALLF), customers, suppliers, PROGA, PROGV,
// PROGC, PROGS and IMPAL. Each data file is opened by one statement of the
// error trap (a locked or unreachable file goes to the error box with its
// retry; Esc leaves the archive closed, and what later uses it reports 52).
//
// The annex indexes. They map a party's upper-case PartyAccount to its
// record number and are filled by the initialisation step from the master
// files, in record order. Several workstations may run the program on one
// company, and the index files are shared: emptying one at a start would
// take the keys away from a workstation in the middle of its pass, and two
// workstations adding keys at once would give them each other's record
// numbers. So the start only opens them (one that does not exist yet is
// left to the initialisation: a run left before it writes nothing), and
// the initialisation rebuilds each in one piece: "Y\0",
// "C", one "B" per record in record order, "W\1", "Y\3". Until the commit
// every other workstation reads the previous content, which was built from
// the same master file; after it, the new one.
//
// The journal and its two line archives, which the pass reads in record
// order (mostly) and never changes, are read ahead in blocks
// (dos/files.h, SetReadAhead).
//
// The progressive files and IMPAL are taken here by their file numbers of
// ledger/open_archives.h; the journal, the line archives, TABIVA.SYS and the
// party files by their channels. The pass closes the progressive files and
// IMPAL once it has written its last total; ProgramExit closes the rest.
#pragma once

#include <cstdint>
#include <string>

#include "annex/entry_totals.h"
#include "ledger/archive_names.h"
#include "runtime/core/runtime.h"
#include "shared/given_up.h"

namespace suite::annex {

// Opens every archive of the program in its order. GivenUp when one could
// not be opened (the user gave up in the error box): the program then
// leaves for the menu before it changes anything.
shared::Result<> OpenDavuzareArchives(core::Runtime& rt);

// Closes PROGA, PROGV, PROGC, PROGS and IMPAL, the files the pass wrote.
void CloseUpdatedArchives(core::Runtime& rt);

// The file number of an archive the program opened.
int FileNumberOf(ledger::Archive archive);

// The progressive file of a register type (PROGA, PROGV, PROGC; PROGV for
// the other sales); kNone has none and is a caller's fault (5).
ledger::Archive ProgressiveOf(RegisterType type);

// The annex index of ALLC or ALLF as an index name ("C:ALLC01").
std::string AnnexIndexName(core::Runtime& rt, ledger::Archive archive);

// The number of keys of an open index ("T\" + channel), 0 when it is not
// open.
std::int64_t IndexCount(core::Runtime& rt, int channel);

}  // namespace suite::annex
