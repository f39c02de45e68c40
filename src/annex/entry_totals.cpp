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
  entry.t5 += line.taxable + line.vat;
  entry.t6 = 1;
  if (line.type == RegisterType::kSales || line.type == RegisterType::kReceipts) {
    if (line.final_consumer) {
      run.consumer_taxable += line.taxable;
      run.consumer_vat += line.vat;
    } else {
      run.subject_taxable += line.taxable;
      run.subject_vat += line.vat;
    }
  }
  switch (line.annex_kind) {
    case ledger::kAnnexTaxable:
    case ledger::kAnnexIntraEuGoods:
      entry.t1 += line.taxable;
      entry.t2 += line.vat;
      break;
    case ledger::kAnnexExempt:
      entry.t3 += line.taxable;
      break;
    case ledger::kAnnexNonTaxable:
      entry.t4 += line.taxable;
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
  group.taxable += entry.t1;
  group.vat += entry.t2;
  group.exempt += entry.t3;
  group.non_taxable += entry.t4;
  if (!same_year) return;
  group.doc_total += entry.t5;
  group.doc_count += static_cast<float>(entry.t6);
}

void AddToSummary(const RunFigures& run, ledger::AnnexSummary& summary) {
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
