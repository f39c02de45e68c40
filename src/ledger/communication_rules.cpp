/*
 * Sorts signed line amounts into running totals and then adjusts the VAT figures. TakesEntry
 * filters the entries, EffectiveVat prepares a line's VAT, and AddLine picks the totals by period
 * and, for the year, by register kind. The functions keep no state of their own: the caller owns
 * the totals, so several scans can add to one set. ApplyFlatRate and ApplyProRata overwrite
 * accumulated VAT, so they belong after the last AddLine, and once only, or a percentage would be
 * taken twice.
 */
#include "ledger/communication_rules.h"

#include <string>

#include "ledger/pointer_file.h"
#include "ledger/vat_code.h"
#include "runtime/basic/amount_text.h"
#include "runtime/basic/numbers.h"
#include "runtime/error.h"

namespace suite::ledger {
namespace {

bool IsSalesSide(char kind) { return kind == 'V' || kind == 'C' || kind == 'D'; }

// The totals of one side by the class of a line's code.
struct SideTotals {
  // References into the caller's totals, so a pointer from ClassTotal stays valid after the
  // temporary SideTotals that carried them is gone.
  basic::Amount& non_taxable;
  basic::Amount& exempt;
  basic::Amount& intra_eu;
};

// The side's total of class 3, 2 or 4; nullptr for another class.
basic::Amount* ClassTotal(char annex_kind, const SideTotals& side) {
  switch (annex_kind) {
    case kAnnexNonTaxable:
      return &side.non_taxable;
    case kAnnexExempt:
      return &side.exempt;
    case kAnnexIntraEuGoods:
      return &side.intra_eu;
    default:
      return nullptr;
  }
}

void AddPurchase(const EntryFacts& entry, const LineFacts& line, CommunicationTotals& t) {
  t.passive_total += line.base;
  if (basic::Amount* total = ClassTotal(
          line.annex_kind, {t.passive_non_taxable, t.passive_exempt, t.passive_intra_eu})) {
    // Goods bought in the EU count as such only under the intra-EU regime.
    if (line.annex_kind != kAnnexIntraEuGoods || line.special_regime == kRegimeIntraEu)
      *total += line.base;
  } else if (line.annex_kind == kAnnexGoldSilver) {
    // Reached only when ClassTotal gave nullptr, so a line feeds at most one class, though its
    // base is already in passive_total.
    t.gold_silver_taxable += line.base;
    t.gold_silver_vat += line.effective_vat;
  } else if (line.annex_kind == kAnnexScrap) {
    t.scrap_taxable += line.base;
    t.scrap_vat += line.effective_vat;
  }
  // A regime D purchase keeps its base in the totals above; only its VAT is held back, from both
  // figures, so that vat_deducted stays the sum of activity_vat while lines are added.
  if (line.special_regime != kRegimeDeferred) {
    t.vat_deducted += line.effective_vat;
    // The activity indexes the array directly, so it must lie between 0 and kActivities - 1.
    t.activity_vat[static_cast<std::size_t>(entry.activity)] += line.effective_vat;
  }
}

// The taxable of a sales-side line into ActiveTotal and its class figure.
void AddActive(const LineFacts& line, basic::Amount base, CommunicationTotals& t) {
  t.active_total += base;
  if (basic::Amount* total =
          ClassTotal(line.annex_kind, {t.active_non_taxable, t.active_exempt, t.active_intra_eu}))
    *total += base;
}

void AddSale(const EntryFacts& entry, const LineFacts& line, CommunicationTotals& t,
             EdgeCauses* causes) {
  if (line.special_regime != kRegimeIntraEu) {
    if (entry.kind != 'D')
      AddActive(line, line.base, t);
    else if (causes)
      AddActive(line, -line.base, causes->register_d);
  }
  // VAT due in another year, or not yet due at all.
  if (line.special_regime == kRegimeDeferred) return;
  if (line.special_regime == kRegimeTransport && entry.after_september) {
    // Causes hold communication minus books, so VAT left out of vat_due is recorded as negative:
    // 22 left out gives -22.
    if (causes) causes->next_year.vat_due -= line.effective_vat;
    return;
  }
  if (entry.deferred_cause && entry.up_to_january_15) {
    if (causes) causes->deferred.vat_due -= line.effective_vat;
    return;
  }
  t.vat_due += line.effective_vat;
}

}  // namespace

std::string TrimmedCause(std::string_view cause) {
  // The length comes from the view, so embedded zero bytes are seen, and a cause of nothing but
  // blanks and zeros becomes empty.
  std::size_t end = cause.size();
  while (end > 0 && (cause[end - 1] == ' ' || cause[end - 1] == '\0')) --end;
  return std::string(cause.substr(0, end));
}

bool TakesEntry(PeriodKind period, const EntryFacts& entry, bool cancelled,
                std::string_view entry_key, std::string_view first_key, std::string_view last_key) {
  // The keys compare as text, which works as a date range only because DateKey texts sort in date
  // order.
  if (cancelled || entry_key < first_key || entry_key > last_key) return false;
  switch (period) {
    case PeriodKind::kTransport:
      return entry.kind == 'V';
    case PeriodKind::kDeferred:
      return entry.kind == 'V' && entry.deferred_cause;
    case PeriodKind::kYear:
      return entry.kind == 'A' || IsSalesSide(entry.kind);
  }
  return false;
}

basic::Amount EffectiveVat(basic::Amount signed_vat, float non_deductible) {
  // The two end percentages return exact results without any multiplication; others go through
  // Percent. For VAT 22 at 40 non-deductible, 22 - 8.8 leaves 13.2.
  if (non_deductible == 0.0f) return signed_vat;
  if (non_deductible == 100.0f) return basic::Amount{};
  return signed_vat - basic::Percent(signed_vat, basic::SingleAsDecimal(non_deductible));
}

void AddLine(PeriodKind period, const EntryFacts& entry, const LineFacts& line,
             CommunicationTotals& totals, EdgeCauses* causes) {
  switch (period) {
    case PeriodKind::kTransport:
      if (line.special_regime == kRegimeTransport) {
        totals.vat_due += line.effective_vat;
        if (causes) causes->previous_year.vat_due += line.effective_vat;
      }
      return;
    case PeriodKind::kDeferred:
      // No test of class or regime is made here: TakesEntry has already limited this scan to the
      // right entries.
      totals.vat_due += line.effective_vat;
      // Added here and subtracted in AddSale, so the field ends as a net: 22 from next January and
      // 10 left out of this one give 12.
      if (causes) causes->deferred.vat_due += line.effective_vat;
      return;
    case PeriodKind::kYear:
      // This has to come before AddPurchase, which adds to passive_total whatever the class.
      if (line.annex_kind == kAnnexExcluded) return;
      if (entry.kind == 'A')
        AddPurchase(entry, line, totals);
      else if (IsSalesSide(entry.kind))
        AddSale(entry, line, totals, causes);
      return;
  }
}

basic::Amount& FigureOf(CommunicationTotals& t, Total total) {
  switch (total) {
    case Total::kActiveTotal:
      return t.active_total;
    case Total::kActiveNonTaxable:
      return t.active_non_taxable;
    case Total::kActiveExempt:
      return t.active_exempt;
    case Total::kActiveIntraEu:
      return t.active_intra_eu;
    case Total::kPassiveTotal:
      return t.passive_total;
    case Total::kPassiveNonTaxable:
      return t.passive_non_taxable;
    case Total::kPassiveExempt:
      return t.passive_exempt;
    case Total::kPassiveIntraEu:
      return t.passive_intra_eu;
    case Total::kGoldSilverTaxable:
      return t.gold_silver_taxable;
    case Total::kGoldSilverVat:
      return t.gold_silver_vat;
    case Total::kVatDue:
      return t.vat_due;
    case Total::kVatDeducted:
      return t.vat_deducted;
    case Total::kScrapTaxable:
      return t.scrap_taxable;
    case Total::kScrapVat:
      return t.scrap_vat;
  }
  Raise(kIllegalFunction, "total " + std::to_string(static_cast<int>(total)));
}

basic::Amount FigureOf(const CommunicationTotals& t, Total total) {
  // Casting const away is harmless here because the figure is only read, and is copied out before
  // returning.
  return FigureOf(const_cast<CommunicationTotals&>(t), total);
}

namespace {

basic::Amount RoundedPercent(basic::Amount amount, double percent, std::string_view unit) {
  return basic::RoundAmount(basic::Percent(amount, percent), unit);
}

}  // namespace

void ApplyFlatRate(CommunicationTotals& totals, double flat_rate, std::string_view unit) {
  // activity_vat is left as it was, so a later ApplyProRata that sums the activities would bring
  // deducted VAT back.
  totals.vat_due = RoundedPercent(totals.vat_due, flat_rate, unit);
  totals.vat_deducted = basic::Amount{};
}

double ActivityOneRate(std::int16_t setting) {
  // Must precede the negation below, which would otherwise turn the marker into a rate of 999
  // percent. An ordinary -60 gives 60.
  if (setting == -kProRataNothingDeductible) return 0.0;
  return setting < 0 ? -static_cast<double>(setting) : static_cast<double>(setting);
}

void ApplyProRata(CommunicationTotals& totals, std::int16_t setting, bool per_activity,
                  const ActivityRates& rates, std::string_view unit) {
  if (setting == kProRataNone) return;
  if (per_activity) {
    basic::Amount sum;
    for (int i = 0; i < kActivities; ++i) {
      const auto at = static_cast<std::size_t>(i);
      // Rounding comes before summing, so the result can differ from rounding the whole sum once.
      sum += RoundedPercent(totals.activity_vat[at], basic::SingleAsDecimal(rates[at]), unit);
    }
    totals.vat_deducted = sum;
  } else if (setting == kProRataNothingDeductible) {
    // Tested ahead of the positive case, where this value would be applied as a percentage.
    totals.vat_deducted = basic::Amount{};
  } else if (setting > 0) {
    totals.vat_deducted = RoundedPercent(totals.vat_deducted, setting, unit);
  } else {
    // Only activity 1 is reduced and rounded. With -60, 100 on activity 0 and 50 on activity 1,
    // the result is 100 + R(30), or 130 if the unit leaves 30 unchanged.
    basic::Amount sum;
    for (int i = 0; i < kActivities; ++i)
      if (i != 1) sum += totals.activity_vat[static_cast<std::size_t>(i)];
    sum += RoundedPercent(totals.activity_vat[1], ActivityOneRate(setting), unit);
    totals.vat_deducted = sum;
  }
}

}  // namespace suite::ledger
