#include "suite/ziduzo/pick_list.h"

#include <optional>
#include <string>
#include <vector>

#include "ledger/archive_names.h"
#include "ledger/communication_record.h"
#include "runtime/index/command_text.h"
#include "runtime/input/choice_box.h"
#include "shared/archive/archive_library.h"
#include "shared/archive/archive_state.h"
#include "shared/select/select_list.h"
#include "suite/ziduzo/ziduzo_archives.h"

namespace suite::ziduzo {
namespace {

void Tell(core::Runtime& rt, std::vector<std::string> lines) {
  input::MessageBox(rt.console, lines, static_cast<int>(lines.size()), 0, 0, 0);
}

}  // namespace

Request ParseParam(std::string_view param) {
  if (param.find_first_not_of(' ') == std::string_view::npos) return {};
  const std::string_view prefix = ledger::kCommunicationHandOverPrefix;
  if (param.substr(0, prefix.size()) != prefix) return {Request::kBad, 0};
  std::string_view rest = param.substr(prefix.size());
  const size_t start = rest.find_first_not_of(' ');
  if (start == std::string_view::npos) return {Request::kBad, 0};
  rest = rest.substr(start);
  std::int64_t n = 0;
  for (const char c : rest) {
    if (c < '0' || c > '9' || n > 99999999) return {Request::kBad, 0};
    n = n * 10 + (c - '0');
  }
  if (n < 1) return {Request::kBad, 0};
  return {Request::kRecord, n};
}

std::int64_t ChooseCommunication(core::Runtime& rt) {
  const Request request = ParseParam(rt.block.next_program_param);
  if (request.kind == Request::kBad) {
    Tell(rt, {"Parametro non Valido", rt.block.next_program_param});
  } else if (request.kind == Request::kRecord) {
    const std::optional<std::int64_t> count = CountRecords(rt);
    if (!count) return 0;
    if (request.record <= *count) return request.record;
    Tell(rt, {"Comunicazione N. " + std::to_string(request.record) + " non Presente",
              "Comunicazioni in archivio: " + std::to_string(*count)});
  }
  return PickCommunication(rt);
}

std::int32_t PickCommunication(core::Runtime& rt) {
  archive::ArchiveLibrary library(rt);
  if (!library.LoadLayout(ledger::kCommunicationLayout, kListSlot)) {
    Tell(rt, {"Tracciato non Leggibile", archive::ArchiveStateOf(rt).template_path +
                                             std::string(ledger::kCommunicationLayout)});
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
