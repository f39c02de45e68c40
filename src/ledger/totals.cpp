#include "ledger/totals.h"

#include "ledger/record_fields.h"

namespace suite::ledger {
namespace {

// Where the fields of each record lie, for Decode and Encode alike.
constexpr auto kProgressiveFields = [](auto& p, const auto& field) {
  field(0, p.prog_taxable);
  field(8, p.prog_vat);
};

constexpr auto kSummaryFields = [](auto& s, const auto& field) {
  field(0, s.kind9_count);
  field(4, s.kind9_taxable);
  field(12, s.kind9_vat);
  field(20, s.kind9_total);
  field(28, s.consumer_taxable);
  field(36, s.consumer_vat);
  field(44, s.subject_taxable);
  field(52, s.subject_vat);
};

}  // namespace

VatProgressive VatProgressive::Decode(std::span<const char> record) {
  return fields::DecodeStored<VatProgressive>(record, "VAT progressive", kProgressiveFields);
}

void VatProgressive::Encode(std::span<char> record) const {
  fields::EncodeStored(*this, record, "VAT progressive", kProgressiveFields);
}

AnnexSummary AnnexSummary::Decode(std::span<const char> record) {
  return fields::DecodeStored<AnnexSummary>(record, "annex summary", kSummaryFields);
}

void AnnexSummary::Encode(std::span<char> record) const {
  fields::EncodeStored(*this, record, "annex summary", kSummaryFields);
}

}  // namespace suite::ledger
