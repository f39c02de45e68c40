#include "ledger/parties.h"

#include <algorithm>
#include <string_view>

#include "ledger/record_fields.h"
#include "runtime/basic/codec.h"
#include "runtime/basic/text.h"

namespace suite::ledger {
namespace {

AnnexGroup DecodeGroup(std::span<const char> record, std::size_t at) {
  AnnexGroup g;
  g.taxable = fields::ReadAmount(record, at);
  g.vat = fields::ReadAmount(record, at + 8);
  g.exempt = fields::ReadAmount(record, at + 16);
  g.non_taxable = fields::ReadAmount(record, at + 24);
  g.doc_total = fields::ReadAmount(record, at + 32);
  g.doc_count = basic::GetSingle(record, at + 40);
  return g;
}

void EncodeGroup(const AnnexGroup& g, std::span<char> record, std::size_t at) {
  fields::WriteAmount(record, at, g.taxable);
  fields::WriteAmount(record, at + 8, g.vat);
  fields::WriteAmount(record, at + 16, g.exempt);
  fields::WriteAmount(record, at + 24, g.non_taxable);
  fields::WriteAmount(record, at + 32, g.doc_total);
  fields::WriteCount(record, at + 40, g.doc_count);
}

template <class Party>
Party DecodeParty(std::span<const char> record, const PartyLayout& at, const char* what) {
  fields::CheckLength(record, at.length, what);
  Party p;
  std::copy(record.begin(), record.end(), p.stored.begin());
  p.party_account = basic::GetText(record, at.party_account, 10);
  p.fiscal_code = basic::GetText(record, at.fiscal_code, 16);
  p.vat_number = basic::GetText(record, at.vat_number, 11);
  p.same_year = DecodeGroup(record, at.same_year_group);
  p.other_year = DecodeGroup(record, at.other_year_group);
  return p;
}

template <class Party>
void EncodeParty(const Party& p, std::span<char> record, const PartyLayout& at, const char* what) {
  fields::CheckLength(record, at.length, what);
  std::copy(p.stored.begin(), p.stored.end(), record.begin());
  basic::PutText(record, at.party_account, 10, p.party_account);
  basic::PutText(record, at.fiscal_code, 16, p.fiscal_code);
  basic::PutText(record, at.vat_number, 11, p.vat_number);
  EncodeGroup(p.same_year, record, at.same_year_group);
  EncodeGroup(p.other_year, record, at.other_year_group);
}

}  // namespace

CustomerRecord CustomerRecord::Decode(std::span<const char> record) {
  return DecodeParty<CustomerRecord>(record, kCustomerLayout, "customer");
}

void CustomerRecord::Encode(std::span<char> record) const {
  EncodeParty(*this, record, kCustomerLayout, "customer");
}

bool CustomerRecord::IsFinalConsumer() const {
  return basic::WithoutTrailingBlanks(fiscal_code).size() == 16 &&
         basic::WithoutTrailingBlanks(vat_number).empty();
}

SupplierRecord SupplierRecord::Decode(std::span<const char> record) {
  return DecodeParty<SupplierRecord>(record, kSupplierLayout, "supplier");
}

void SupplierRecord::Encode(std::span<char> record) const {
  EncodeParty(*this, record, kSupplierLayout, "supplier");
}

}  // namespace suite::ledger
