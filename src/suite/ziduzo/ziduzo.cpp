#include "suite/ziduzo/ziduzo.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ledger/communication_record.h"
#include "ledger/reconciliation.h"
#include "runtime/basic/numbers.h"
#include "runtime/basic/text.h"
#include "runtime/index/command_text.h"
#include "runtime/input/choice_box.h"
#include "runtime/input/console.h"
#include "runtime/input/input_field.h"
#include "shared/archive/archive_state.h"
#include "shared/frame.h"
#include "shared/printer/channel.h"
#include "shared/printer/routing.h"
#include "shared/program_main.h"
#include "shared/program_table.h"
#include "shared/statements.h"
#include "suite/ziduzo/checks.h"
#include "suite/ziduzo/form_values.h"
#include "suite/ziduzo/pick_list.h"
#include "suite/ziduzo/reconciliation_screen.h"
#include "suite/ziduzo/screen.h"
#include "suite/ziduzo/screen_lines.h"
#include "suite/ziduzo/ziduzo_archives.h"

namespace suite::ziduzo {
namespace {

// A key the user typed to leave a field, rather than its text.
bool IsControlKey(const std::string& result) {
  return !result.empty() && static_cast<unsigned char>(result[0]) < ' ';
}

// The text field `f` shows, as the line editor gives it on Enter: without
// trailing blanks, a date without any digit none.
std::string FieldText(const screen::Screen& screen, const FormField& f) {
  std::string text;
  for (int i = 0; i < f.cells; ++i) text += static_cast<char>(screen.At(f.row, f.column + i).ch);
  text.resize(basic::WithoutTrailingBlanks(text).size());
  if (f.kind == FieldKind::kDate && text.find_first_of("0123456789") == std::string::npos)
    text.clear();
  return text;
}

// Over the console's key source while one field is edited: keeps the text
// the field showed when the last key came. The line editor answers a key
// that leaves the field with the field's old text; this is what was typed
// before it.
class TypedText final : public input::KeySource {
 public:
  TypedText(input::Console& console, const FormField& field)
      : console_(console), inner_(*console.keys), field_(field) {
    console_.keys = this;
  }
  ~TypedText() override { console_.keys = &inner_; }
  TypedText(const TypedText&) = delete;
  TypedText& operator=(const TypedText&) = delete;

  std::string Poll() override { return Seen(inner_.Poll()); }
  std::string Wait() override { return Seen(inner_.Wait()); }
  double Now() override { return inner_.Now(); }
  void Idle() override { inner_.Idle(); }

  // What the field held when `key` came, if it was the last key read.
  std::optional<std::string> Before(std::string_view key) const {
    if (key != last_key_) return std::nullopt;
    return text_;
  }

 private:
  std::string Seen(std::string key) {
    if (!key.empty()) {
      last_key_ = key;
      text_ = FieldText(console_.screen, field_);
    }
    return key;
  }

  input::Console& console_;
  input::KeySource& inner_;
  const FormField& field_;
  std::string last_key_;
  std::string text_;
};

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
          if (const std::optional<std::string> refused =
                  EntryRefusal(record_, ReadSettingsTable(rt_))) {
            Status(std::string(kTelematicRefused) + *refused);
            break;
          }
          if (!changed_ || Store()) HandOn();
          break;
        case FormKey::kReconcile:
          Reconcile();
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

  void Status(std::string_view text) { ShowStatus(rt_, text); }

  void ShowKeys(std::string_view keys) { ShowKeyLine(rt_, keys); }

  void SelectValueColours(const FormField& f) { ziduzo::SelectValueColours(rt_, IsEditable(f)); }

  void SelectNormalColours() { ziduzo::SelectNormalColours(rt_); }

  char Thousands() const { return ThousandsMark(rt_); }

  void DrawValue(const FormField& f) {
    SelectValueColours(f);
    rt_.console.screen.PrintAt(f.row, f.column,
                               basic::LeftText(ShownValue(record_, f, Thousands()) +
                                                   std::string(static_cast<size_t>(f.cells), ' '),
                                               f.cells));
    SelectNormalColours();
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
      std::optional<std::string> typed;
      {
        TypedText keys(rt_.console, f);
        SelectValueColours(f);
        input::InputField(rt_.console, result, f.column, f.row, f.cells, InputKind(f), before);
        SelectNormalColours();
        typed = IsControlKey(result) ? keys.Before(result) : result;
      }
      const std::optional<EditKey> action =
          IsControlKey(result) ? kEditKeys.ActionOf(result) : EditKey::kNext;
      if (!action || *action == EditKey::kCancel) {
        DrawValue(f);  // as it was
        if (action) return;
        continue;  // a key the form does not bind: the field again
      }
      if (typed && *typed != before) {
        const std::string refused = TakeValue(record_, f, *typed);
        if (!refused.empty()) {
          Status(refused);
          DrawValue(f);
          continue;
        }
        changed_ = true;
        Status("Modifiche da registrare (F2)");
      }
      DrawValue(f);
      if (*action == EditKey::kStop) return;
      if (*action == EditKey::kPrevious) {
        if (current_ > 0) --current_;
      } else if (current_ < kEditableCount - 1) {
        ++current_;
      } else if (!IsControlKey(result)) {
        current_ = 0;  // Enter on the last field: back to the form's keys
        return;
      }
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
    // The menu's status line says what became of the record; leaving
    // untouched, the form keeps what the program before it said.
    rt_.block.SetExitSummary("comunicazione n. " + std::to_string(rec_) + " registrata");
    DrawHeader();
    for (const FormField& f : kFormFields) DrawValue(f);
    Status(StatusText(findings));
    if (const std::vector<std::string> box = FindingsBox(findings); !box.empty())
      input::MessageBox(rt_.console, box, static_cast<int>(box.size()), 0, 0, 0);
    return true;
  }

  bool Leave() {
    if (!changed_) return true;
    rt_.block.help_step = kStepLeave;
    const std::string answer = input::MessageBox(
        rt_.console, {"Modifiche non Registrate", "Registrare le Modifiche (S/N) ?"}, 2, 0, 0, 0);
    const std::string upper = basic::UpperCase(answer);
    if (upper == "S") return Store();
    if (upper != "N") return false;
    rt_.block.SetExitSummary("comunicazione n. " + std::to_string(rec_) +
                             ": modifiche non registrate");
    return true;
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

  void Print() { Status(PrintOnChannel(rt_, PrintLines())); }

  // The record's figures against the books; the form again after Esc
  // there, its edits not yet stored kept as they were.
  void Reconcile() {
    const std::string work_year = basic::RightText(rt_.block.work_date, 4);
    if (record_.Year() != work_year) {
      Status(std::string(kReconcileOtherYear) + std::string(record_.Year()) +
             std::string(kReconcileWorkYear) + work_year);
      return;
    }
    const shared::Result<ledger::Reconciliation> r = ledger::Reconcile(rt_, record_, rec_);
    // The reconciliation closes the files it read but leaves the journal's,
    // the codes' and the lines' indexes on their channels; the form holds
    // no index of its own between steps, so they all go now.
    float number = 0;
    core::DbCommand(rt_, index::CloseAll(), number);
    if (!r) {
      Status(kReconcileGivenUp);
      return;
    }
    ShowReconciliation(rt_,
                       {rec_, std::string(record_.Year()),
                        rt_.block.company_code + " " + rt_.block.company_data[2]},
                       *r);
    Draw();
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
