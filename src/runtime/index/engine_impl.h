// Inside the engine: handles, builds and the command handlers, split over
// engine.cpp (dispatch, opening, creating, rebuild state), engine_read.cpp
// (positioning and stepping) and engine_write.cpp (I, R, D, B, W).
//
// A handle's position, as a small state machine:
//   1. kNone: nowhere (after O or C, after changing key); N and P fail.
//   2. kAt: on the entry whose bytes are in `at`. `cursor` tells where the
//      view's cursor stands in the same snapshot: on `at`, so that N and P
//      are one cursor step; on the entry right after `at`, where an exact
//      search that found no equal key past `at` left it (how a scan learns
//      that a run of keys has ended), so that N is no step at all; or lost,
//      and N and P look `at` up again first. From either known place a G
//      or S for a key just beyond `at` is a step or two (SeekNear).
//   3. kAfterLast: past the last entry (N fell off, G found none); N fails,
//      P gives the last entry.
//   4. kBeforeFirst: before the first entry (P fell off); P fails, N gives
//      the first entry.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "runtime/index/build.h"
#include "runtime/index/command.h"
#include "runtime/index/engine.h"
#include "runtime/index/index_file.h"

namespace suite::index {

struct Handle {
  enum class Where { kNone, kAt, kAfterLast, kBeforeFirst };
  enum class Cursor { kLost, kOnAt, kAfterAt };

  ReadView view;
  int key = 1;
  Where where = Where::kNone;
  std::string at;
  Cursor cursor = Cursor::kLost;

  bool is_open() const { return view.is_open(); }
  void Close() {
    view.Close();
    key = 1;
    where = Where::kNone;
    cursor = Cursor::kLost;
  }
};

class Engine::Impl {
 public:
  Impl(Resolver resolve, EngineOptions options);
  ~Impl();

  Status Run(std::string_view text, float& number);
  int KeyLength(int h);

 private:
  // engine.cpp
  Status Start(std::string_view rest);
  Status CloseAll(std::string_view rest);
  Status Open(std::string_view rest);
  Status Create(std::string_view rest);
  Status Rebuild(std::string_view rest);
  Status Resolve(std::string_view name, bool create, std::filesystem::path& out);
  Status HandleOf(std::string_view field, Handle*& out);
  void ForgetBuilds() { builds_.clear(); }

  // engine_read.cpp
  Status Ready(Handle& h);
  Status KeyOf(Handle& h, std::string_view field, int& k);
  Status Go(std::string_view rest, float& number, bool exact);
  Status First(std::string_view rest, float& number);
  Status Next(std::string_view rest, float& number);
  Status Previous(std::string_view rest, float& number);
  Status Count(std::string_view rest, float& number);
  // Cursor moves on h's view; each answers the rc of mdb_cursor_get and
  // leaves the entry found in `found`.
  int Seek(Handle& h, std::string_view bytes);
  // Seek for `sought` from the cursor's known place when that is just
  // before it; `after_at` tells that the entry found is the one right
  // after `at`.
  int SeekNear(Handle& h, std::string_view sought, bool& after_at);
  int Step(Handle& h, int op);
  Status Land(Handle& h, float& number);
  // Where a step of Next or Previous (rc) leaves h: on the entry found
  // while it is of key k, else at `end`, the end of the key it ran off.
  Status Settle(Handle& h, int rc, int k, Handle::Where end, float& number);

  // engine_write.cpp
  Status Insert(std::string_view rest, float& number);
  Status Replace(std::string_view rest);
  Status Remove(std::string_view rest);
  Status Add(std::string_view rest, float& number);
  Status Commit(std::string_view rest);

  Resolver resolve_;
  std::shared_ptr<FileRegistry> files_;
  std::array<Handle, kMaxHandles + 1> handles_;  // [0] unused
  std::vector<Build> builds_;
  bool rebuilding_ = false;
  MDB_val found_{};
  char scratch_[kMaxEntryBytes] = {};
};

}  // namespace suite::index
