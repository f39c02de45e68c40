// What one VAT line of a journal entry adds to the annex totals.
//
// Register types come from the first letter of RegisterCode, upper case,
// by its place in "AVCD":
//
// | letter | type        | progressive file | party looked up in       |
// |--------|-------------|------------------|--------------------------|
// | A      | purchases   | PROGA            | suppliers' annex index   |
// | V      | sales       | PROGV            | customers' annex index   |
// | C      | receipts    | PROGC            | customers' (no report)   |
// | D      | other sales | PROGV            | none                     |
// | other  | none        | -                | - (the entry is skipped) |
//
// EntryTotals of one entry, cleared for every entry:
//   T1, T2  taxable and VAT of lines of annex kind 1 and 4
//   T3      taxable of kind 2 (exempt)
//   T4      taxable of kind 3 (non-taxable)
//   T5      taxable + VAT of every line whose kind is not "0"
//   T6      1 once such a line was found, whatever its sign
// RunFigures sum the whole run: the kind-9 lines, and the sales and
// receipts to final consumers and to VAT subjects.
//
// AddLine, for a line whose VAT code was found (the amounts already carry
// the entry's sign):
//   with a party and a kind other than "0": T5, T6; for sales and receipts
//   the consumer or subject figures, by the party; then by kind: "1"/"4"
//   T1 and T2, "2" T3, "3" T4, "9" the kind-9 figures; any other kind adds
//   to T5 and T6 only.
//   without a party: receipts with a kind other than "0" add to the
//   consumer figures; nothing else is added.
// The progressive of the line's code is the caller's: it is added for
// every line with a known code, with or without a party.
#pragma once

#include <cstdint>

#include "ledger/parties.h"
#include "ledger/totals.h"
#include "runtime/basic/amount.h"

namespace suite::annex {

// The annex kind whose lines are counted apart in AnnexSummary.
inline constexpr char kAnnexKind9 = '9';

enum class RegisterType {
  kNone,        // not one of "AVCD": the entry is skipped
  kPurchases,   // A
  kSales,       // V
  kReceipts,    // C
  kOtherSales,  // D, summed as sales without a party
};

RegisterType RegisterTypeOf(char letter);

struct EntryTotals {
  basic::Amount taxable;      // T1: taxable, kinds 1 and 4
  basic::Amount vat;          // T2: VAT, kinds 1 and 4
  basic::Amount exempt;       // T3: taxable, kind 2
  basic::Amount non_taxable;  // T4: taxable, kind 3
  basic::Amount doc_total;    // T5: taxable + VAT, every kind but 0
  int doc_flag = 0;           // T6: 1 once a line of a kind but 0 was found

  bool operator==(const EntryTotals&) const = default;
};

struct RunFigures {
  std::int64_t kind9_count = 0;
  basic::Amount kind9_taxable;
  basic::Amount kind9_vat;
  basic::Amount consumer_taxable;
  basic::Amount consumer_vat;
  basic::Amount subject_taxable;
  basic::Amount subject_vat;

  bool operator==(const RunFigures&) const = default;
};

// What AddLine needs to know of the line and its entry.
struct LineFacts {
  RegisterType type = RegisterType::kNone;
  bool has_party = false;
  bool final_consumer = false;  // the party is a customer that is a final consumer
  char annex_kind = ' ';        // AnnexKind of the line's VAT code
  basic::Amount taxable;        // sign x LineTaxable
  basic::Amount vat;            // sign x LineVat
};

void AddLine(const LineFacts& line, EntryTotals& entry, RunFigures& run);

// The entry's totals into the party's group: SameYearGroup takes T1..T5
// and T6 into its count; OtherYearGroup takes T1..T4 only.
void AddToGroup(const EntryTotals& entry, bool same_year, ledger::AnnexGroup& group);

// The end of the pass: the kind-9 figures are added (their sum to
// Kind9Total), the consumer and subject figures replace the stored ones.
void AddToSummary(const RunFigures& run, ledger::AnnexSummary& summary);

}  // namespace suite::annex
