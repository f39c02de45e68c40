// AnnexInitialisation: the counters, the initialisation question, the
// clearing of the year's totals and the filling of the annex indexes.
//
//  1. The number of VAT codes ("T\2"), customers ("T\5") and suppliers
//     ("T\7") shown in the block of rows 11-21, column 48 (the VAT codes
//     four times, one per progressive file).
//  2. "Eseguo Inizializzazione  ?" (HelpStep 5), default "S", in upper
//     case: anything but "S" or "N" beeps and is asked again; Esc gives
//     the run up before anything is written.
//  3. The hold on the annex data (annex_hold.h): exclusive with "S",
//     shared with "N". Given up with Esc, nothing is done and the run goes
//     back to the menu.
//  4. Customers 1 to their number, each by itself: with "S" its
//     SameYearGroup (five amounts and count) and the first four amounts of
//     OtherYearGroup set to 0 in one change of the record; whatever
//     the answer, its upper-case PartyAccount added to ALLC with record
//     number i; i shown at row 13, column 74.
//  5. The same for the suppliers, ALLF, row 17.
//  6. With "S": records 1 to the number of VAT codes of PROGA, PROGV, PROGC
//     and PROGS, in this order, written with both amounts 0, the running
//     count shown at row 21, column 74; then Kind9Count, Kind9Taxable,
//     Kind9Vat and Kind9Total of IMPAL record 1 set to 0 in one change
//     (its other four fields stay).
// The indexes are rebuilt in one piece (davuzare_archives.h): a record that
// could not be read (Esc in the error box), or whose account the engine
// refuses as a key, still takes its number, under a blank key, so that
// every later record keeps its own.
#pragma once

#include <vector>

#include "annex/annex_hold.h"
#include "runtime/core/runtime.h"
#include "shared/given_up.h"

namespace suite::annex {

struct Initialised {
  // The hold the run took: exclusive when the totals were cleared ("S").
  AnnexHold hold;
  // Under the exclusive hold, by customer record (index 0 unused): 1 for a
  // final consumer, 0 for a VAT subject, -1 for a record not read. No one
  // can change a customer from the initialisation's read to the pass's end
  // then, so the pass need not read the record again to tell. Empty under
  // a shared hold.
  std::vector<signed char> consumers;
};

// GivenUp when the user left the question or gave the hold up.
shared::Result<Initialised> AnnexInitialisation(core::Runtime& rt);

}  // namespace suite::annex
