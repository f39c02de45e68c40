// Fuzz target for the dBASE III header: any bytes read as a file's first
// bytes must give the three numbers at their places (little-endian, bytes
// past the end counting as zeros), and the header written for fields made
// from the bytes must read back as what it was written for. A crash, a
// sanitizer report or a number that differs is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shared/archive/dbase.h"
#include "shared/archive/slot.h"

namespace archive = suite::archive;

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

// Byte i of the input, or 0 past its end.
std::uint32_t ByteAt(std::string_view bytes, std::size_t i) {
  return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u;
}

// Takes n bytes off the front of the input (fewer at its end).
std::string_view Take(std::string_view& input, std::size_t n) {
  const std::string_view out = input.substr(0, n);
  input.remove_prefix(out.size());
  return out;
}

bool Digits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);

  // The input as the start of a file.
  const archive::DbaseHeaderInfo read = archive::ReadDbaseHeader(input);
  const std::uint32_t count =
      ByteAt(input, 4) | ByteAt(input, 5) << 8 | ByteAt(input, 6) << 16 | ByteAt(input, 7) << 24;
  Check(read.record_count == static_cast<std::int32_t>(count));
  Check(read.header_size == static_cast<std::int32_t>(ByteAt(input, 8) | ByteAt(input, 9) << 8));
  Check(read.record_size == static_cast<std::int32_t>(ByteAt(input, 10) | ByteAt(input, 11) << 8));

  // The input as fields: a count, then per field a type, a width and a
  // name; the working date last.
  archive::Slot slot;
  const std::string_view counts = Take(input, 1);
  const int fields = counts.empty() ? 0 : static_cast<unsigned char>(counts[0]) % 40;
  int width_sum = 0;
  for (int f = 1; f <= fields; ++f) {
    archive::FieldDef& def = slot.field_defs[static_cast<std::size_t>(f)];
    const std::string_view head = Take(input, 3);
    def.type = static_cast<char>(ByteAt(head, 0));
    def.width = static_cast<std::int16_t>(1 + (ByteAt(head, 1) | ByteAt(head, 2) << 8) % 1200);
    def.name = std::string(Take(input, 1 + ByteAt(head, 1) % 14));
    width_sum += def.width;
  }
  slot.field_defs[0].width = static_cast<std::int16_t>(fields);
  const std::string_view date = Take(input, 12);

  const std::string header = archive::DbaseHeader(slot, date);
  const std::size_t header_size = static_cast<std::size_t>(32 * fields + 33);
  Check(header.size() == header_size);
  Check(header[0] == 3 && header.back() == 13);
  const archive::DbaseHeaderInfo back = archive::ReadDbaseHeader(header);
  Check(back.record_count == 0);
  Check(back.header_size == static_cast<std::int32_t>(header_size));
  Check(back.record_size == width_sum + 1);
  for (int f = 1; f <= fields; ++f) {
    const archive::FieldDef& def = slot.field_defs[static_cast<std::size_t>(f)];
    const std::string_view d =
        std::string_view(header).substr(static_cast<std::size_t>(32 * f), 32);
    const bool numeric = def.type >= '0' && def.type <= '9';
    Check(d[11] == (numeric ? 'N' : def.type));
    Check(static_cast<unsigned char>(d[16]) == def.width % 256);
    Check(d[17] == (numeric ? def.type - '0' : def.width / 256));
  }
  if (date.size() == 10 && date[2] == '-' && date[5] == '-' && Digits(date.substr(0, 2)) &&
      Digits(date.substr(3, 2)) && Digits(date.substr(6))) {
    auto two = [&](std::size_t at) { return (date[at] - '0') * 10 + (date[at + 1] - '0'); };
    Check(header[1] == two(8) && header[2] == two(0) && header[3] == two(3));
  }
  return 0;
}
