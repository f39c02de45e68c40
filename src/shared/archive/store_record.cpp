// StoreRecord and the index rebuild of the archive library (the contract is
// in archive_library.h).
#include <string>
#include <vector>

#include "runtime/basic/numbers.h"
#include "runtime/basic/text.h"
#include "runtime/error.h"
#include "runtime/handover/shared_block.h"
#include "runtime/index/command_text.h"
#include "shared/archive/archive_library.h"
#include "shared/archive/rebuild_progress.h"
#include "shared/frame.h"

namespace suite::archive {
std::vector<std::string> ArchiveLibrary::UpperKeys(int slot) {
  const Slot& s = Need(slot);
  std::vector<std::string> keys;
  for (int k = 1; k <= s.key_count; ++k) keys.push_back(basic::UpperCase(KeyText(slot, k)));
  return keys;
}

namespace {

// "\" parts the fields of an index command: a key holding one would be
// read as two, and the index refuse it or, worse, file it under another.
void RefuseUnsendableKey(const std::string& key, const std::string& data_name) {
  if (key.find('\\') != std::string::npos)
    throw RuntimeError(kIndexFailure, "key \"" + key + "\" of " + data_name + " holds \\",
                       kBackslashInKeyText);
}

}  // namespace

void ArchiveLibrary::StoreRecord(int slot, StoreOp op, std::int32_t& rec) {
  rt_.db_status = 0;
  Slot& s = Need(slot);
  float number = static_cast<float>(rec);
  // The keys "I" sends, and those "M" sends (the ones that changed).
  for (int k = 1; k <= s.key_count && (op == StoreOp::kInsert || op == StoreOp::kModify); ++k) {
    const std::string now = KeyText(slot, k);
    if (op == StoreOp::kInsert || now != s.old_keys[static_cast<size_t>(k)])
      RefuseUnsendableKey(now, s.data_name);
  }

  switch (op) {
    case StoreOp::kInsert:
      if (s.key_count > 0) {
        core::DbCommand(rt_, index::Insert(slot, UpperKeys(slot)), number);
        if (rt_.db_status == 0) rec = static_cast<std::int32_t>(number);
      } else {
        rec = RecordCount(slot) + 1;
      }
      break;
    case StoreOp::kModify:
      for (int k = 1; k <= s.key_count && rt_.db_status == 0; ++k) {
        const std::string now = KeyText(slot, k);
        const std::string& old = s.old_keys[static_cast<size_t>(k)];
        if (now == old) continue;
        core::DbCommand(rt_,
                        index::Replace(k, rec, slot, basic::UpperCase(old), basic::UpperCase(now)),
                        number);
      }
      break;
    case StoreOp::kClear:
      for (int f = 1; f <= s.FieldCount(); ++f) SetField(slot, f, "");
      if (s.key_count > 0) {
        std::vector<std::string> keys;
        for (int k = 1; k <= s.key_count; ++k)
          keys.push_back(basic::UpperCase(s.old_keys[static_cast<size_t>(k)]));
        core::DbCommand(rt_, index::Remove(rec, slot, keys), number);
      }
      break;
    case StoreOp::kRebuild:
      Rebuild(slot);
      return;
    default:  // a value that stands for no operation
      rt_.db_status = -1;
      return;
  }

  if (rt_.db_status != 0) return;
  WriteRecord(rec, slot);
  for (int k = 1; k <= s.key_count; ++k) {
    s.old_keys[static_cast<size_t>(k)] = op == StoreOp::kClear ? std::string() : KeyText(slot, k);
  }
}

void ArchiveLibrary::Rebuild(int slot) {
  Slot& s = Need(slot);
  float number = 0;
  core::DbCommand(rt_, index::BeginRebuild());
  // However the rebuild ends, it is ended: a build not committed is dropped
  // and the index stays as it was before "X". Declared before the box, so
  // that the box is gone first.
  struct EndRebuild {
    core::Runtime& rt;
    ~EndRebuild() { core::DbCommand(rt, index::EndRebuild()); }
  } end{rt_};
  if (s.key_count <= 0) return;

  const std::int32_t count = RecordCount(slot);
  const auto& colour = rt_.block.colour;
  RebuildProgress progress(rt_.console,
                           {colour[handover::kNormalColour], colour[handover::kWindowColour],
                            colour[handover::kAccentColour]});
  progress.Open(s.data_name, count, s.key_count);
  const auto fail = [&](std::int32_t at) {
    throw RuntimeError(kIndexFailure, "index rebuild of " + s.data_name,
                       basic::IntegerText(at) + basic::IntegerText(rt_.db_status));
  };

  core::DbCommand(rt_, index::CloseAll());
  const std::string base = IndexBaseName(s.data_name);
  core::DbCommand(rt_, index::Create(base, s.key_length, s.key_count, slot), number);
  shared::WorkDirToggle(rt_);
  for (std::int32_t r = 1; r <= count; ++r) {
    ReadRecord(r, slot);
    number = static_cast<float>(r);
    core::DbCommand(rt_, index::Build(UpperKeys(slot)), number);
    if (rt_.db_status != 0) fail(r);
    progress.Advance();
  }
  core::DbCommand(rt_, index::Commit(), number);
  if (rt_.db_status != 0) fail(count);
  progress.Close();
}

}  // namespace suite::archive
