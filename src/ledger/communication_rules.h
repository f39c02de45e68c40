// How one VAT line of a journal entry feeds the fourteen totals of the
// annual VAT communication, and which entries a scan takes.
//
// The journal is read in up to three scans, each with a period kind:
//   kYear      the working year, 01/01 to 31/12: every rule below;
//   kTransport the previous year's last quarter (RegimeCode 2): the
//              transport VAT (regime "T") of sales entries, which became
//              due in this year;
//   kDeferred  the next year's first fortnight (a deferred-invoice cause is
//              set): the VAT of sales invoices of this year registered late.
//
// Entries a scan takes (TakesEntry): not cancelled, dated between the
// scan's first and last day (date keys, both included), and
//   kYear      register kind A, V, C or D;
//   kTransport register kind V;
//   kDeferred  register kind V with the deferred-invoice cause.
// A cause compares without its trailing blanks on either side, so a
// one-letter cause "D" stored in the journal as "D " is the same cause.
//
// Line rules (AddLine), with base = taxable x sign and eff = the VAT x sign
// less its non-deductible percentage:
//   kYear, class "0": nothing.
//   kYear, kind A: PassiveTotal += base; then the first that applies of
//     class 3 PassiveNonTaxable, class 2 PassiveExempt, class 4 with regime
//     I PassiveIntraEu, class 5 GoldSilverTaxable and GoldSilverVat (eff),
//     class 6 ScrapTaxable and ScrapVat (eff); then, unless regime D,
//     VatDeducted and ActivityVat[activity] += eff.
//   kYear, kinds V C D: unless kind D or regime I, ActiveTotal += base and
//     class 3 ActiveNonTaxable, 2 ActiveExempt, 4 ActiveIntraEu; then
//     VatDue += eff, except for regime D, for regime T after 30 September,
//     and for an entry with the deferred-invoice cause dated up to 15
//     January (its VAT was due in the previous year).
//   kTransport: VatDue += eff for regime T.
//   kDeferred: VatDue += eff, whatever the class and regime.
//
// Adjustments: the company's flat-rate and pro-rata rules, applied to the
// VAT due and the VAT deducted once the journal has been read.
//
// R(x) is x rounded to the base currency's rounding unit (RoundAmount with
// the rounding text of the first currency group). Every product is exact in
// fixed point: a percentage kept as a single counts as the decimal it shows
// (SingleAsDecimal), the product is rounded once to the ten-thousandth.
//
// Flat rate (RegimeCode 3), with p the flat-rate percentage:
//   VatDue = R(VatDue x p / 100), VatDeducted = 0.
//
// Pro-rata, only when ProRataSetting is not 0:
//   per activity (GPRORATA "99"): VatDeducted = sum over the activities i
//     of R(ActivityVat[i] x ActivityProRata[i] / 100);
//   999 (the computed pro-rata was nothing): VatDeducted = 0;
//   positive s: VatDeducted = R(VatDeducted x s / 100);
//   negative s (the rule applies to activity 1 only): VatDeducted = the
//     sum of ActivityVat[i] for every i but 1, plus R(ActivityVat[1] x q /
//     100), where q = ActivityOneRate(s).
//
// ActivityOneRate(s): the closing program stores the pro-rata value negated
// when the rule applies to activity 1 alone, so q is the value itself, |s|.
// -999 is 999 negated, "the computed pro-rata was nothing", so q = 0.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ledger/communication_record.h"
#include "runtime/basic/amount.h"

namespace suite::ledger {

enum class PeriodKind {
  kYear,       // "" : the working year
  kTransport,  // "T": previous year's last quarter, transport VAT
  kDeferred,   // "D": next year's first fortnight, deferred invoices
};

inline constexpr int kActivities = 10;  // register digits 0..9

// The fourteen totals and the deductible VAT per activity; all zero at the
// start of a run.
struct CommunicationTotals {
  basic::Amount active_total;
  basic::Amount active_non_taxable;
  basic::Amount active_exempt;
  basic::Amount active_intra_eu;
  basic::Amount passive_total;
  basic::Amount passive_non_taxable;
  basic::Amount passive_exempt;
  basic::Amount passive_intra_eu;
  basic::Amount gold_silver_taxable;
  basic::Amount gold_silver_vat;
  basic::Amount scrap_taxable;
  basic::Amount scrap_vat;
  basic::Amount vat_due;
  basic::Amount vat_deducted;
  std::array<basic::Amount, kActivities> activity_vat{};

  bool operator==(const CommunicationTotals&) const = default;
};

// What the rules need of a journal entry.
struct EntryFacts {
  char kind = ' ';                // register kind, upper case
  int activity = 0;               // register digit, 0 for a non-digit
  bool negative = false;          // EntrySign "-"
  bool deferred_cause = false;    // CauseCode is the deferred-invoice cause
  bool after_september = false;   // dated after 30 September of the working year
  bool up_to_january_15 = false;  // dated up to 15 January of the working year
};

// What the rules need of a VAT line and its VAT code.
struct LineFacts {
  char annex_kind = '0';        // AnnexKind of the code
  char special_regime = ' ';    // SpecialRegime of the code
  basic::Amount base;           // LineTaxable x sign
  basic::Amount effective_vat;  // LineVat x sign x (1 - NonDeductiblePct / 100)
};

// What known causes make the communication's totals differ from the
// annex program's sums of the same lines (the reconciliation's rules 3 to
// 6, reconciliation.h), each as a set of totals: what the cause adds to
// communication - books, figure by figure.
struct EdgeCauses {
  CommunicationTotals register_d;     // kind D: in PROGV, not in ActiveTotal
  CommunicationTotals next_year;      // regime T after 30 September
  CommunicationTotals deferred;       // the deferred-invoice cause, both ends
  CommunicationTotals previous_year;  // last year's last-quarter transport VAT

  bool operator==(const EdgeCauses&) const = default;
};

// A cause without its trailing blanks (and the zero bytes a record read
// past the end of its file holds).
std::string TrimmedCause(std::string_view cause);

// Whether the scan takes the entry (see the top). `entry_key` and the
// bounds are DateKey texts.
bool TakesEntry(PeriodKind period, const EntryFacts& entry, bool cancelled,
                std::string_view entry_key, std::string_view first_key, std::string_view last_key);

// The effective VAT of a line: vat x sign x (1 - non_deductible / 100),
// exact in fixed point; `non_deductible` is the code's single percentage.
basic::Amount EffectiveVat(basic::Amount signed_vat, float non_deductible);

// `causes`, when given, also gets the line's part of each known cause.
void AddLine(PeriodKind period, const EntryFacts& entry, const LineFacts& line,
             CommunicationTotals& totals, EdgeCauses* causes = nullptr);

// The total that field `total` of the record holds.
basic::Amount& FigureOf(CommunicationTotals& totals, Total total);
basic::Amount FigureOf(const CommunicationTotals& totals, Total total);

inline constexpr std::int16_t kRegimeQuarterTransport = 2;  // adds last quarter's transport VAT
inline constexpr std::int16_t kRegimeFlatRate = 3;          // VAT due at a flat rate

using ActivityRates = std::array<float, kActivities>;

void ApplyFlatRate(CommunicationTotals& totals, double flat_rate, std::string_view unit);

void ApplyProRata(CommunicationTotals& totals, std::int16_t setting, bool per_activity,
                  const ActivityRates& rates, std::string_view unit);

double ActivityOneRate(std::int16_t setting);

}  // namespace suite::ledger
