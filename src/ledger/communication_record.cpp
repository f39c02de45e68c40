#include "ledger/communication_record.h"

#include <algorithm>

#include "runtime/basic/amount_text.h"
#include "runtime/basic/codec.h"
#include "runtime/basic/numbers.h"
#include "runtime/basic/text.h"
#include "runtime/error.h"

namespace suite::ledger {
namespace {

// kOffsets[n - 1] is the offset of field n; kOffsets[31] the record length.
constexpr std::array<std::size_t, 32> kOffsets = [] {
  std::array<std::size_t, 32> out{};
  for (std::size_t i = 0; i < kFieldWidths.size(); ++i)
    out[i + 1] = out[i] + static_cast<std::size_t>(kFieldWidths[i]);
  return out;
}();

static_assert(kOffsets[7] == 36 && kOffsets[24] == 151 && kOffsets[27] == 162 &&
              kOffsets[28] == 163 && kOffsets[30] == 179);

void CheckField(int field) {
  if (field < 1 || field > CommunicationRecord::kFieldCount)
    Raise(kSubscriptRange, "communication field " + std::to_string(field));
}

bool IsDoubleField(int field) {
  return kFieldWidths[static_cast<std::size_t>(field - 1)] == 8 &&
         field != CommunicationRecord::kDateField;
}

void CheckLength(std::size_t size) {
  if (size != static_cast<std::size_t>(CommunicationRecord::kLength))
    Raise(kIllegalFunction,
          "communication record of " + std::to_string(size) + " bytes, expected 200");
}

}  // namespace

CommunicationRecord CommunicationRecord::NewForYear(std::string_view work_date) {
  CommunicationRecord r;
  for (int field = 1; field <= kFieldCount; ++field) {
    if (IsDoubleField(field))
      basic::PutDouble(r.bytes, FieldOffset(field), 0.0);
    else
      basic::PutText(r.bytes, FieldOffset(field), FieldWidth(field), "");
  }
  r.SetField(kYearField, basic::RightText(work_date, 4));
  return r;
}

CommunicationRecord CommunicationRecord::Decode(std::span<const char> record) {
  CheckLength(record.size());
  CommunicationRecord r;
  std::copy(record.begin(), record.end(), r.bytes.begin());
  return r;
}

void CommunicationRecord::Encode(std::span<char> record) const {
  CheckLength(record.size());
  std::copy(bytes.begin(), bytes.end(), record.begin());
}

std::size_t CommunicationRecord::FieldOffset(int field) {
  CheckField(field);
  return kOffsets[static_cast<std::size_t>(field - 1)];
}

std::size_t CommunicationRecord::FieldWidth(int field) {
  CheckField(field);
  return static_cast<std::size_t>(kFieldWidths[static_cast<std::size_t>(field - 1)]);
}

std::string_view CommunicationRecord::Field(int field) const {
  return std::string_view(bytes.data() + FieldOffset(field), FieldWidth(field));
}

void CommunicationRecord::SetField(int field, std::string_view value) {
  basic::PutText(bytes, FieldOffset(field), FieldWidth(field), value);
}

basic::Amount CommunicationRecord::AmountField(int field) const {
  CheckField(field);
  if (!IsDoubleField(field))
    Raise(kIllegalFunction, "communication field " + std::to_string(field) + " is not an amount");
  return basic::Amount::FromDouble(basic::GetDouble(bytes, FieldOffset(field)));
}

basic::Amount CommunicationRecord::GetTotal(Total total) const {
  return AmountField(static_cast<int>(total));
}

void CommunicationRecord::SetTotal(Total total, basic::Amount value) {
  const basic::Amount whole = basic::RoundAmount(value, "1");
  basic::PutDouble(bytes, FieldOffset(static_cast<int>(total)), whole.ToDouble());
}

std::string_view CommunicationRecord::Year() const { return Field(kYearField); }

bool CommunicationRecord::IsMarkSet(int field) const {
  const std::string_view v = Field(field);
  return v == "X" || v == "x";
}

bool CommunicationRecord::IsTransmitted() const { return Field(kTransmittedField) == "1"; }

void CommunicationRecord::MarkTransmitted() { SetField(kTransmittedField, "1"); }

std::string CommunicationHandOverParam(std::int64_t record) {
  return std::string(kCommunicationHandOverPrefix) + basic::SingleText(static_cast<float>(record));
}

}  // namespace suite::ledger
