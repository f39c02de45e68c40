#include "suite/ziduzo/ziduzo.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ledger/communication_record.h"
#include "runtime/basic/numbers.h"
#include "runtime/basic/text.h"
#include "runtime/input/choice_box.h"
#include "runtime/input/console.h"
#include "runtime/input/input_field.h"
#include "shared/archive/archive_state.h"
#include "shared/colour.h"
#include "shared/frame.h"
#include "shared/printer/channel.h"
#include "shared/printer/routing.h"
#include "shared/program_main.h"
#include "shared/program_table.h"
#include "shared/statements.h"
#include "suite/ziduzo/checks.h"
#include "suite/ziduzo/form_values.h"
#include "suite/ziduzo/pick_list.h"
#include "suite/ziduzo/screen.h"
#include "suite/ziduzo/ziduzo_archives.h"

namespace suite::ziduzo {
namespace {

using shared::Colour;

constexpr std::string_view kPrintTarget = "*DOS";

// A key the user typed to leave a field, rather than its text.
bool IsControlKey(const std::string& result) {
  return !result.empty() && static_cast<unsigned char>(result[0]) < ' ';
}

class Form {
 public:
  Form(core::Runtime& rt, std::int64_t rec, const ledger::CommunicationRecord& record)
      : rt_(rt), rec_(rec), record_(record) {}

  void Run() {
    Draw();
    for (;;) {
      ShowKeys(kFormKeys.Line(kFormKeyGap));
      rt_.block.help_step = kStepForm;
      const std::optional<FormKey> action = kFormKeys.ActionOf(input::WaitKey(rt_.console));
      if (!action) continue;
      switch (*action) {
        case FormKey::kEdit:
          Edit();
          break;
        case FormKey::kStore:
          Store();
          break;
        case FormKey::kPrint:
          Print();
          break;
        case FormKey::kTelematic:
          if (!changed_ || Store()) HandOn();
          break;
        case FormKey::kLeave:
          if (Leave()) {
            rt_.block.next_program_param.clear();
            shared::ProgramExit(rt_, "");
          }
          break;
      }
    }
  }

 private:
  // To the program the form hands on to, with the record's number.
  [[noreturn]] void HandOn() {
    rt_.block.next_program_param = basic::SingleText(static_cast<float>(rec_));
    shared::ProgramExit(rt_, shared::HandsOnTo(shared::Program::kZiduzo));
  }

  void Status(std::string_view text) {
    input::SetTextColour(rt_.console, Colour(rt_, handover::kNormalColour));
    input::StatusLine(rt_.console, text, kStatusRow);
  }

  void ShowKeys(std::string_view keys) {
    input::SetTextColour(rt_.console, Colour(rt_, handover::kAccentColour));
    input::StatusLine(rt_.console, "  " + std::string(keys), kKeysRow);
    input::SetTextColour(rt_.console, Colour(rt_, handover::kNormalColour));
  }

  char Thousands() const {
    const int code = rt_.block.amount_separator1;
    return code > 0 && code < 256 ? static_cast<char>(code) : '.';
  }

  void DrawValue(const FormField& f) {
    input::SetTextColour(rt_.console, Colour(rt_, handover::kPromptColour));
    rt_.console.screen.PrintAt(f.row, f.column,
                               basic::LeftText(ShownValue(record_, f, Thousands()) +
                                                   std::string(static_cast<size_t>(f.cells), ' '),
                                               f.cells));
    input::SetTextColour(rt_.console, Colour(rt_, handover::kNormalColour));
  }

  // The value after a text of the header.
  void PrintAfter(const shared::ScreenText& text, std::string_view value) {
    rt_.console.screen.PrintAt(text.row, text.EndColumn(), value);
  }

  std::string_view Transmitted() const { return record_.IsTransmitted() ? "SI" : "NO"; }

  void DrawHeaderValues() {
    PrintAfter(kRecordNumberText, std::to_string(rec_));
    PrintAfter(kYearText, record_.Year());
    PrintAfter(kTransmittedText, Transmitted());
    PrintAfter(kCompanyText,
               basic::LeftText(rt_.block.company_code + " " +
                                   std::string(basic::LeftText(rt_.block.company_data[2], 60)),
                               kCompanyCells - static_cast<int>(kCompanyText.text.size())));
  }

  // The header again, after a store.
  void DrawHeader() {
    shared::DrawScreen(rt_.console.screen, kHeaderTexts);
    DrawHeaderValues();
  }

  void Draw() {
    shared::DrawTitleBar(rt_, shared::Program::kZiduzo);
    shared::DrawScreen(rt_.console.screen, kScreen);
    DrawHeaderValues();
    for (const FormField& f : kFormFields) DrawValue(f);
  }

  void Edit() {
    ShowKeys(kEditKeys.Line(kEditKeyGap));
    for (;;) {
      const FormField& f = kFormFields[static_cast<size_t>(current_)];
      const std::string before = EditText(record_, f);
      std::string result;
      rt_.block.help_step = static_cast<std::int16_t>(kStepFirstField + current_);
      input::SetTextColour(rt_.console, Colour(rt_, handover::kPromptColour));
      input::InputField(rt_.console, result, f.column, f.row, f.cells, InputKind(f), before);
      input::SetTextColour(rt_.console, Colour(rt_, handover::kNormalColour));
      if (IsControlKey(result)) {
        DrawValue(f);  // as shown outside editing, not as edited
        const std::optional<EditKey> action = kEditKeys.ActionOf(result);
        if (action == EditKey::kStop) return;
        if (action == EditKey::kPrevious && current_ > 0) --current_;
        if (action == EditKey::kNext && current_ < kEditableCount - 1) ++current_;
        continue;
      }
      if (result != before) {
        const std::string refused = TakeValue(record_, f, result);
        if (!refused.empty()) {
          Status(refused);
          DrawValue(f);
          continue;
        }
        changed_ = true;
        Status("Modifiche da registrare (F2)");
      }
      DrawValue(f);
      if (current_ == kEditableCount - 1) {
        current_ = 0;
        return;
      }
      ++current_;
    }
  }

  bool Store() {
    const std::vector<std::string> findings = CheckRecord(record_, ReadSettingsTable(rt_));
    const std::optional<ledger::CommunicationRecord> stored =
        StoreCommunication(rt_, rec_, record_);
    if (!stored) {
      Status("Comunicazione non Registrata");
      return false;
    }
    record_ = *stored;
    changed_ = false;
    DrawHeader();
    for (const FormField& f : kFormFields) DrawValue(f);
    Status(StatusText(findings));
    return true;
  }

  bool Leave() {
    if (!changed_) return true;
    rt_.block.help_step = kStepLeave;
    const std::string answer = input::MessageBox(
        rt_.console, {"Modifiche non Registrate", "Registrare le Modifiche (S/N) ?"}, 2, 0, 0, 0);
    const std::string upper = basic::UpperCase(answer);
    if (upper == "S") return Store();
    return upper == "N";
  }

  // The form as lines of text: the header, then every field beside its
  // label, in the order of the screen.
  std::vector<std::string> PrintLines() const {
    std::vector<std::string> lines;
    lines.push_back("COMUNICAZIONE ANNUALE DATI IVA - ANNO " + std::string(record_.Year()) + "   " +
                    std::string(kRecordNumberText.text) + std::to_string(rec_));
    lines.push_back(std::string(kCompanyText.text) + rt_.block.company_code + " " +
                    rt_.block.company_data[2]);
    lines.push_back(std::string(kTransmittedText.text) + std::string(Transmitted()));
    lines.emplace_back();
    for (int row = 6; row <= 21; ++row) {
      std::string line;
      for (const FormField& f : kFormFields) {
        if (f.row != row) continue;
        const std::string value = basic::LeftText(
            ShownValue(record_, f, Thousands()) + std::string(static_cast<size_t>(f.cells), ' '),
            f.cells);
        const auto put = [&](int column, const std::string& text) {
          if (static_cast<int>(line.size()) < column - 1)
            line.resize(static_cast<size_t>(column - 1), ' ');
          line.replace(static_cast<size_t>(column - 1), text.size(), text);
        };
        put(f.label.column, std::string(f.label.text));
        put(f.column, value);
      }
      line.erase(line.find_last_not_of(' ') + 1);
      lines.push_back(line);
    }
    return lines;
  }

  // A statement of the print whose giving up leaves out what it printed
  // and goes on with the next.
  template <class Statement>
  void Printing(Statement&& statement) {
    static_cast<void>(shared::RunStatement(rt_, std::forward<Statement>(statement)));
  }

  void Print() {
    std::int16_t bridge = 0;
    int choice = 0;
    Printing([&] { shared::SelectPrinter(rt_, bridge, kPrintTarget, choice); });
    if (!rt_.files.IsOpen(shared::kPrinterChannel)) {
      Status("Stampa non Eseguita");
      return;
    }
    for (const std::string& line : PrintLines())
      Printing([&] { rt_.files.PrintLine(shared::kPrinterChannel, line); });
    Printing([&] { rt_.files.Print(shared::kPrinterChannel, "\f"); });
    const bool done = static_cast<bool>(shared::RunStatement(
        rt_, [&] { shared::WriteRoute(rt_, bridge, kPrintTarget, "", choice, ""); }));
    Status(done ? "Stampa Eseguita" : "Stampa non Completata");
  }

  core::Runtime& rt_;
  std::int64_t rec_;
  ledger::CommunicationRecord record_;
  bool changed_ = false;
  int current_ = 0;  // the editable field edited next
};

}  // namespace

void RunZiduzo(core::Runtime& rt) {
  shared::DrawTitleBar(rt, shared::Program::kZiduzo);
  shared::PathFile(rt, 1, archive::ArchiveStateOf(rt).template_path);
  static_cast<void>(shared::RunStatement(rt, [&] { shared::WorkDirToggle(rt); }));
  rt.block.help_step = kStepList;
  const std::int64_t rec = ChooseCommunication(rt);
  std::optional<ledger::CommunicationRecord> record;
  if (rec > 0) record = ReadCommunication(rt, rec);
  if (!record) {
    rt.block.next_program_param.clear();
    shared::ProgramExit(rt, "");
  }
  Form(rt, rec, *record).Run();
}

int Main(int, char**) { return shared::RunProgram(shared::Program::kZiduzo, RunZiduzo); }

}  // namespace suite::ziduzo
