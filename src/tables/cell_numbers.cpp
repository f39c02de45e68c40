#include "tables/cell_numbers.h"

#include <cfloat>
#include <cmath>

#include "runtime/basic/numbers.h"
#include "runtime/basic/text.h"
#include "runtime/error.h"

namespace suite::tables {
namespace {

std::string WithoutSignPosition(const std::string& text) {
  return text[0] == ' ' ? basic::DropLeft(text, 1) : text;
}

}  // namespace

std::string NumberCell(float value) { return WithoutSignPosition(basic::ExactSingleText(value)); }

std::string ShownSingleCell(float value) { return WithoutSignPosition(basic::SingleText(value)); }

std::string FittedNumberCell(const std::string& cell, int width) {
  if (cell.size() <= static_cast<std::size_t>(width)) return cell;
  const double value = basic::TextValue(cell);
  if (!(std::fabs(value) <= FLT_MAX)) return cell;
  const basic::FittedSingle fitted = basic::FitSingleText(static_cast<float>(value), width);
  return fitted.text.empty() ? cell : fitted.text;
}

std::string NumberCell(std::int64_t value) {
  return WithoutSignPosition(basic::IntegerText(value));
}

float SingleOf(const std::string& cell) {
  const double value = basic::TextValue(cell);
  if (std::fabs(value) > FLT_MAX) Raise(kOverflow, "value " + cell + " does not fit a single");
  return static_cast<float>(value);
}

std::int16_t IntegerOf(const std::string& cell) {
  return basic::RoundInt16(basic::TextValue(cell));
}

std::uint8_t ByteOf(const std::string& cell) {
  const std::int16_t value = IntegerOf(cell);
  if (value < 0 || value > 255) Raise(kIllegalFunction, "value " + cell + " does not fit a byte");
  return static_cast<std::uint8_t>(value);
}

}  // namespace suite::tables
