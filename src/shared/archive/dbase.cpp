#include "shared/archive/dbase.h"

#include <algorithm>

#include "runtime/basic/codec.h"
#include "runtime/basic/numbers.h"
#include "runtime/basic/text.h"

namespace suite::archive {
namespace {

// A date byte: the value of two characters of the working date. A date
// that is not one (empty, or a sign in it) gives 0 rather than a failure.
char DateByte(std::string_view two_chars) {
  const double value = basic::TextValue(two_chars);
  return (value >= 0 && value <= 255) ? static_cast<char>(static_cast<int>(value)) : '\0';
}

}  // namespace

std::string DbaseHeader(const Slot& slot, std::string_view work_date) {
  const int count = slot.FieldCount();
  int data_width = 0;
  for (int i = 1; i <= count; ++i) data_width += slot.field_defs[static_cast<size_t>(i)].width;

  std::string header(static_cast<size_t>(DbaseHeaderPrefix + DbaseDescriptorSize * count + 1),
                     '\0');
  header[0] = 3;
  header[1] = DateByte(basic::RightText(work_date, 2));
  header[2] = DateByte(basic::LeftText(work_date, 2));
  header[3] = DateByte(work_date.substr(std::min<size_t>(3, work_date.size()), 2));
  basic::PutInt32(header, DbaseCountOffset, 0);
  basic::PutInt16(header, 8, static_cast<std::int16_t>(DbaseDescriptorSize * count + 33));
  basic::PutInt16(header, 10, static_cast<std::int16_t>(data_width + 1));

  for (int i = 1; i <= count; ++i) {
    const FieldDef& def = slot.field_defs[static_cast<size_t>(i)];
    const size_t at = static_cast<size_t>(DbaseHeaderPrefix + DbaseDescriptorSize * (i - 1));
    basic::PutText(header, at, 11, basic::LeftText(basic::FitText(def.name, FieldNameLength), 11));
    const bool numeric = def.type >= '0' && def.type <= '9';
    header[at + 11] = numeric ? 'N' : def.type;
    header[at + 16] = static_cast<char>(def.width % 256);
    header[at + 17] =
        numeric ? static_cast<char>(def.type - '0') : static_cast<char>(def.width / 256);
  }
  header.back() = 13;
  return header;
}

DbaseHeaderInfo ReadDbaseHeader(std::string_view prefix) {
  std::string bytes = basic::FitText(prefix, DbaseHeaderPrefix);
  if (prefix.size() < static_cast<size_t>(DbaseHeaderPrefix)) {
    bytes.replace(prefix.size(), std::string::npos, DbaseHeaderPrefix - prefix.size(), '\0');
  }
  DbaseHeaderInfo info;
  info.record_count = basic::GetInt32(bytes, DbaseCountOffset);
  info.header_size = static_cast<std::uint16_t>(basic::GetInt16(bytes, 8));
  info.record_size = static_cast<std::uint16_t>(basic::GetInt16(bytes, 10));
  return info;
}

std::string DbaseCountBytes(std::int32_t count) {
  std::string bytes(4, '\0');
  basic::PutInt32(bytes, 0, count);
  return bytes;
}

}  // namespace suite::archive
