#include "runtime/index/build.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace suite::index {

namespace {

struct SortItem {
  uint64_t head;  // the first eight key bytes, big-endian: most compares end here
  uint32_t record;
};

// Entries of key k (0-based) in key order, equal keys by record number.
std::vector<SortItem> SortKey(const std::string& keys, size_t stride, size_t length, size_t k,
                              uint32_t records) {
  std::vector<SortItem> items(records);
  const char* base = keys.data() + k * length;
  size_t head_bytes = std::min<size_t>(length, 8);
  for (uint32_t r = 0; r < records; ++r) {
    const auto* p = reinterpret_cast<const unsigned char*>(base + size_t{r} * stride);
    uint64_t head = 0;
    for (size_t i = 0; i < head_bytes; ++i) head = (head << 8) | p[i];
    head <<= 8 * (8 - head_bytes);
    items[r] = SortItem{head, r + 1};
  }
  auto less = [&](const SortItem& a, const SortItem& b) {
    if (a.head != b.head) return a.head < b.head;
    if (length > 8) {
      int c = std::memcmp(base + size_t{a.record - 1} * stride + 8,
                          base + size_t{b.record - 1} * stride + 8, length - 8);
      if (c != 0) return c < 0;
    }
    return a.record < b.record;
  };
  if (!std::is_sorted(items.begin(), items.end(), less))
    std::sort(items.begin(), items.end(), less);
  return items;
}

}  // namespace

Status Build::Add(const std::string_view* keys, size_t count, uint32_t& record) {
  if (count != layout_.key_count) return Status::kKeyCount;
  if (records_ >= kMaxRecordNumber) return Status::kRecordLimit;
  size_t at = keys_.size();
  keys_.resize(at + size_t{layout_.key_count} * layout_.key_length);
  for (size_t k = 0; k < count; ++k)
    PadKey(keys[k], layout_.key_length, keys_.data() + at + k * layout_.key_length);
  record = ++records_;
  return Status::kDone;
}

Status Build::Commit() {
  if (records_ == 0 && !replace_when_empty_) return Status::kDone;
  const size_t length = layout_.key_length;
  const size_t stride = length * layout_.key_count;
  std::vector<std::vector<SortItem>> sorted(layout_.key_count);
  for (size_t k = 0; k < layout_.key_count; ++k)
    sorted[k] = SortKey(keys_, stride, length, k, records_);
  Layout layout = layout_;
  layout.highest = records_;
  Status status = file_->Write([&](WriteTxn& w) {
    Layout old;
    if (w.Meta(old) == MetaState::kForeign) return Status::kNotOurs;
    if (w.rc != 0 || !w.Clear() || !w.PutMeta(layout)) return Status::kStoreFailure;
    char entry[kMaxEntryBytes];
    for (size_t k = 0; k < layout.key_count; ++k) {
      for (const SortItem& item : sorted[k]) {
        std::string_view key(keys_.data() + size_t{item.record - 1} * stride + k * length, length);
        size_t size = EncodeEntry(static_cast<int>(k + 1), key, length, item.record, entry);
        if (!w.Append({entry, size})) return Status::kStoreFailure;
      }
    }
    return Status::kDone;
  });
  if (status == Status::kDone) file_->Sync();
  return status;
}

}  // namespace suite::index
