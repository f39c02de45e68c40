#include "suite/arcfix/interactive.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/basic/numbers.h"
#include "runtime/basic/text.h"
#include "runtime/input/choice_box.h"
#include "runtime/input/console.h"
#include "runtime/input/input_field.h"
#include "shared/archive/archive_library.h"
#include "shared/archive/archive_state.h"
#include "shared/error_messages.h"
#include "shared/error_trap.h"
#include "shared/filter/filter.h"
#include "shared/frame.h"
#include "shared/select/archive_fields.h"
#include "shared/select/select_list.h"
#include "shared/select/select_state.h"
#include "suite/arcfix/record_form.h"
#include "suite/arcfix/records.h"

namespace suite::arcfix {
namespace {

constexpr int kLabelColumn = 2;
constexpr int kInputColumn = 14;
constexpr int kFilterCells = 66;
constexpr int kFilterLength = 255;

bool IsLeaving(const std::string& answer) {
  return !answer.empty() && static_cast<unsigned char>(answer[0]) < ' ';
}

void Tell(core::Runtime& rt, std::vector<std::string> lines) {
  input::MessageBox(rt.console, lines, static_cast<int>(lines.size()), 0, 0, 0);
}

class Utility {
 public:
  explicit Utility(core::Runtime& rt) : rt_(rt), library_(rt) {}

  void Run() {
    shared::PathFile(rt_, 1, archive::ArchiveStateOf(rt_).template_path);
    shared::Attempt(rt_, [&] { shared::WorkDirToggle(rt_); });
    for (;;) {
      DrawScreen();
      std::string answer;
      input::InputField(rt_.console, answer, kInputColumn, 5, 40, " ", layout_);
      if (IsLeaving(answer)) return;
      basic::TrimBlanks(answer);
      if (answer.empty()) continue;
      if (!library_.LoadLayout(answer, kSlot)) {
        Tell(rt_, {"Tracciato non Leggibile", archive::ArchiveStateOf(rt_).template_path + answer});
        continue;
      }
      layout_ = answer;
      select::SelectStateOf(rt_).filter_text.clear();
      if (!ArchiveMenu()) return;
    }
  }

 private:
  void DrawScreen() {
    shared::DrawTitleBar(rt_, shared::Program::kArcFix);
    rt_.console.screen.PrintAt(5, kLabelColumn, "Tracciato : ");
  }

  void ShowArchive() {
    DrawScreen();
    input::Console& console = rt_.console;
    console.screen.PrintAt(5, kInputColumn, layout_);
    const archive::Slot& s = library_.SlotAt(kSlot);
    std::int32_t count = 0;
    shared::Attempt(rt_, [&] { count = library_.RecordCount(kSlot); });
    console.screen.PrintAt(7, kLabelColumn, "Archivio  : " + s.data_name);
    console.screen.PrintAt(
        8, kLabelColumn,
        "Record    : " + std::to_string(count) + "   Chiavi : " + std::to_string(s.key_count));
    console.screen.PrintAt(
        9, kLabelColumn,
        "Filtro    : " + basic::LeftText(select::SelectStateOf(rt_).filter_text, kFilterCells));
  }

  // The archive's choices; false when the work is to end.
  bool ArchiveMenu() {
    const std::vector<std::string> items = {
        "Elenco e Modifica Record", "Imposta Filtro",  "Nuovo Record",
        "Ricostruzione Indici",     "Altro Tracciato", "Fine Lavoro"};
    int current = 1;
    for (;;) {
      ShowArchive();
      const int chosen = input::ChoiceBox(rt_.console, items, static_cast<int>(items.size()),
                                          current, 0, 11, 0, 0, "Archivio");
      if (chosen == 0 || chosen == 5) return true;
      if (chosen == 6) return false;
      current = chosen;
      if (chosen == 1) Browse();
      if (chosen == 2) AskFilter();
      if (chosen == 3) EditRecord(rt_, library_, 0);
      if (chosen == 4) Rebuild();
    }
  }

  void Browse() {
    const archive::Slot& s = library_.SlotAt(kSlot);
    if (s.key_count <= 0) {
      AskRecordNumber();
      return;
    }
    int key_number = 1;
    if (s.key_count > 1) {
      std::vector<std::string> keys;
      for (int k = 1; k <= s.key_count; ++k) keys.push_back("Chiave " + std::to_string(k));
      key_number = input::ChoiceBox(rt_.console, keys, static_cast<int>(keys.size()), 1, 0, 11, 0,
                                    0, "Ordine");
      if (key_number == 0) return;
    }
    for (;;) {
      ShowArchive();
      const std::int32_t chosen = select::SelectRecord(rt_, library_, kSlot, key_number);
      if (chosen == 0) return;
      EditRecord(rt_, library_, std::abs(chosen));
    }
  }

  void AskRecordNumber() {
    std::int32_t count = 0;
    if (!shared::Attempt(rt_, [&] { count = library_.RecordCount(kSlot); })) return;
    const std::string prompt = "Numero Record (1-" + std::to_string(count) + ") : ";
    rt_.console.screen.PrintAt(20, kLabelColumn, prompt);
    std::string answer;
    input::InputField(rt_.console, answer, kLabelColumn + static_cast<int>(prompt.size()), 20, 9,
                      "N", "");
    if (IsLeaving(answer) || answer.empty()) return;
    const double n = basic::TextValue(answer);
    if (!(n >= 1 && n <= count) || n != std::floor(n)) {
      Tell(rt_, {"Record Inesistente"});
      return;
    }
    EditRecord(rt_, library_, static_cast<std::int32_t>(n));
  }

  void AskFilter() {
    std::string answer;
    input::InputField(rt_.console, answer, kInputColumn, 9, kFilterCells * 256 + kFilterLength, " ",
                      select::SelectStateOf(rt_).filter_text);
    if (IsLeaving(answer)) return;
    basic::TrimBlanks(answer);
    const std::string conditions =
        answer.find("FILTER=") != std::string::npos ? filter::SetFilter(answer) : answer;
    if (!conditions.empty()) {
      select::ArchiveFields fields(library_);
      std::int16_t result = filter::kHolds;
      try {
        result = filter::FilterResult(fields, conditions);
      } catch (const RuntimeError&) {
        // The record in the slot is only a sample; its fields do not decide.
      }
      if (result == filter::kUnreadable) {
        Tell(rt_, {"Filtro non Leggibile", basic::LeftText(conditions, 60)});
        return;
      }
    }
    select::SelectStateOf(rt_).filter_text = conditions;
  }

  void Rebuild() {
    std::int32_t rec = 0;
    if (!shared::Attempt(rt_,
                         [&] { library_.StoreRecord(kSlot, archive::StoreOp::kRebuild, rec); }))
      return;
    if (rt_.db_status != 0)
      Tell(rt_, {"Errore su Indice: stato " + std::to_string(rt_.db_status)});
    else
      Tell(rt_, {"Indici Ricostruiti"});
  }

  core::Runtime& rt_;
  archive::ArchiveLibrary library_;
  std::string layout_;
};

}  // namespace

void RunInteractive(core::Runtime& rt) { Utility(rt).Run(); }

}  // namespace suite::arcfix
