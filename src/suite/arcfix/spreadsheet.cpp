#include "suite/arcfix/spreadsheet.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <span>
#include <utility>

#include "runtime/basic/amount.h"
#include "runtime/basic/codec.h"
#include "runtime/basic/cp437.h"
#include "runtime/basic/date.h"
#include "runtime/basic/text.h"
#include "runtime/error.h"
#include "shared/archive/field_codec.h"

namespace suite::arcfix {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsNumberType(char type) {
  return std::string_view("*%&!#@").find(type) != std::string_view::npos || IsDigit(type);
}

bool IsKnownType(char type) {
  return IsNumberType(type) || std::string_view("$DCML").find(type) != std::string_view::npos;
}

Cell Text(std::string utf8) { return {Cell::Kind::kText, std::move(utf8)}; }
Cell Number(std::string decimal) { return {Cell::Kind::kNumber, std::move(decimal)}; }

// DD/MM/YY as DD/MM/YYYY, the century as the archives give it.
std::string LongDate(std::string_view ddmmyy) {
  const std::string key = basic::DateKey(ddmmyy);  // YYYYMMDD
  return key.substr(6, 2) + "/" + key.substr(4, 2) + "/" + key.substr(0, 4);
}

// The field's bytes in the record; GetField has found them inside it.
std::string_view Stored(const archive::Slot& s, int field) {
  const archive::FieldDef& def = s.field_defs[static_cast<size_t>(field)];
  const auto start = static_cast<size_t>((s.dbf ? 1 : 0) + s.offsets[static_cast<size_t>(field)]);
  return std::string_view(s.record).substr(start, static_cast<size_t>(def.width));
}

std::int64_t GetInt64(std::string_view bytes) {
  std::uint64_t bits = 0;
  for (size_t i = 0; i < 8; ++i)
    bits |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  return static_cast<std::int64_t>(bits);
}

// The shortest decimal that reads back to the value, written without an
// exponent: to_chars finds the digits, the point is then moved by hand.
template <class Float>
std::string ShortestPlain(Float value) {
  if (value == 0) return "0";  // -0 too
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  const std::string text(buffer, result.ptr);
  const size_t e = text.find('e');
  if (e == std::string::npos) return text;
  const bool negative = text[0] == '-';
  const size_t start = negative ? 1 : 0;
  std::string digits = text.substr(start, e - start);
  const size_t dot = digits.find('.');
  auto point = static_cast<long>(dot == std::string::npos ? digits.size() : dot);
  if (dot != std::string::npos) digits.erase(dot, 1);
  point += std::stol(text.substr(e + 1));
  std::string plain;
  if (point <= 0) {
    plain = "0." + std::string(static_cast<size_t>(-point), '0') + digits;
  } else if (point >= static_cast<long>(digits.size())) {
    plain = digits + std::string(static_cast<size_t>(point) - digits.size(), '0');
  } else {
    plain = digits.substr(0, static_cast<size_t>(point)) + "." +
            digits.substr(static_cast<size_t>(point));
  }
  return (negative ? "-" : "") + plain;
}

std::string Utf8Text(std::string_view cp437) {
  return std::string(basic::WithoutTrailingBlanks(basic::Cp437ToUtf8(cp437)));
}

}  // namespace

std::string AmountDecimal(std::int64_t ten_thousandths) {
  const bool negative = ten_thousandths < 0;
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(ten_thousandths)
                                           : static_cast<std::uint64_t>(ten_thousandths);
  const auto per_whole = static_cast<std::uint64_t>(basic::Amount::kUnitsPerWhole);
  std::string text = std::to_string(magnitude / per_whole);
  std::string fraction = std::to_string(magnitude % per_whole + per_whole).substr(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) text += "." + fraction;
  return (negative ? "-" : "") + text;
}

std::string SingleDecimal(float value) { return ShortestPlain(value); }
std::string DoubleDecimal(double value) { return ShortestPlain(value); }

std::string PlainDecimal(std::string_view text) {
  const std::string_view t = basic::WithoutOuterBlanks(text);
  size_t i = 0;
  const bool negative = i < t.size() && t[i] == '-';
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  std::string whole, fraction;
  while (i < t.size() && IsDigit(t[i])) whole += t[i++];
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && IsDigit(t[i])) fraction += t[i++];
  }
  if (i != t.size() || (whole.empty() && fraction.empty())) return {};
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (whole.empty() && fraction.empty()) return "0";
  return std::string(negative ? "-" : "") + (whole.empty() ? "0" : whole) +
         (fraction.empty() ? "" : "." + fraction);
}

Cell CellOf(archive::ArchiveLibrary& library, int slot, int field) {
  const archive::Slot& s = library.SlotAt(slot);
  const archive::FieldDef& def = s.field_defs[static_cast<size_t>(field)];
  std::string text;
  bool amount_unreadable = false;
  try {
    text = library.GetField(slot, field);
  } catch (const RuntimeError& e) {
    // A double outside every amount is still a number for the sheet.
    if (def.type != '#' || e.number() != kOverflow) throw;
    amount_unreadable = true;
  }
  if (!IsKnownType(def.type)) return Text(basic::Cp437ToUtf8(text));
  if (IsDigit(def.type)) {
    const std::string plain = PlainDecimal(text);
    if (!plain.empty()) return Number(plain);
    return Number(DoubleDecimal(archive::ValueNumber(text)));
  }
  const std::string_view stored = Stored(s, field);
  const std::span<const char> bytes(stored.data(), stored.size());
  switch (def.type) {
    case '$':
      return Text(basic::Cp437ToUtf8(text));
    case 'C':
    case 'M':
      if (basic::IsValidDate(text)) return Text(LongDate(text));
      return Text(Utf8Text(text));
    case 'D':
      if (text.empty()) return Text("");
      return Text(basic::Cp437ToUtf8(stored.substr(6, 2)) + "/" +
                  basic::Cp437ToUtf8(stored.substr(4, 2)) + "/" +
                  basic::Cp437ToUtf8(stored.substr(0, 4)));
    case 'L':
      return {Cell::Kind::kLogical, text};
    case '!': {
      const float value = basic::GetSingle(bytes, 0);
      if (!std::isfinite(value)) return {Cell::Kind::kNoValue, ""};
      return Number(SingleDecimal(value));
    }
    case '#': {
      const double value = basic::GetDouble(bytes, 0);
      if (!std::isfinite(value)) return {Cell::Kind::kNoValue, ""};
      if (amount_unreadable) return Number(DoubleDecimal(value));
      return Number(AmountDecimal(basic::AmountFromField(stored.data()).units()));
    }
    case '@':
      return Number(AmountDecimal(GetInt64(stored)));
    default:  // "*", "%", "&": GetField's whole number
      return Number(text);
  }
}

bool IsClearedRecord(const archive::Slot& slot, const std::vector<Cell>& cells) {
  for (size_t i = 0; i < cells.size(); ++i) {
    const Cell& cell = cells[i];
    if (!IsKnownType(slot.field_defs[i + 1].type)) continue;
    const bool cleared = cell.kind == Cell::Kind::kText      ? cell.text.empty()
                         : cell.kind == Cell::Kind::kNoValue ? false
                                                             : cell.text == "0";
    if (!cleared) return false;
  }
  return true;
}

std::string CsvField(std::string_view text, char separator) {
  if (text.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string_view::npos)
    return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (byte < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", byte);
          out += escape;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

SheetWriter::SheetWriter(std::ostream& out, SheetOptions options, std::vector<std::string> names)
    : out_(out), options_(options), names_(std::move(names)) {
  if (options_.format == SheetFormat::kJson) {
    out_ << '[';
    return;
  }
  CsvRow(names_);
}

void SheetWriter::CsvRow(const std::vector<std::string>& texts) {
  const char separator = options_.decimal_comma ? ';' : ',';
  for (size_t i = 0; i < texts.size(); ++i) {
    std::string field = CsvField(texts[i], separator);
    // A row of one empty field would be an empty line, which readers skip.
    if (texts.size() == 1 && field.empty()) field = "\"\"";
    out_ << (i > 0 ? std::string(1, separator) : "") << field;
  }
  out_ << "\r\n";
}

void SheetWriter::Row(const std::vector<Cell>& cells) {
  if (options_.format == SheetFormat::kJson) {
    out_ << (rows_ > 0 ? ",\n{" : "\n{");
    for (size_t i = 0; i < cells.size() && i < names_.size(); ++i) {
      const Cell& cell = cells[i];
      out_ << (i > 0 ? ", " : "") << JsonString(names_[i]) << ": ";
      switch (cell.kind) {
        case Cell::Kind::kText:
          out_ << JsonString(cell.text);
          break;
        case Cell::Kind::kNumber:
          out_ << cell.text;
          break;
        case Cell::Kind::kLogical:
          out_ << (cell.text == "1" ? "true" : "false");
          break;
        case Cell::Kind::kNoValue:
          out_ << "null";
          break;
      }
    }
    out_ << '}';
  } else {
    std::vector<std::string> texts;
    for (const Cell& cell : cells) {
      texts.push_back(cell.text);
      if (cell.kind == Cell::Kind::kNumber && options_.decimal_comma)
        for (char& c : texts.back())
          if (c == '.') c = ',';
    }
    CsvRow(texts);
  }
  ++rows_;
}

void SheetWriter::Finish() {
  if (options_.format == SheetFormat::kJson) out_ << (rows_ > 0 ? "\n]\n" : "]\n");
  out_.flush();
}

}  // namespace suite::arcfix
