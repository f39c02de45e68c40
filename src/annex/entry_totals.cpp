/*
 * Sorts the amounts of VAT lines into totals for one entry and figures for the whole run, then
 * carries both into the stored records. RegisterTypeOf classifies the entry, AddLine takes its
 * lines one at a time, and AddToGroup moves the finished entry into a party's group. The entry
 * totals must start from zero for each entry, while the run figures live on until AddToSummary
 * takes them at the end.
 */
#include "annex/entry_totals.h"

#include <string_view>

#include "ledger/journal.h"
#include "ledger/vat_code.h"

namespace suite::annex {

RegisterType RegisterTypeOf(char letter) {
  switch (letter) {
    case ledger::kPurchasesRegister:
      return RegisterType::kPurchases;
    case ledger::kSalesRegister:
      return RegisterType::kSales;
    case ledger::kReceiptsRegister:
      return RegisterType::kReceipts;
    case ledger::kOtherSalesRegister:
      return RegisterType::kOtherSales;
    default:
      return RegisterType::kNone;
  }
}

void AddLine(const LineFacts& line, EntryTotals& entry, RunFigures& run) {
  if (line.annex_kind == ledger::kAnnexExcluded) return;
  if (!line.has_party) {
    if (line.type == RegisterType::kReceipts) {
      run.consumer_taxable += line.taxable;
      run.consumer_vat += line.vat;
    }
    return;
  }
  entry.doc_total += line.taxable + line.vat;
  entry.doc_flag = 1;
  if (line.type == RegisterType::kSales || line.type == RegisterType::kReceipts) {
    if (line.final_consumer) {
      run.consumer_taxable += line.taxable;
      run.consumer_vat += line.vat;
    } else {
      run.subject_taxable += line.taxable;
      run.subject_vat += line.vat;
    }
  }
  // A subject's sales line of 100 plus 22 has put 122 in doc_total and 100 and 22 in the subject
  // figures by now; kind 1 then adds 100 to taxable and 22 to vat, while kind 2 would add just 100
  // to exempt.
  switch (line.annex_kind) {
    case ledger::kAnnexTaxable:
    case ledger::kAnnexIntraEuGoods:
      entry.taxable += line.taxable;
      entry.vat += line.vat;
      break;
    case ledger::kAnnexExempt:
      entry.exempt += line.taxable;
      break;
    case ledger::kAnnexNonTaxable:
      entry.non_taxable += line.taxable;
      break;
    case kAnnexKind9:
      run.kind9_count += 1;
      run.kind9_taxable += line.taxable;
      run.kind9_vat += line.vat;
      break;
    default:
      break;
  }
}

void AddToGroup(const EntryTotals& entry, bool same_year, ledger::AnnexGroup& group) {
  group.taxable += entry.taxable;
  group.vat += entry.vat;
  group.exempt += entry.exempt;
  group.non_taxable += entry.non_taxable;
  if (!same_year) return;
  group.doc_total += entry.doc_total;
  // The flag is 0 or 1, so an entry with three counted lines still adds one document.
  group.doc_count += static_cast<float>(entry.doc_flag);
}

void AddToSummary(const RunFigures& run, ledger::AnnexSummary& summary) {
  // Call this once per run: a second call with the same figures would double the kind-9 fields,
  // though not the consumer and subject ones, which are assigned.
  summary.kind9_count += static_cast<float>(run.kind9_count);
  summary.kind9_taxable += run.kind9_taxable;
  summary.kind9_vat += run.kind9_vat;
  summary.kind9_total += run.kind9_taxable + run.kind9_vat;
  summary.consumer_taxable = run.consumer_taxable;
  summary.consumer_vat = run.consumer_vat;
  summary.subject_taxable = run.subject_taxable;
  summary.subject_vat = run.subject_vat;
}

}  // namespace suite::annex
