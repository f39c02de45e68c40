#include "suite/arcfix/arcfix_archives.h"

#include <algorithm>

#include "ledger/table_hold.h"
#include "runtime/basic/cp437.h"
#include "runtime/basic/text.h"
#include "runtime/error.h"
#include "shared/statements.h"
#include "shared/table_save.h"
#include "suite/arcfix/field_values.h"

namespace suite::arcfix {

std::string RecordLine(archive::ArchiveLibrary& library, int slot) {
  const archive::Slot& s = library.SlotAt(slot);
  std::string line = std::to_string(s.current_record);
  for (int f = 1; f <= s.FieldCount(); ++f) {
    line += '\t';
    line += basic::Cp437ToUtf8(library.GetField(slot, f));
  }
  return line;
}

int FieldOf(const archive::Slot& slot, std::string_view nameOrNumber) {
  const int count = slot.FieldCount();
  if (!nameOrNumber.empty() && std::all_of(nameOrNumber.begin(), nameOrNumber.end(),
                                           [](char c) { return c >= '0' && c <= '9'; })) {
    if (nameOrNumber.size() > 4) return 0;
    const int n = std::stoi(std::string(nameOrNumber));
    return n >= 1 && n <= count ? n : 0;
  }
  const std::string wanted = basic::UpperCase(nameOrNumber);
  for (int f = 1; f <= count; ++f)
    if (!wanted.empty() &&
        basic::UpperCase(FieldLabel(slot.field_defs[static_cast<size_t>(f)])) == wanted)
      return f;
  return 0;
}

void BlankRecord(archive::ArchiveLibrary& library, int slot) {
  const std::string data_name = library.SlotAt(slot).data_name;
  library.OpenArchive(data_name, slot);
  for (int f = 1; f <= library.SlotAt(slot).FieldCount(); ++f) library.SetField(slot, f, "");
}

shared::Result<> ChangeArchive(core::Runtime& rt, archive::ArchiveLibrary& library, int slot,
                               const std::function<void()>& change) {
  const std::string data_name = library.SlotAt(slot).data_name;
  if (!ledger::HeldTableNamed(rt, data_name)) return shared::RunStatement(rt, change);
  const int file = archive::SlotFileBase + slot;
  if (!shared::RunStatement(rt, [&] { shared::Patiently([&] { rt.files.LockFile(file); }); }))
    return shared::kGivenUp;
  // The lock goes however the change ends (a script's failure goes on up
  // from here).
  struct Unlock {
    core::Runtime& rt;
    int file;
    ~Unlock() {
      try {
        rt.files.UnlockFile(file);
      } catch (const RuntimeError&) {
        // Not held any more; it would go with the close anyway.
      }
    }
  } unlock{rt, file};
  if (!shared::RunStatement(
          rt, [&] { shared::FinishSave(rt, data_name, slot, shared::SaveLock::kHeldByCaller); }))
    return shared::kGivenUp;
  return shared::RunStatement(rt, change);
}

}  // namespace suite::arcfix
