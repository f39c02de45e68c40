#include "closing/report_codes.h"

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "closing/vatclose_archives.h"
#include "ledger/archive_names.h"
#include "ledger/totals.h"
#include "ledger/vat_code.h"
#include "runtime/index/command_text.h"
#include "runtime/index/status.h"
#include "shared/error_trap.h"

namespace suite::closing {
namespace {

using ledger::Archive;

constexpr auto kDone = index::ToInt(index::Status::kDone);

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

std::optional<ReportCode> CodeOf(core::Runtime& rt, std::int64_t record) {
  std::optional<ledger::VatCodeRecord> table;
  auto read_code = [&] {
    table = ledger::VatCodeRecord::Decode(rt.files.Get(FileOf(Archive::kVatCodes), record));
  };
  if (!shared::Attempt(rt, std::ref(read_code))) return std::nullopt;
  ReportCode code;
  code.vat_code = table->vat_code;
  code.vat_rate = table->vat_rate;
  code.non_deductible_pct = table->non_deductible_pct;
  code.vat_description = table->vat_description;
  code.special_regime = table->special_regime;
  for (const ProgressiveColumns& p : kProgressives) {
    shared::Attempt(rt, [&] {
      const ledger::VatProgressive totals =
          ledger::VatProgressive::Decode(rt.files.Get(FileOf(p.archive), record));
      code.amounts[p.taxable] = totals.prog_taxable;
      code.amounts[p.vat] = totals.prog_vat;
    });
  }
  return code;
}

}  // namespace

std::vector<ReportCode> ReadReportCodes(core::Runtime& rt) {
  std::vector<ReportCode> codes;
  float number = 0.0f;
  if (core::DbCommand(rt, index::First(1, ledger::kVatCodesChannel), number) != kDone) return codes;
  const std::string next = index::Next(ledger::kVatCodesChannel);
  do {
    if (std::optional<ReportCode> code = CodeOf(rt, static_cast<std::int64_t>(std::lround(number))))
      codes.push_back(std::move(*code));
  } while (core::DbCommand(rt, next, number) == kDone);
  return codes;
}

}  // namespace suite::closing
