#include "suite/ziduzo/pick_list.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "runtime/index/command_text.h"
#include "runtime/input/choice_box.h"
#include "shared/archive/archive_library.h"
#include "shared/archive/archive_state.h"
#include "shared/error_trap.h"
#include "shared/frame.h"
#include "shared/select/select_list.h"
#include "suite/ziduzo/communication_file.h"

namespace suite::ziduzo {
namespace {

constexpr std::int64_t kKeyTop = 9999999;

void Tell(core::Runtime& rt, std::vector<std::string> lines) {
  input::MessageBox(rt.console, lines, static_cast<int>(lines.size()), 0, 0, 0);
}

// The scratch index over `count` records on the list's handle; the
// engine's status, 0 when it is built.
int BuildListIndex(core::Runtime& rt, archive::ArchiveLibrary& library, std::int64_t count) {
  float number = 0;
  std::string base;
  if (!shared::Attempt(rt, [&] { base = library.IndexBaseName(ListIndexName(rt)); })) return -1;
  core::DbCommand(rt, index::BeginRebuild(), number);
  int status = core::DbCommand(rt, index::Create(base, kListKeyLength, 1, kListSlot), number);
  shared::Attempt(rt, [&] { shared::WorkDirToggle(rt); });
  for (std::int64_t rec = 1; status == 0 && rec <= count; ++rec)
    status = core::DbCommand(rt, index::Build(ListKey(rec)), number);
  if (status == 0) status = core::DbCommand(rt, index::Commit(), number);
  core::DbCommand(rt, index::EndRebuild(), number);
  return status;
}

}  // namespace

std::string ListKey(std::int64_t rec) {
  char text[24];
  std::snprintf(text, sizeof text, "%07lld", static_cast<long long>(kKeyTop - rec));
  return text;
}

std::string ListIndexName(const core::Runtime& rt) {
  return rt.block.data_drive + ":ZIDLST" + std::to_string(rt.block.workstation_no);
}

std::int32_t PickCommunication(core::Runtime& rt) {
  archive::ArchiveLibrary library(rt);
  if (!library.LoadLayout(kLayoutName, kListSlot)) {
    Tell(rt, {"Tracciato non Leggibile",
              archive::ArchiveStateOf(rt).template_path + std::string(kLayoutName)});
    return 0;
  }
  const std::optional<std::int64_t> count = CountRecords(rt);
  if (!count) return 0;
  if (*count == 0) {
    Tell(rt, {"Nessuna Comunicazione", "per l'Azienda " + rt.block.company_code});
    return 0;
  }
  if (const int status = BuildListIndex(rt, library, *count); status != 0) {
    Tell(rt, {"Indice non Creato", ListIndexName(rt) + ": stato " + std::to_string(status)});
    return 0;
  }
  std::int32_t chosen = select::SelectRecord(rt, library, kListSlot, 1);
  library.CloseArchive(kListSlot);
  float number = 0;
  core::DbCommand(rt, index::CloseAll(), number);
  return chosen < 0 ? -chosen : chosen;
}

}  // namespace suite::ziduzo
