#include "suite/ziduzo/form_layout.h"

#include <algorithm>
#include <optional>

#include "runtime/basic/amount.h"
#include "runtime/basic/amount_text.h"
#include "runtime/basic/codec.h"
#include "runtime/basic/text.h"
#include "runtime/error.h"

namespace suite::ziduzo {
namespace {

// An amount field's value in whole units (the record holds whole units;
// a double another program left with decimals is rounded for showing).
basic::Amount WholeAmount(const ledger::CommunicationRecord& record, int field) {
  return basic::RoundAmount(record.AmountField(field), "1");
}

}  // namespace

const FormField* FindFormField(int field) {
  for (const FormField& f : kFormFields)
    if (f.field == field) return &f;
  return nullptr;
}

std::string ShownValue(const ledger::CommunicationRecord& record, const FormField& f,
                       char thousands) {
  if (f.kind == FieldKind::kFigure) {
    std::string text;
    try {
      text = basic::WithoutOuterBlanks(
          basic::FormatAmount(WholeAmount(record, f.field), 0, thousands, ','));
    } catch (const RuntimeError&) {
      text = kNoAmount;  // bytes that hold no number: shown, never stored over
    }
    return basic::RightText(std::string(static_cast<size_t>(f.cells), ' ') + text, f.cells);
  }
  return EditText(record, f);
}

std::string EditText(const ledger::CommunicationRecord& record, const FormField& f) {
  if (f.kind == FieldKind::kAmount || f.kind == FieldKind::kFigure) {
    try {
      return std::string(
          basic::WithoutOuterBlanks(basic::AmountText(WholeAmount(record, f.field))));
    } catch (const RuntimeError&) {
      return std::string(kNoAmount);
    }
  }
  return std::string(basic::WithoutTrailingBlanks(record.Field(f.field)));
}

bool TakeValue(ledger::CommunicationRecord& record, const FormField& f, std::string_view typed) {
  if (f.kind == FieldKind::kFigure) return false;
  if (f.kind != FieldKind::kAmount) {
    record.SetField(f.field, typed);
    return true;
  }
  std::string number(typed);
  std::replace(number.begin(), number.end(), ',', '.');
  const std::optional<basic::Amount> value = basic::Amount::TryFromText(number);
  if (!value) return false;
  const basic::Amount whole = basic::RoundAmount(*value, "1");
  basic::PutDouble(record.bytes, ledger::CommunicationRecord::FieldOffset(f.field),
                   whole.ToDouble());
  return true;
}

std::string_view InputKind(const FormField& f) {
  switch (f.kind) {
    case FieldKind::kDate:
      return "D";
    case FieldKind::kDigits:
    case FieldKind::kAmount:
      return "N";
    default:
      return " ";
  }
}

void CopyEditable(const ledger::CommunicationRecord& from, ledger::CommunicationRecord& target) {
  for (const FormField& f : kFormFields) {
    if (!IsEditable(f)) continue;
    const size_t at = ledger::CommunicationRecord::FieldOffset(f.field);
    const size_t width = ledger::CommunicationRecord::FieldWidth(f.field);
    std::copy_n(from.bytes.begin() + static_cast<std::ptrdiff_t>(at), width,
                target.bytes.begin() + static_cast<std::ptrdiff_t>(at));
  }
}

}  // namespace suite::ziduzo
