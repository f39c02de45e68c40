#include "ledger/vat_code.h"

#include <cmath>

#include "ledger/record_fields.h"
#include "runtime/basic/codec.h"
#include "runtime/basic/text.h"
#include "runtime/error.h"

namespace suite::ledger {

VatCodeRecord VatCodeRecord::Decode(std::span<const char> record) {
  fields::CheckLength(record, kLength, "VAT code");
  VatCodeRecord r;
  r.vat_code = basic::GetText(record, 0, 2);
  r.vat_rate = basic::GetSingle(record, 2);
  r.non_deductible_pct = basic::GetSingle(record, 6);
  r.vat_description = basic::GetText(record, 10, 28);
  r.special_regime = record[38];
  r.annex_kind = record[39];
  return r;
}

void VatCodeRecord::Encode(std::span<char> record) const {
  fields::CheckLength(record, kLength, "VAT code");
  basic::PutText(record, 0, 2, vat_code);
  basic::PutSingle(record, 2, vat_rate);
  basic::PutSingle(record, 6, non_deductible_pct);
  basic::PutText(record, 10, 28, vat_description);
  record[38] = special_regime;
  record[39] = annex_kind;
}

std::string VatCodeKey(std::string_view code) {
  return basic::FitText(basic::UpperCase(code), kVatCodeKeyLength);
}

void RequireNumber(const VatCodeRecord& code, std::int64_t record, VatCodeNumber which) {
  const bool rate = which == VatCodeNumber::kRate;
  if (std::isfinite(rate ? code.vat_rate : code.non_deductible_pct)) return;
  throw RuntimeError(
      kOverflow, "VAT code record " + std::to_string(record) + ": a percentage is no number",
      "Tabella Iva Cod. " + std::string(basic::WithoutTrailingBlanks(code.vat_code)) + " Rec. " +
          std::to_string(record) + (rate ? " % IVA" : " Ind"));
}

void RequireNumbers(const VatCodeRecord& code, std::int64_t record) {
  RequireNumber(code, record, VatCodeNumber::kRate);
  RequireNumber(code, record, VatCodeNumber::kNonDeductible);
}

}  // namespace suite::ledger
