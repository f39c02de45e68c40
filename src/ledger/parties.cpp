#include "ledger/parties.h"

#include <algorithm>
#include <string_view>

#include "ledger/record_fields.h"
#include "runtime/basic/codec.h"
#include "runtime/basic/text.h"

namespace suite::ledger {
namespace {

// Where a group's fields lie from its offset `at`, for decoding and
// encoding alike.
constexpr auto kGroupFields = [](auto& g, std::size_t at, const auto& field) {
  field(at, g.taxable);
  field(at + 8, g.vat);
  field(at + 16, g.exempt);
  field(at + 24, g.non_taxable);
  field(at + 32, g.doc_total);
  field(at + 40, g.doc_count);
};

template <class Party>
Party DecodeParty(std::span<const char> record, const PartyLayout& at, const char* what) {
  fields::CheckLength(record, at.length, what);
  Party p;
  std::copy(record.begin(), record.end(), p.stored.begin());
  p.party_account = basic::GetText(record, at.party_account, 10);
  p.fiscal_code = basic::GetText(record, at.fiscal_code, 16);
  p.vat_number = basic::GetText(record, at.vat_number, 11);
  kGroupFields(p.same_year, at.same_year_group, fields::Read{record});
  kGroupFields(p.other_year, at.other_year_group, fields::Read{record});
  return p;
}

template <class Party>
void EncodeParty(const Party& p, std::span<char> record, const PartyLayout& at, const char* what) {
  fields::CheckLength(record, at.length, what);
  std::copy(p.stored.begin(), p.stored.end(), record.begin());
  basic::PutText(record, at.party_account, 10, p.party_account);
  basic::PutText(record, at.fiscal_code, 16, p.fiscal_code);
  basic::PutText(record, at.vat_number, 11, p.vat_number);
  kGroupFields(p.same_year, at.same_year_group, fields::Write{record});
  kGroupFields(p.other_year, at.other_year_group, fields::Write{record});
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
