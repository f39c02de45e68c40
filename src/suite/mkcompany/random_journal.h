// The demo company's journal of one period, drawn from a seed.
//
// Entries run in date order over the working days of the period (Monday to
// Saturday but the fixed national holidays), spread evenly. What they hold, roughly:
//   - sales "V" (registers 1-3) to customers, their exempt operations on
//     the pro-rata code "EP" (standard_tables.h), with credit notes (sign "-",
//     cause "NC") and, in the first half of January, deferred invoices
//     (cause "FD") for December's deliveries, dated in December;
//   - purchases "A" (registers 1-3) from suppliers, dated up to three weeks
//     before their registration, so that early January holds documents of
//     the year before;
//   - receipts "C" (registers 1-3), mostly on the cash account, which is no
//     customer, sometimes on a customer;
//   - "D" entries (registers 1-3), sales-side self-invoices to customers;
//   - cancelled entries ("****") of every kind, about one in fifty.
// Each entry has 1-4 VAT lines (codes suited to its register type) and its
// account lines: line 0 the party (or cash), one revenue or cost line per
// VAT line, one VAT account line.
//
// Entries past the last journal record a LineKey can name (99 999) are
// written without lines: the line archives cannot key them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "suite/mkcompany/company.h"
#include "suite/mkcompany/journal_writer.h"
#include "suite/mkcompany/prng.h"

namespace suite::company {

struct JournalPeriod {
  int year = 2003;
  int first_month = 1;
  int last_month = 12;  // to its last day
  std::int64_t entries = 0;
};

// The parties and codes the entries are drawn from.
struct JournalSources {
  std::vector<std::string> customer_accounts, customer_names;
  std::vector<std::string> supplier_accounts, supplier_names;
  std::vector<ledger::VatCodeRecord> vat_codes;
};
JournalSources SourcesOf(const Company& company);

// Adds the period's entries to the writer; returns how many of them were
// written without lines.
std::int64_t RandomJournal(const JournalPeriod& period, const JournalSources& sources, Prng& rng,
                           JournalWriter& out);

}  // namespace suite::company
