// The scans of the journal that feed the communication's totals.
//
// Plan (PlanScans), from the working year Y (the last four characters of
// WorkDate, yy its last two):
//   1. RegimeCode 2 only: the journal of Y-1, kTransport, 01/10 to 31/12
//      of Y-1;
//   2. always: the journal of Y, kYear, 01/01/yy to 31/12/yy;
//   3. a deferred-invoice cause set only: the journal of Y+1, kDeferred,
//      01/01 to 15/01 of Y+1.
// The year digit and two-digit year of Y-1 and Y+1 are the last one and
// two digits of the year number. The cut-off keys, 30/09/yy and 15/01/yy,
// are those of the working year for every scan. All dates compare by their
// DateKey.
//
// One scan (RunScan):
//   1. Files 1 and 4 of an earlier scan are closed. A journal data file
//      that is not there ends the scan (nothing is created on the data
//      drive for a year that has no journal); the journal and its VAT lines
//      are then opened by the opening sequence, on file and channel 1 and 4.
//      An empty journal ends the scan.
//   2. A journal or VAT-line file with records whose index will not open
//      (missing, empty, damaged) is a failure for the error box, 53 with
//      the index named ("Indice MOV301 Non Disponibile"): reading the
//      entries without it, or through an index left open on the channel by
//      an earlier scan, would give totals that are silently wrong. Esc
//      abandons the scan, and with it the run: a communication without the
//      year's entries is never stored.
//   3. "G\1\1\" + YYMMDD of the first day; no entry at or after it ends the
//      scan. Then every entry to the end of the index ("N\1" while DbStatus
//      is 0) is read, and those the scan takes (communication_rules.h) have their
//      lines read: "S\1\4\" + LineKey for lines 0, 1, 2 ... until one is
//      not found. A line without VAT code, or whose code is not in the
//      table, is skipped; the others go through AddLine.
//   4. A journal record beyond 99 999 has no lines: no LineKey can name
//      them, so the line archive cannot hold any (the bookkeeping writes
//      such entries without lines). Its entry is read and adds nothing.
//   5. A read abandoned in the error box passes over the entry or line it
//      was for.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/communication_rules.h"
#include "ledger/open_archives.h"
#include "ledger/vat_code_cache.h"
#include "runtime/core/runtime.h"
#include "shared/given_up.h"

namespace suite::ledger {

struct ScanParameters {
  char year_digit = ' ';
  PeriodKind period = PeriodKind::kYear;
  std::string first_date;  // "DD/MM/YY"
  std::string last_date;

  bool operator==(const ScanParameters&) const = default;
};

// The working year's cut-off keys.
struct CutOffKeys {
  std::string september_30;  // DateKey of 30/09/yy
  std::string january_15;    // DateKey of 15/01/yy
};

std::vector<ScanParameters> PlanScans(std::string_view work_date, std::int16_t regime_code,
                                      bool deferred_cause_set);

CutOffKeys CutOffsFor(std::string_view work_date);

// What every scan of one run shares.
struct ScanContext {
  std::string deferred_cause;  // trailing blanks off; empty: none
  CutOffKeys cut_offs;
  VatCodeCache* codes = nullptr;
  EdgeCauses* causes = nullptr;  // given: the lines' known causes go there too
};

// How much a scan read (for the benchmark).
struct ScanCounts {
  std::int64_t entries_read = 0;
  std::int64_t lines_added = 0;
};

// What the scan read; GivenUp when a step of it was abandoned in the error
// box (the totals then lack what it would have added). The files it opened
// stay open until the next scan or CloseScanFiles.
// The files of the computation, on the opening sequence's numbers: TABIVA
// on file and channel 2, the journal on 1 and its VAT lines on 4 (one
// scan's year at a time). A table, journal or VAT-line file that holds
// records but whose index will not open is "not found" (53) for the box,
// with the index named.

// TABIVA with its index on file and channel 2; the table's count ("T\2")
// is sent once, its answer unused.
shared::Result<> OpenVatCodes(core::Runtime& rt);

// Whether the journal of the year `year_digit` is there; nothing is created
// for a year that has none.
shared::Result<bool> JournalExists(core::Runtime& rt, char year_digit);

// The journal or the VAT lines of the year `year_digit`, with their index,
// read ahead for a scan in record order.
shared::Result<OpenedArchive> OpenScanArchive(core::Runtime& rt, Archive archive, char year_digit);

// Closes the journal and VAT-line files of the last scan.
void CloseScanFiles(core::Runtime& rt);

shared::Result<ScanCounts> RunScan(core::Runtime& rt, const ScanParameters& scan,
                                   const ScanContext& context, CommunicationTotals& totals);

}  // namespace suite::ledger
