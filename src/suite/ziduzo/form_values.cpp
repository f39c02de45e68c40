#include "suite/ziduzo/form_values.h"

#include <algorithm>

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

// An amount's whole units as the form shows them ("1.234.567", "-500").
std::string GroupedWhole(const ledger::CommunicationRecord& record, int field, char thousands) {
  return std::string(basic::WithoutOuterBlanks(
      basic::FormatAmount(WholeAmount(record, field), 0, thousands, ',')));
}

// Why a typed amount is refused; each fits the status line after the
// longest label and 15 typed characters.
struct ProblemText {
  basic::TypedAmountProblem problem;
  std::string_view text;
};
constexpr ProblemText kProblemTexts[] = {
    {basic::TypedAmountProblem::kBadCharacter, "ammesse solo cifre, punti e virgola"},
    {basic::TypedAmountProblem::kMisplacedSign, "il segno va davanti alle cifre"},
    {basic::TypedAmountProblem::kNoDigits, "nessuna cifra"},
    {basic::TypedAmountProblem::kSeveralCommas, "una sola virgola decimale"},
    {basic::TypedAmountProblem::kDotAfterComma, "punto dopo la virgola decimale"},
    {basic::TypedAmountProblem::kBadGrouping, "punti delle migliaia ogni tre cifre"},
    {basic::TypedAmountProblem::kNoDigitsAfterMark, "cifre mancanti dopo virgola o punto"},
    {basic::TypedAmountProblem::kTooLarge, "importo troppo grande"},
};

constexpr std::string_view kMarkRule = "solo X (s\x8D) o spazio (no)";

std::string_view TextOf(basic::TypedAmountProblem problem) {
  for (const ProblemText& row : kProblemTexts)
    if (row.problem == problem) return row.text;
  return "";
}

}  // namespace

std::string ShownValue(const ledger::CommunicationRecord& record, const FormField& f,
                       char thousands) {
  if (f.kind == FieldKind::kFigure || f.kind == FieldKind::kAmount) {
    std::string text;
    try {
      text = GroupedWhole(record, f.field, thousands);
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
      return GroupedWhole(record, f.field, '.');  // the reader's own mark
    } catch (const RuntimeError&) {
      return std::string(kNoAmount);
    }
  }
  return std::string(basic::WithoutTrailingBlanks(record.Field(f.field)));
}

std::string TakeValue(ledger::CommunicationRecord& record, const FormField& f,
                      std::string_view typed) {
  if (f.kind == FieldKind::kFigure) return std::string(f.label.text) + ": non modificabile";
  if (f.kind == FieldKind::kMark) {
    // A mark is set or not: any other letter would be stored as no mark.
    const std::string mark = basic::UpperCase(basic::WithoutOuterBlanks(typed));
    if (!mark.empty() && mark != "X")
      return std::string(f.label.text) + ": \"" + std::string(basic::WithoutOuterBlanks(typed)) +
             "\" non valido, " + std::string(kMarkRule);
    record.SetField(f.field, mark);
    return "";
  }
  if (f.kind != FieldKind::kAmount) {
    record.SetField(f.field, typed);
    return "";
  }
  basic::TypedAmount read = basic::ReadTypedAmount(typed, 0);
  // What the form cannot show whole is not taken either.
  if (read.ok() && basic::WithoutOuterBlanks(basic::FormatAmount(read.value, 0, '.', ',')).size() >
                       static_cast<size_t>(f.cells))
    read.problem = basic::TypedAmountProblem::kTooLarge;
  if (!read.ok())
    return std::string(f.label.text) + ": \"" + std::string(basic::WithoutOuterBlanks(typed)) +
           "\" non valido, " + std::string(TextOf(read.problem));
  basic::PutDouble(record.bytes, ledger::CommunicationRecord::FieldOffset(f.field),
                   read.value.ToDouble());
  return "";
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
