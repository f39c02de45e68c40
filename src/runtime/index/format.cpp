#include "runtime/index/format.h"

#include <cstring>
#include <utility>

namespace suite::index {

namespace {

constexpr char kMagic[8] = {'S', 'U', 'I', 'T', 'E', 'I', 'D', 'X'};
constexpr uint16_t kVersion = 1;
constexpr size_t kMetaBytes = 18;

void PutLe(char* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint32_t GetLe(const char* in, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(in[i]);
  return value;
}

}  // namespace

std::string_view MetaKey() { return std::string_view("\0", 1); }

std::string EncodeMeta(const Layout& layout) {
  std::string out(kMetaBytes, '\0');
  std::memcpy(out.data(), kMagic, sizeof kMagic);
  PutLe(&out[8], kVersion, 2);
  PutLe(&out[10], layout.key_length, 2);
  PutLe(&out[12], layout.key_count, 2);
  PutLe(&out[14], layout.highest, 4);
  if (!layout.built_for.empty() && layout.built_for.size() <= kMaxBuiltForLength) {
    out.push_back(static_cast<char>(layout.built_for.size()));
    out += layout.built_for;
  }
  return out;
}

MetaKind DecodeMeta(std::string_view value, Layout& out) {
  if (value.size() < kMetaBytes || std::memcmp(value.data(), kMagic, sizeof kMagic) != 0)
    return MetaKind::kForeign;
  std::string built_for;
  if (value.size() > kMetaBytes) {
    const size_t m = static_cast<unsigned char>(value[kMetaBytes]);
    if (m < 1 || m > kMaxBuiltForLength || value.size() != kMetaBytes + 1 + m)
      return MetaKind::kForeign;
    built_for = value.substr(kMetaBytes + 1);
  }
  if (GetLe(&value[8], 2) != kVersion) return MetaKind::kForeign;
  Layout layout;
  layout.key_length = static_cast<uint16_t>(GetLe(&value[10], 2));
  layout.key_count = static_cast<uint16_t>(GetLe(&value[12], 2));
  layout.highest = GetLe(&value[14], 4);
  if (layout.key_length < 1 || layout.key_length > kMaxKeyLength || layout.key_count < 1 ||
      layout.key_count > kMaxKeys || layout.highest > kMaxRecordNumber)
    return MetaKind::kForeign;
  layout.built_for = std::move(built_for);
  out = std::move(layout);
  return MetaKind::kOurs;
}

void PadKey(std::string_view key, size_t length, char* out) {
  size_t n = key.size() < length ? key.size() : length;
  std::memcpy(out, key.data(), n);
  std::memset(out + n, ' ', length - n);
}

size_t EncodeEntry(int k, std::string_view text, size_t length, uint32_t record, char* out) {
  out[0] = static_cast<char>(k);
  PadKey(text, length, out + 1);
  char* r = out + 1 + length;
  r[0] = static_cast<char>(record >> 24);
  r[1] = static_cast<char>(record >> 16);
  r[2] = static_cast<char>(record >> 8);
  r[3] = static_cast<char>(record);
  return length + 5;
}

uint32_t EntryRecord(std::string_view entry) {
  const auto* r = reinterpret_cast<const unsigned char*>(entry.data() + entry.size() - 4);
  return (uint32_t{r[0]} << 24) | (uint32_t{r[1]} << 16) | (uint32_t{r[2]} << 8) | r[3];
}

}  // namespace suite::index
