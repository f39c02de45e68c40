// Positioning and stepping: G, S, F, N, P, T.
#include <cstring>

#include "runtime/index/engine_impl.h"

namespace suite::index {

namespace {

bool InKey(const MDB_val& entry, int k) {
  return entry.mv_size > 5 &&
         static_cast<unsigned char>(*static_cast<const char*>(entry.mv_data)) == k;
}

bool SameBytes(const MDB_val& entry, std::string_view bytes) {
  return entry.mv_size == bytes.size() &&
         std::memcmp(entry.mv_data, bytes.data(), bytes.size()) == 0;
}

// a < b in the order of the file's keys (LMDB's default: bytes, then the
// shorter first).
bool SortsBefore(std::string_view a, std::string_view b) {
  const int c = std::memcmp(a.data(), b.data(), a.size() < b.size() ? a.size() : b.size());
  return c < 0 || (c == 0 && a.size() < b.size());
}

std::string_view BytesOf(const MDB_val& entry) {
  return {static_cast<const char*>(entry.mv_data), entry.mv_size};
}

// Steps SeekNear tries before it searches from the root, which costs about
// as much as eight of them: a scan's next key is mostly one or two on.
constexpr int kNearSteps = 4;

}  // namespace

Status Engine::Impl::Ready(Handle& h) {
  bool renewed = false;
  Status s = h.view.Refresh(renewed);
  if (renewed) h.cursor = Handle::Cursor::kLost;
  return s;
}

// Parses key number `field` for h and makes it the handle's key; another
// key than before drops the position (it was an entry of the other key).
Status Engine::Impl::KeyOf(Handle& h, std::string_view field, int& k) {
  uint32_t value = 0;
  if (!ParseDigits(field, value)) return Status::kBadCommand;
  if (value < 1 || value > h.view.layout().key_count) return Status::kBadKeyNumber;
  k = static_cast<int>(value);
  if (k != h.key) {
    h.key = k;
    h.where = Handle::Where::kNone;
    h.cursor = Handle::Cursor::kLost;
  }
  return Status::kDone;
}

int Engine::Impl::Seek(Handle& h, std::string_view bytes) {
  found_ = MDB_val{bytes.size(), const_cast<char*>(bytes.data())};
  MDB_val data{};
  return mdb_cursor_get(h.view.cursor(), &found_, &data, MDB_SET_RANGE);
}

// The first entry at or after `sought` is where MDB_SET_RANGE lands. When
// `at` sorts before `sought` and the cursor stands on `at` or on the entry
// after it, that entry is the first one from the cursor on that does not
// sort before `sought`: the next line of an entry, or the key after a run
// that ended, is a step or two away. Any other case, or a walk that has
// not got there in kNearSteps, searches from the root.
int Engine::Impl::SeekNear(Handle& h, std::string_view sought, bool& after_at) {
  after_at = false;
  if (h.where == Handle::Where::kAt && h.cursor != Handle::Cursor::kLost &&
      SortsBefore(h.at, sought)) {
    int rc = Step(h, h.cursor == Handle::Cursor::kOnAt ? MDB_NEXT : MDB_GET_CURRENT);
    for (int step = 1; rc == 0; ++step) {
      if (!SortsBefore(BytesOf(found_), sought)) {
        after_at = step == 1;
        return 0;
      }
      if (step == kNearSteps) break;
      rc = Step(h, MDB_NEXT);
    }
    // Every entry after `at` sorts before `sought`: none is at or after it.
    if (rc == MDB_NOTFOUND) return rc;
  }
  return Seek(h, sought);
}

int Engine::Impl::Step(Handle& h, int op) {
  MDB_val data{};
  return mdb_cursor_get(h.view.cursor(), &found_, &data, static_cast<MDB_cursor_op>(op));
}

Status Engine::Impl::Land(Handle& h, float& number) {
  h.at.assign(static_cast<const char*>(found_.mv_data), found_.mv_size);
  h.where = Handle::Where::kAt;
  h.cursor = Handle::Cursor::kOnAt;
  number = static_cast<float>(EntryRecord(h.at));
  return Status::kDone;
}

Status Engine::Impl::Go(std::string_view rest, float& number, bool exact) {
  std::string_view k_field, h_field;
  if (!TakeFirst(rest, k_field) || !TakeFirst(rest, h_field)) return Status::kBadCommand;
  Handle* h = nullptr;
  int k = 0;
  if (Status s = HandleOf(h_field, h); s != Status::kDone) return s;
  if (Status s = Ready(*h); s != Status::kDone) return s;
  if (Status s = KeyOf(*h, k_field, k); s != Status::kDone) return s;
  const size_t length = h->view.layout().key_length;
  scratch_[0] = static_cast<char>(k);
  PadKey(rest, length, scratch_ + 1);
  bool after_at = false;
  int rc = SeekNear(*h, {scratch_, length + 1}, after_at);
  h->cursor = Handle::Cursor::kLost;
  if (rc != 0 && rc != MDB_NOTFOUND) return FailureStatus(rc);
  bool hit = rc == 0 && InKey(found_, k);
  bool equal =
      hit && found_.mv_size == length + 5 && std::memcmp(found_.mv_data, scratch_, length + 1) == 0;
  if (exact && !equal) {
    // The position stays as it was; the cursor may stand right after it.
    if (after_at) h->cursor = Handle::Cursor::kAfterAt;
    return Status::kNotFound;
  }
  if (!hit) {
    h->where = Handle::Where::kAfterLast;
    return Status::kNoneAtOrAfter;
  }
  Land(*h, number);
  return equal ? Status::kDone : Status::kNextGreater;
}

Status Engine::Impl::First(std::string_view rest, float& number) {
  std::string_view k_field;
  if (!TakeFirst(rest, k_field)) return Status::kBadCommand;
  Handle* h = nullptr;
  int k = 0;
  if (Status s = HandleOf(rest, h); s != Status::kDone) return s;
  if (Status s = Ready(*h); s != Status::kDone) return s;
  if (Status s = KeyOf(*h, k_field, k); s != Status::kDone) return s;
  scratch_[0] = static_cast<char>(k);
  int rc = Seek(*h, {scratch_, 1});
  h->cursor = Handle::Cursor::kLost;
  if (rc != 0 && rc != MDB_NOTFOUND) return FailureStatus(rc);
  if (rc == MDB_NOTFOUND || !InKey(found_, k)) {
    h->where = Handle::Where::kAfterLast;
    return Status::kNoneAtOrAfter;
  }
  return Land(*h, number);
}

Status Engine::Impl::Next(std::string_view rest, float& number) {
  Handle* h = nullptr;
  if (Status s = HandleOf(rest, h); s != Status::kDone) return s;
  if (Status s = Ready(*h); s != Status::kDone) return s;
  const int k = h->key;
  if (k > h->view.layout().key_count) return Status::kNoPosition;
  int rc = MDB_NOTFOUND;
  switch (h->where) {
    case Handle::Where::kNone:
      return Status::kNoPosition;
    case Handle::Where::kAfterLast:
      return Status::kEnd;
    case Handle::Where::kBeforeFirst:
      scratch_[0] = static_cast<char>(k);
      rc = Seek(*h, {scratch_, 1});
      break;
    case Handle::Where::kAt:
      if (h->cursor == Handle::Cursor::kOnAt) {
        rc = Step(*h, MDB_NEXT);
      } else if (h->cursor == Handle::Cursor::kAfterAt) {
        rc = Step(*h, MDB_GET_CURRENT);
      } else {
        // A new snapshot: find our entry again; if it is gone, the entry
        // after it is the next one.
        rc = Seek(*h, h->at);
        if (rc == 0 && SameBytes(found_, h->at)) rc = Step(*h, MDB_NEXT);
      }
      break;
  }
  return Settle(*h, rc, k, Handle::Where::kAfterLast, number);
}

Status Engine::Impl::Previous(std::string_view rest, float& number) {
  std::string_view h_field;
  if (!TakeFirst(rest, h_field)) return Status::kBadCommand;
  Handle* h = nullptr;
  int k = 0;
  if (Status s = HandleOf(h_field, h); s != Status::kDone) return s;
  if (Status s = Ready(*h); s != Status::kDone) return s;
  if (Status s = KeyOf(*h, rest, k); s != Status::kDone) return s;
  int rc = MDB_NOTFOUND;
  switch (h->where) {
    case Handle::Where::kNone:
      return Status::kNoPosition;
    case Handle::Where::kBeforeFirst:
      return Status::kEnd;
    case Handle::Where::kAfterLast:
      // The last entry of key k: the one before key k + 1 starts.
      scratch_[0] = static_cast<char>(k + 1);
      rc = Seek(*h, {scratch_, 1});
      rc = rc == 0 ? Step(*h, MDB_PREV) : rc == MDB_NOTFOUND ? Step(*h, MDB_LAST) : rc;
      break;
    case Handle::Where::kAt:
      if (h->cursor == Handle::Cursor::kOnAt) {
        rc = Step(*h, MDB_PREV);
      } else {
        rc = Seek(*h, h->at);
        rc = rc == 0 ? Step(*h, MDB_PREV) : rc == MDB_NOTFOUND ? Step(*h, MDB_LAST) : rc;
      }
      break;
  }
  return Settle(*h, rc, k, Handle::Where::kBeforeFirst, number);
}

Status Engine::Impl::Settle(Handle& h, int rc, int k, Handle::Where end, float& number) {
  if (rc != 0 && rc != MDB_NOTFOUND) {
    h.cursor = Handle::Cursor::kLost;
    return FailureStatus(rc);
  }
  if (rc == 0 && InKey(found_, k)) return Land(h, number);
  h.where = end;
  h.cursor = Handle::Cursor::kLost;
  return Status::kEnd;
}

Status Engine::Impl::Count(std::string_view rest, float& number) {
  Handle* h = nullptr;
  if (Status s = HandleOf(rest, h); s != Status::kDone) return s;
  if (Status s = Ready(*h); s != Status::kDone) return s;
  number = static_cast<float>(h->view.records());
  return Status::kDone;
}

}  // namespace suite::index
