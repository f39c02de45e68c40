#include "closing/report_codes.h"

#include <cstdint>
#include <utility>

#include "closing/vatclose_archives.h"
#include "ledger/archive_names.h"
#include "ledger/totals.h"
#include "ledger/vat_code.h"
#include "shared/statements.h"

namespace suite::closing {
namespace {

using ledger::Archive;

struct ProgressiveColumns {
  Archive archive;
  AmountColumn taxable;
  AmountColumn vat;
};
constexpr ProgressiveColumns kProgressives[] = {
    {Archive::kPurchaseProgressives, kPurchasesTaxable, kPurchasesVat},
    {Archive::kSalesProgressives, kSalesTaxable, kSalesVat},
    {Archive::kReceiptProgressives, kReceiptsTaxable, kReceiptsVat},
};

shared::Result<ReportCode> CodeOf(core::Runtime& rt, std::int64_t record) {
  // Its percentages place it in a group and are printed: one that is no
  // number is the box's, naming the record.
  const shared::Result<ledger::VatCodeRecord> table = shared::RunStatement(rt, [&] {
    ledger::VatCodeRecord code =
        ledger::VatCodeRecord::Decode(rt.files.Get(FileOf(Archive::kVatCodes), record));
    ledger::RequireNumbers(code, record);
    return code;
  });
  if (!table) return shared::kGivenUp;
  ReportCode code;
  code.vat_code = table->vat_code;
  code.vat_rate = table->vat_rate;
  code.non_deductible_pct = table->non_deductible_pct;
  code.vat_description = table->vat_description;
  code.special_regime = table->special_regime;
  for (const ProgressiveColumns& p : kProgressives) {
    const shared::Result<ledger::VatProgressive> totals =
        shared::ReadAs<ledger::VatProgressive>(rt, FileOf(p.archive), record);
    if (!totals) continue;
    code.amounts[p.taxable] = totals->prog_taxable;
    code.amounts[p.vat] = totals->prog_vat;
  }
  return code;
}

}  // namespace

std::vector<ReportCode> ReadReportCodes(core::Runtime& rt) {
  std::vector<ReportCode> codes;
  shared::ScanIndex(rt, {.channel = ledger::kVatCodesChannel}, [&](std::int64_t record) {
    if (shared::Result<ReportCode> code = CodeOf(rt, record)) codes.push_back(std::move(*code));
  });
  return codes;
}

}  // namespace suite::closing
