/*
 * Gathers filter conditions from a parameter text and tests them against the records the archive
 * slots hold now. SetFilter builds the list; FilterResult splits it at the semicolons and gives
 * each non-blank condition in turn a reader of its own, stopping at the first that does not hold.
 * The reader moves one cursor through operand, operator and operand, fetches field values through
 * FieldSource, and compares only once both sides are known to be of one kind. Unreadable input
 * travels back as false or 0 and ends as kUnreadable.
 */
#include "shared/filter/filter.h"

#include <compare>
#include <limits>
#include <optional>

#include "runtime/basic/amount.h"
#include "runtime/basic/date.h"
#include "runtime/basic/numbers.h"
#include "runtime/basic/text.h"

namespace suite::filter {
namespace {

constexpr std::string_view kClauseMark = "FILTER=";
constexpr std::string_view kOperatorCharacters = "><=&";
constexpr int kAnd = 1;

struct Operand {
  bool is_text = false;
  std::string text;
  basic::Amount number;
};

// Reads one condition left to right. Every method that can find the
// condition unreadable returns false; nothing is thrown.
class ConditionReader {
 public:
  // The condition is copied to carry the end mark, but the field source is only referenced and
  // must outlive the reader.
  ConditionReader(FieldSource& fields, std::string_view condition)
      : fields_(fields), text_(std::string(condition) + kEndMark) {}

  // Both operands are read and their kinds checked before any comparison, so a mismatch such as
  // $A1=5 is unreadable and not merely false. Call it once per reader, as the cursor is not reset.
  std::int16_t Evaluate() {
    Operand left, right;
    if (!ReadOperand(left)) return kUnreadable;
    const int op = ReadOperator();
    if (op == 0) return kUnreadable;
    if (!ReadOperand(right)) return kUnreadable;
    if (left.is_text != right.is_text) return kUnreadable;
    if (op == kAnd && !left.is_text) return kUnreadable;
    return Compare(left, op, right) ? kHolds : kFails;
  }

 private:
  // The end mark also stands for anything past it, so reading never runs
  // off the text.
  char Peek() const { return text_[pos_]; }
  bool AtEnd() const { return Peek() == kEndMark; }
  void Next() {
    if (!AtEnd()) ++pos_;
  }
  void SkipBlanks() {
    while (Peek() == ' ') Next();
  }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  // Decimal digits at the cursor; false when there are none. Values above
  // `cap` come back as cap + 1, so a long run of digits cannot overflow.
  bool ReadCount(int cap, int& value) {
    if (!IsDigit(Peek())) return false;
    long long v = 0;
    while (IsDigit(Peek())) {
      // With a cap of 12, "500" stops growing at 50 and comes back as 13; the remaining digits are
      // still consumed, so the cursor ends behind the number.
      if (v <= cap) v = v * 10 + (Peek() - '0');
      Next();
    }
    value = v > cap ? cap + 1 : static_cast<int>(v);
    return true;
  }

  bool ReadOperand(Operand& out) {
    SkipBlanks();
    const char c = Peek();
    if (c == '\'') {
      Next();
      while (!AtEnd() && Peek() != '\'') {
        out.text += Peek();
        Next();
      }
      Next();  // the closing quote, when there is one
      out.is_text = true;
      return true;
    }
    if (IsDigit(c)) {
      std::string digits;
      while (IsDigit(Peek()) || Peek() == '.') {
        digits += Peek();
        Next();
      }
      return ToNumber(digits, out);
    }
    if (c == '@' || c == '$') {
      Next();
      return ReadFieldOperand(c == '$', out);
    }
    return false;
  }

  bool ReadFieldOperand(bool as_text, Operand& out) {
    const char letter = Peek();
    if (letter < 'A' || letter > 'Z') return false;
    const int slot = letter - 'A' + 1;
    // K gives 11, the last slot; L gives 12 and is refused before the source is asked.
    if (slot > kSlotCount) return false;
    Next();
    const int field_count = fields_.FieldCount(slot);
    int field = 0;
    // ReadCount returns field_count + 1 for anything larger, which the second test turns away.
    if (!ReadCount(field_count, field) || field > field_count) return false;

    int start = 0, length = 0;
    const bool part = as_text && Peek() == ',';
    if (part) {
      Next();
      if (!ReadCount(kMaxSubstring, start)) return false;
      if (Peek() != ',') return false;
      Next();
      if (!ReadCount(kMaxSubstring, length)) return false;
      if (start < 1 || start > kMaxSubstring || length < 1 || length > kMaxSubstring) return false;
    }

    std::string value = fields_.GetField(slot, field);
    // Field 0 is the record number, so no type is asked for. The date is converted before the
    // substring is cut, so positions count in the YYMMDD text.
    if (field > 0 && fields_.FieldType(slot, field) == 'D' && !value.empty())
      value = basic::DateYymmdd(value);
    if (!as_text) {
      FieldNumber(value, out);
      return true;
    }
    if (part) {
      const size_t from = static_cast<size_t>(start - 1);
      // For "ROMA", start 3 and length 2 give "MA"; start 9 gives the empty text, where substr
      // alone would throw.
      value =
          from >= value.size() ? std::string{} : value.substr(from, static_cast<size_t>(length));
    }
    out.is_text = true;
    out.text = std::move(value);
    return true;
  }

  static bool ToNumber(std::string_view text, Operand& out) {
    const std::optional<basic::Amount> n = basic::Amount::TryFromText(text);
    if (!n) return false;
    out.is_text = false;
    out.number = *n;
    return true;
  }

  // A field's number beyond the amount range counts as the range's end on
  // its side, so the answer depends on the condition, never on the record.
  static void FieldNumber(std::string_view text, Operand& out) {
    out.is_text = false;
    if (const std::optional<basic::Amount> n = basic::Amount::TryFromText(text)) {
      out.number = *n;
      return;
    }
    // Reached only when TryFromText gives no amount; ScanNumber then supplies just the sign that
    // picks the end.
    out.number = basic::Amount::FromUnits(basic::ScanNumber(text).negative
                                              ? std::numeric_limits<std::int64_t>::min()
                                              : std::numeric_limits<std::int64_t>::max());
  }

  int ReadOperator() {
    SkipBlanks();
    std::string run;
    while (kOperatorCharacters.find(Peek()) != std::string_view::npos) {
      run += Peek();
      Next();
    }
    return run.empty() ? 0 : OperatorNumber(run);
  }

  static bool Compare(const Operand& left, int op, const Operand& right) {
    std::strong_ordering order = std::strong_ordering::equal;
    if (left.is_text) {
      const std::string a = basic::UpperCase(basic::WithoutTrailingBlanks(left.text));
      const std::string b = basic::UpperCase(basic::WithoutTrailingBlanks(right.text));
      // The search goes from the shorter into the longer, so $A2&&'ROMA' and 'ROMA'&&$A2 agree.
      if (op == kAnd)
        return a.size() <= b.size() ? b.find(a) != std::string::npos
                                    : a.find(b) != std::string::npos;
      // char_traits<char> compares as unsigned char: by code.
      const int c = a.compare(b);
      order = c < 0 ? std::strong_ordering::less
                    : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
    } else {
      order = left.number <=> right.number;
    }
    switch (op) {
      case 2:
        return order == 0;
      case 3:
        return order > 0;
      case 4:
        return order < 0;
      case 5:
        return order != 0;
      case 6:
        return order >= 0;
      case 7:
        return order <= 0;
      default:
        return false;
    }
  }

  FieldSource& fields_;
  std::string text_;
  size_t pos_ = 0;
};

}  // namespace

// For example, FILTER=@A1>5;X=1;FILTER=$B2='RO' becomes @A1>5;$B2='RO', without the text between
// the clauses.
std::string SetFilter(std::string_view parameter_text) {
  std::string filter_text;
  size_t p = parameter_text.find(kClauseMark);
  while (p != std::string_view::npos) {
    const size_t from = p + kClauseMark.size();
    const size_t end = parameter_text.find(';', p);
    const std::string_view clause = parameter_text.substr(
        from, end == std::string_view::npos ? std::string_view::npos : end - from);
    if (!filter_text.empty()) filter_text += ';';
    filter_text += clause;
    p = parameter_text.find(kClauseMark, p + 1);
  }
  return filter_text;
}

int OperatorNumber(std::string_view run) {
  const size_t at = kOperatorTable.find(run);
  if (run.empty() || at == std::string_view::npos) return 0;
  // Entries start at 2, 5, 8 and so on, so (position + 1) / 3 numbers them: ">=" at 17 gives 6.
  // "=>" at 26 gives 9, which less 3 is also 6. A lone "&" matches at 2 and counts as "&&".
  int number = static_cast<int>(at + 1) / 3;
  if (number > 7) number -= 3;
  return number;
}

std::int16_t FilterResult(FieldSource& fields, std::string_view condition_list) {
  size_t from = 0;
  for (;;) {
    const size_t end = condition_list.find(';', from);
    const std::string_view condition = condition_list.substr(
        from, end == std::string_view::npos ? std::string_view::npos : end - from);
    if (condition.find_first_not_of(' ') != std::string_view::npos) {
      const std::int16_t result = ConditionReader(fields, condition).Evaluate();
      // A false condition returns before later ones are read, so kFails can come back although a
      // later condition is unreadable.
      if (result != kHolds) return result;
    }
    if (end == std::string_view::npos) return kHolds;
    from = end + 1;
  }
}

}  // namespace suite::filter
