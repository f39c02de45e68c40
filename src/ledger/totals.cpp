#include "ledger/totals.h"

#include <algorithm>

#include "ledger/record_fields.h"
#include "runtime/basic/codec.h"

namespace suite::ledger {

VatProgressive VatProgressive::Decode(std::span<const char> record) {
  fields::CheckLength(record, kLength, "VAT progressive");
  VatProgressive p;
  std::copy(record.begin(), record.end(), p.stored.begin());
  p.prog_taxable = fields::ReadAmount(record, 0);
  p.prog_vat = fields::ReadAmount(record, 8);
  return p;
}

void VatProgressive::Encode(std::span<char> record) const {
  fields::CheckLength(record, kLength, "VAT progressive");
  std::copy(stored.begin(), stored.end(), record.begin());
  fields::WriteAmount(record, 0, prog_taxable);
  fields::WriteAmount(record, 8, prog_vat);
}

AnnexSummary AnnexSummary::Decode(std::span<const char> record) {
  fields::CheckLength(record, kLength, "annex summary");
  AnnexSummary s;
  std::copy(record.begin(), record.end(), s.stored.begin());
  s.kind9_count = basic::GetSingle(record, 0);
  s.kind9_taxable = fields::ReadAmount(record, 4);
  s.kind9_vat = fields::ReadAmount(record, 12);
  s.kind9_total = fields::ReadAmount(record, 20);
  s.consumer_taxable = fields::ReadAmount(record, 28);
  s.consumer_vat = fields::ReadAmount(record, 36);
  s.subject_taxable = fields::ReadAmount(record, 44);
  s.subject_vat = fields::ReadAmount(record, 52);
  return s;
}

void AnnexSummary::Encode(std::span<char> record) const {
  fields::CheckLength(record, kLength, "annex summary");
  std::copy(stored.begin(), stored.end(), record.begin());
  fields::WriteCount(record, 0, kind9_count);
  fields::WriteAmount(record, 4, kind9_taxable);
  fields::WriteAmount(record, 12, kind9_vat);
  fields::WriteAmount(record, 20, kind9_total);
  fields::WriteAmount(record, 28, consumer_taxable);
  fields::WriteAmount(record, 36, consumer_vat);
  fields::WriteAmount(record, 44, subject_taxable);
  fields::WriteAmount(record, 52, subject_vat);
}

}  // namespace suite::ledger
