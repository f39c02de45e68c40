#include "ledger/lines.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "ledger/record_fields.h"
#include "runtime/basic/codec.h"
#include "runtime/error.h"

namespace suite::ledger {
namespace {

// Writes n (0 or more, fitting the width) right-aligned into `field`, the
// rest blank.
void PutRightAligned(std::span<char> field, std::int64_t n) {
  std::size_t at = field.size();
  do {
    field[--at] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  std::fill(field.begin(), field.begin() + static_cast<std::ptrdiff_t>(at), ' ');
}

// Code 32 or lower in the first position means "none".
bool FirstAboveBlank(std::string_view text) {
  return !text.empty() && static_cast<unsigned char>(text[0]) > 32;
}

}  // namespace

std::string LineKey(std::int64_t journal_record, int line_number) {
  LineKeyText key;
  key.SetEntry(journal_record);
  return std::string(key.Line(line_number));
}

void LineKeyText::SetEntry(std::int64_t journal_record) {
  if (journal_record < 1 || journal_record > kMaxKeyedRecord)
    Raise(kIllegalFunction,
          "journal record " + std::to_string(journal_record) + " cannot be keyed");
  PutRightAligned(std::span<char>(text_).first(5), journal_record);
}

std::string_view LineKeyText::Line(int line_number) {
  if (line_number < 0 || line_number > kMaxKeyedLine)
    Raise(kIllegalFunction, "line " + std::to_string(line_number) + " cannot be keyed");
  PutRightAligned(std::span<char>(text_).last(3), line_number);
  return {text_.data(), text_.size()};
}

VatLine VatLine::Decode(std::span<const char> record) {
  fields::CheckLength(record, kLength, "VAT line");
  VatLine l;
  std::copy(record.begin(), record.end(), l.stored.begin());
  l.line_taxable = fields::ReadAmount(record, kLineTaxableAt);
  l.line_vat_code = basic::GetText(record, kLineVatCodeAt, 2);
  l.line_vat = fields::ReadAmount(record, kLineVatAt);
  return l;
}

void VatLine::Encode(std::span<char> record) const {
  fields::CheckLength(record, kLength, "VAT line");
  std::copy(stored.begin(), stored.end(), record.begin());
  fields::WriteAmount(record, kLineTaxableAt, line_taxable);
  basic::PutText(record, kLineVatCodeAt, 2, line_vat_code);
  fields::WriteAmount(record, kLineVatAt, line_vat);
}

bool VatLine::HasVatCode() const { return FirstAboveBlank(line_vat_code); }

AccountLine AccountLine::Decode(std::span<const char> record) {
  fields::CheckLength(record, kLength, "account line");
  AccountLine l;
  std::copy(record.begin(), record.end(), l.stored.begin());
  l.line_account = basic::GetText(record, kLineAccountAt, 10);
  return l;
}

void AccountLine::Encode(std::span<char> record) const {
  fields::CheckLength(record, kLength, "account line");
  std::copy(stored.begin(), stored.end(), record.begin());
  basic::PutText(record, kLineAccountAt, 10, line_account);
}

bool AccountLine::HasAccount() const { return FirstAboveBlank(line_account); }

}  // namespace suite::ledger
