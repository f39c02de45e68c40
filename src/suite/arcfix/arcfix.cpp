#include "suite/arcfix/arcfix.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "runtime/basic/numbers.h"
#include "runtime/basic/text.h"
#include "runtime/input/choice_box.h"
#include "runtime/input/console.h"
#include "runtime/input/input_field.h"
#include "shared/archive/archive_library.h"
#include "shared/archive/archive_state.h"
#include "shared/filter/filter.h"
#include "shared/frame.h"
#include "shared/program_main.h"
#include "shared/select/archive_fields.h"
#include "shared/select/select_list.h"
#include "shared/select/select_state.h"
#include "shared/statements.h"
#include "suite/arcfix/arcfix_archives.h"
#include "suite/arcfix/command_line.h"
#include "suite/arcfix/record_form.h"
#include "suite/arcfix/screen.h"
#include "suite/arcfix/script.h"

namespace suite::arcfix {
namespace {

class Utility {
 public:
  explicit Utility(core::Runtime& rt) : rt_(rt), library_(rt) {}

  void Run() {
    shared::PathFile(rt_, 1, archive::ArchiveStateOf(rt_).template_path);
    static_cast<void>(shared::RunStatement(rt_, [&] { shared::WorkDirToggle(rt_); }));
    for (;;) {
      DrawScreen();
      std::string answer;
      rt_.block.help_step = kStepLayout;
      input::InputField(rt_.console, answer, kLayoutText.EndColumn(), kLayoutText.row, kLayoutCells,
                        " ", layout_);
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
    shared::DrawScreen(rt_.console.screen, kLayoutScreen);
  }

  // The value after a text of the archive screen.
  void PrintAfter(const shared::ScreenText& text, const std::string& value) {
    rt_.console.screen.PrintAt(text.row, text.EndColumn(), value);
  }

  void ShowArchive() {
    DrawScreen();
    PrintAfter(kLayoutText, layout_);
    const archive::Slot& s = library_.SlotAt(kSlot);
    const std::int32_t count =
        shared::RunStatement(rt_, [&] { return library_.RecordCount(kSlot); }).value_or(0);
    shared::DrawScreen(rt_.console.screen, kArchiveScreen);
    PrintAfter(kArchiveText, s.data_name);
    PrintAfter(kRecordsText,
               std::to_string(count) + std::string(kKeyCountText) + std::to_string(s.key_count));
    PrintAfter(kFilterText, basic::LeftText(select::SelectStateOf(rt_).filter_text, kFilterCells));
  }

  // The archive's choices; false when the work is to end.
  bool ArchiveMenu() {
    int current = 1;
    for (;;) {
      ShowArchive();
      rt_.block.help_step = kStepArchiveMenu;
      const ArchiveChoice choice =
          Choose<ArchiveChoice>(rt_, kArchiveMenu, current, kChoicesRow, kArchiveMenuTitle)
              .value_or(ArchiveChoice::kOtherLayout);
      switch (choice) {
        case ArchiveChoice::kOtherLayout:
          return true;
        case ArchiveChoice::kEnd:
          return false;
        case ArchiveChoice::kBrowse:
          Browse();
          break;
        case ArchiveChoice::kFilter:
          AskFilter();
          break;
        case ArchiveChoice::kNew:
          EditRecord(rt_, library_, 0);
          break;
        case ArchiveChoice::kRebuild:
          Rebuild();
          break;
      }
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
      rt_.block.help_step = kStepKeyOrder;
      key_number = input::ChoiceBox(rt_.console, keys, static_cast<int>(keys.size()), 1, 0,
                                    kChoicesRow, 0, 0, "Ordine");
      if (key_number == 0) return;
    }
    for (;;) {
      ShowArchive();
      rt_.block.help_step = kStepRecordList;
      const std::int32_t chosen = select::SelectRecord(rt_, library_, kSlot, key_number);
      if (chosen == 0) return;
      EditRecord(rt_, library_, std::abs(chosen));
    }
  }

  void AskRecordNumber() {
    const shared::Result<std::int32_t> count =
        shared::RunStatement(rt_, [&] { return library_.RecordCount(kSlot); });
    if (!count) return;
    const std::string prompt = std::string(kRecordNumberText.text) + std::to_string(*count) +
                               std::string(kRecordNumberEnd);
    rt_.console.screen.PrintAt(kRecordNumberText.row, kRecordNumberText.column, prompt);
    std::string answer;
    rt_.block.help_step = kStepRecordNumber;
    input::InputField(rt_.console, answer,
                      kRecordNumberText.column + static_cast<int>(prompt.size()),
                      kRecordNumberText.row, kRecordNumberCells, "N", "");
    if (IsLeaving(answer) || answer.empty()) return;
    const double n = basic::TextValue(answer);
    if (!(n >= 1 && n <= *count) || n != std::floor(n)) {
      Tell(rt_, {"Record Inesistente"});
      return;
    }
    EditRecord(rt_, library_, static_cast<std::int32_t>(n));
  }

  void AskFilter() {
    std::string answer;
    rt_.block.help_step = kStepFilter;
    input::InputField(rt_.console, answer, kFilterText.EndColumn(), kFilterText.row,
                      kFilterCells * 256 + kFilterLength, " ",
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
    if (!ChangeArchive(rt_, library_, kSlot,
                       [&] { library_.StoreRecord(kSlot, archive::StoreOp::kRebuild, rec); }))
      return;
    Tell(rt_, {rt_.db_status != 0 ? IndexFailure(rt_.db_status) : "Indici Ricostruiti"});
  }

  core::Runtime& rt_;
  archive::ArchiveLibrary library_;
  std::string layout_;
};

}  // namespace

void RunArcFix(core::Runtime& rt) { Utility(rt).Run(); }

int Main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  CommandLine line;
  try {
    line = ParseCommandLine(args);
  } catch (const UsageError& e) {
    std::cerr << "arcfix: " << e.what() << '\n';
    return kUsage;
  }
  if (line.verb == Verb::kHelp) {
    std::cout << HelpText();
    return kDone;
  }
  if (line.verb == Verb::kInteractive && !line.drive && !line.company && !line.year &&
      !line.workstation)
    return shared::RunProgram(shared::Program::kArcFix, RunArcFix);
  if (line.verb == Verb::kInteractive) {
    std::cerr
        << "arcfix: the options are for the script commands (arcfix --help tells the usage)\n";
    return kUsage;
  }
  return RunScript(line, std::cout, std::cerr);
}

}  // namespace suite::arcfix
