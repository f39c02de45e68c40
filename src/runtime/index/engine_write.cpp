// Changes: I, R, D, and the rebuild's B and W.
#include "runtime/index/engine_impl.h"

namespace suite::index {

namespace {

// The meta record a change needs: ours, or the status that stops it.
Status OurLayout(WriteTxn& w, Layout& layout) {
  switch (w.Meta(layout)) {
    case MetaState::kOurs:
      return Status::kDone;
    case MetaState::kFailed:
      return Status::kStoreFailure;
    default:
      return Status::kNotOurs;
  }
}

}  // namespace

Status Engine::Impl::Insert(std::string_view rest, float& number) {
  Fields f = SplitFields(rest);
  if (f.overflow) return Status::kKeyCount;
  Handle* h = nullptr;
  if (Status s = HandleOf(f.at[0], h); s != Status::kDone) return s;
  const size_t keys = f.count - 1;
  uint32_t record = 0;
  Status s = h->view.file()->Write([&](WriteTxn& w) {
    Layout layout;
    if (Status m = OurLayout(w, layout); m != Status::kDone) return m;
    if (keys != layout.key_count) return Status::kKeyCount;
    if (layout.highest >= kMaxRecordNumber) return Status::kRecordLimit;
    record = layout.highest + 1;
    for (size_t k = 1; k <= keys; ++k) {
      size_t size = EncodeEntry(static_cast<int>(k), f.at[k], layout.key_length, record, scratch_);
      if (!w.Put({scratch_, size})) return Status::kStoreFailure;
    }
    layout.highest = record;
    return w.PutMeta(layout) ? Status::kDone : Status::kStoreFailure;
  });
  if (s == Status::kDone) number = static_cast<float>(record);
  return s;
}

// "R\k\rec\h\old\new". The key number does not become the handle's key:
// a change does not move the position "N" steps from.
Status Engine::Impl::Replace(std::string_view rest) {
  Fields f = SplitFields(rest);
  if (f.overflow || f.count != 5) return Status::kBadCommand;
  uint32_t k = 0, record = 0;
  if (!ParseDigits(f.at[0], k) || !ParseDigits(f.at[1], record)) return Status::kBadCommand;
  Handle* h = nullptr;
  if (Status s = HandleOf(f.at[2], h); s != Status::kDone) return s;
  if (record < 1 || record > kMaxRecordNumber) return Status::kNotFound;
  return h->view.file()->Write([&](WriteTxn& w) {
    Layout layout;
    if (Status m = OurLayout(w, layout); m != Status::kDone) return m;
    if (k < 1 || k > layout.key_count) return Status::kBadKeyNumber;
    size_t size = EncodeEntry(static_cast<int>(k), f.at[3], layout.key_length, record, scratch_);
    if (!w.Delete({scratch_, size})) return w.rc != 0 ? Status::kStoreFailure : Status::kNotFound;
    size = EncodeEntry(static_cast<int>(k), f.at[4], layout.key_length, record, scratch_);
    return w.Put({scratch_, size}) ? Status::kDone : Status::kStoreFailure;
  });
}

// "D\rec\Y\h\key1\key2...": every key must be the record's, or nothing is
// removed.
Status Engine::Impl::Remove(std::string_view rest) {
  Fields f = SplitFields(rest);
  if (f.overflow) return Status::kKeyCount;
  if (f.count < 3 || f.at[1] != "Y") return Status::kBadCommand;
  uint32_t record = 0;
  if (!ParseDigits(f.at[0], record)) return Status::kBadCommand;
  Handle* h = nullptr;
  if (Status s = HandleOf(f.at[2], h); s != Status::kDone) return s;
  if (record < 1 || record > kMaxRecordNumber) return Status::kNotFound;
  const size_t keys = f.count - 3;
  return h->view.file()->Write([&](WriteTxn& w) {
    Layout layout;
    if (Status m = OurLayout(w, layout); m != Status::kDone) return m;
    if (keys != layout.key_count) return Status::kKeyCount;
    for (size_t k = 1; k <= keys; ++k) {
      size_t size =
          EncodeEntry(static_cast<int>(k), f.at[k + 2], layout.key_length, record, scratch_);
      if (!w.Delete({scratch_, size})) return w.rc != 0 ? Status::kStoreFailure : Status::kNotFound;
    }
    return Status::kDone;
  });
}

Status Engine::Impl::Add(std::string_view rest, float& number) {
  if (builds_.empty()) return Status::kNoBuild;
  Fields f = SplitFields(rest);
  if (f.overflow) return Status::kKeyCount;
  uint32_t record = 0;
  Status s = builds_.back().Add(f.at.data(), f.count, record);
  if (s == Status::kDone) number = static_cast<float>(record);
  return s;
}

Status Engine::Impl::Commit(std::string_view rest) {
  if (rest != "1") return Status::kBadCommand;
  // A build that could not be committed (a full disk) stays, so that "W\1"
  // can be sent again once there is room.
  Status result = Status::kDone;
  std::erase_if(builds_, [&](Build& build) {
    Status s = build.Commit();
    if (result == Status::kDone) result = s;
    return s == Status::kDone;
  });
  return result;
}

}  // namespace suite::index
