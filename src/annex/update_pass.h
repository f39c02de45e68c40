// AnnexUpdate: the pass over the journal entries of the date range.
//
//  1. The block of rows 13-17, column 6 shown with 0; the run's figures
//     cleared.
//  2. "G\1\1\" + the start key positions the journal index. Status 13 (no
//     entry on or after the start date), or any other but 0 and 15, ends
//     the pass without reading a record.
//  3. For each entry, in index order:
//     a. entries read + 1, shown; the entry read; an EntryDate after the
//        end date ends the pass.
//     b. Skipped, adding nothing: a register type outside "AVCD", a
//        CancelMark "****", another register than the one asked for, no
//        line 0 among the account lines, a blank line-0 account.
//     c. The record number and the account (upper case) shown.
//     d. The party: purchases in ALLF, sales in ALLC, both raising 99 when
//        the account is not there (Esc goes on without a party); receipts
//        in ALLC without a report; other sales (D) have none and count as
//        sales from here on.
//     e. The group: SameYearGroup when DocumentDate and EntryDate end in
//        the same two digits, else OtherYearGroup. The sign: -1 for
//        EntrySign "-".
//     f. VAT lines 0, 1, 2 ... while "S\1\4\" + LineKey finds them: a
//        blank code is passed over; the code shown and looked up
//        (vat_codes.h), raising 97 when TABIVA.SYS lacks it (Esc passes
//        over the line); sign x taxable and sign x VAT are added to what
//        the pass keeps for the code's record in the register type's
//        progressive file; then AddLine (entry_totals.h).
//     g. With a party and a document flag, the entry's totals are added to
//        what the pass keeps for the party's group.
//     h. "N\1"; any status but 0 ends the pass.
//  4. What the pass kept goes into the files, each record changed once,
//     in record order: PROGA, PROGV, PROGC, then the customers and the
//     suppliers; IMPAL record 1 gets the run's figures (AddToSummary). The
//     changes are those of the run's hold (annex_hold.h): read and written
//     as they are under an exclusive one, one locked read-change-write each
//     under a shared one. Then the hold is let go and the progressive files
//     and IMPAL are closed.
// Keeping the totals until the end costs a record change per total instead
// of one per line, and a run cut short (killed, or its machine off) leaves
// the totals as they were before it, not half of its additions.
// A statement that fails goes to the error box; where Esc abandons a read,
// what needed it is passed over (an entry, a line), never done with data
// that was not read. Lines are looked for up to number 999, and only for
// journal records up to 99 999: no LineKey names any other, so an entry of
// a later record has no line 0 on file and is skipped as such.
#pragma once

#include <cstdint>
#include <string>

#include "annex/annex_hold.h"
#include "annex/dialogue.h"
#include "annex/entry_totals.h"
#include "annex/initialisation.h"
#include "runtime/core/runtime.h"

namespace suite::annex {

struct PassResult {
  std::int64_t entries_read = 0;  // the counter of row 13
  RunFigures figures;
  std::int64_t entries_taken = 0;      // entries whose lines were added (past 3c)
  std::int64_t customers_updated = 0;  // customer records changed in step 4
  std::int64_t suppliers_updated = 0;  // supplier records changed in step 4
};

// `init`: what AnnexInitialisation gave; the pass lets its hold go.
PassResult AnnexUpdate(core::Runtime& rt, const DialogueAnswers& answers, const Initialised& init);

// What the run did, for the menu: "aggiornati 2000 movimenti, 200 clienti,
// 80 fornitori" (a count of 1 in the singular).
std::string UpdateSummary(const PassResult& result);

}  // namespace suite::annex
