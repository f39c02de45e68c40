#include "suite/ziduzo/ziduzo.h"

#include <optional>
#include <string>
#include <vector>

#include "ledger/communication_record.h"
#include "runtime/basic/numbers.h"
#include "runtime/basic/text.h"
#include "runtime/input/choice_box.h"
#include "runtime/input/console.h"
#include "runtime/input/input_field.h"
#include "runtime/input/keys.h"
#include "shared/archive/archive_library.h"
#include "shared/archive/archive_state.h"
#include "shared/error_trap.h"
#include "shared/frame.h"
#include "shared/printer/channel.h"
#include "shared/printer/routing.h"
#include "suite/ziduzo/checks.h"
#include "suite/ziduzo/communication_file.h"
#include "suite/ziduzo/form_layout.h"
#include "suite/ziduzo/pick_list.h"

namespace suite::ziduzo {
namespace {

namespace key = input::key;

constexpr int kSettingsSlot = 2;
constexpr std::string_view kPrintTarget = "*DOS";
// Shown after two blanks: the whole line keeps within the 80 columns.
constexpr std::string_view kCommandKeys =
    "Invio Modifica  F2 Registra  F4 Stampa  F5 Genera File Telematico  Esc Menu";
constexpr std::string_view kEditKeys = "Invio Campo Seguente   \x18 \x19 Campo   Esc Fine Modifica";

void Tell(core::Runtime& rt, std::vector<std::string> lines) {
  input::MessageBox(rt.console, lines, static_cast<int>(lines.size()), 0, 0, 0);
}

int Colour(core::Runtime& rt, handover::ColourName name) { return rt.block.colour[name]; }

// How many entries the telematic settings table has, when its layout is
// installed.
SettingsTable ReadSettingsTable(core::Runtime& rt) {
  archive::ArchiveLibrary library(rt);
  SettingsTable table;
  if (!library.LoadLayout(kSettingsLayout, kSettingsSlot)) return table;
  long records = 0;
  if (shared::Attempt(rt, [&] { records = library.RecordCount(kSettingsSlot); }))
    table.records = records;
  library.CloseArchive(kSettingsSlot);
  return table;
}

class Form {
 public:
  Form(core::Runtime& rt, std::int64_t rec, const ledger::CommunicationRecord& record)
      : rt_(rt), rec_(rec), record_(record) {}

  void Run() {
    Draw();
    for (;;) {
      ShowKeys(kCommandKeys);
      const std::string k = input::WaitKey(rt_.console);
      if (k == key::kEnter) {
        Edit();
      } else if (k == key::Function(2)) {
        Store();
      } else if (k == key::Function(4)) {
        Print();
      } else if (k == key::Function(5)) {
        if (changed_ && !Store()) continue;
        rt_.block.next_program_param = basic::SingleText(static_cast<float>(rec_));
        shared::ProgramExit(rt_, kTelematicProgram);
      } else if (k == key::kEsc) {
        if (Leave()) {
          rt_.block.next_program_param.clear();
          shared::ProgramExit(rt_, "");
        }
      }
    }
  }

 private:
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

  void DrawHeader() {
    screen::Screen& s = rt_.console.screen;
    s.PrintAt(kHeaderRow, 2, "Comunicazione N. " + std::to_string(rec_));
    s.PrintAt(kHeaderRow, 30, "Anno " + std::string(record_.Year()));
    s.PrintAt(kHeaderRow, 60, std::string("Trasmessa: ") + (record_.IsTransmitted() ? "SI" : "NO"));
    s.PrintAt(kHeaderRow + 1, 2,
              basic::LeftText("Azienda " + rt_.block.company_code + " " +
                                  std::string(basic::LeftText(rt_.block.company_data[2], 60)),
                              78));
  }

  void Draw() {
    shared::DrawTitleBar(rt_, shared::Program::kZiduzo);
    DrawHeader();
    for (const FormField& f : kFormFields) {
      rt_.console.screen.PrintAt(f.label_row, f.label_column, std::string(f.label));
      DrawValue(f);
    }
  }

  void Edit() {
    ShowKeys(kEditKeys);
    for (;;) {
      const FormField& f = kFormFields[static_cast<size_t>(current_)];
      const std::string before = EditText(record_, f);
      std::string result;
      input::SetTextColour(rt_.console, Colour(rt_, handover::kPromptColour));
      input::InputField(rt_.console, result, f.column, f.row, f.cells, InputKind(f), before);
      input::SetTextColour(rt_.console, Colour(rt_, handover::kNormalColour));
      if (!result.empty() && static_cast<unsigned char>(result[0]) < ' ') {
        DrawValue(f);  // as shown outside editing, not as edited
        if (result == key::kEsc || result == key::kPgDn) return;
        if (result == key::kUp && current_ > 0) --current_;
        if ((result == key::kDown || result == key::kTab) && current_ < kEditableCount - 1)
          ++current_;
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
    lines.push_back("COMUNICAZIONE ANNUALE DATI IVA - ANNO " + std::string(record_.Year()) +
                    "   Comunicazione N. " + std::to_string(rec_));
    lines.push_back("Azienda " + rt_.block.company_code + " " + rt_.block.company_data[2]);
    lines.push_back(std::string("Trasmessa: ") + (record_.IsTransmitted() ? "SI" : "NO"));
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
        put(f.label_column, std::string(f.label));
        put(f.column, value);
      }
      line.erase(line.find_last_not_of(' ') + 1);
      lines.push_back(line);
    }
    return lines;
  }

  void Print() {
    std::int16_t bridge = 0;
    int choice = 0;
    shared::Attempt(rt_, [&] { shared::SelectPrinter(rt_, bridge, kPrintTarget, choice); });
    if (!rt_.files.IsOpen(shared::kPrinterChannel)) {
      Status("Stampa non Eseguita");
      return;
    }
    for (const std::string& line : PrintLines())
      shared::Attempt(rt_, [&] { rt_.files.PrintLine(shared::kPrinterChannel, line); });
    shared::Attempt(rt_, [&] { rt_.files.Print(shared::kPrinterChannel, "\f"); });
    const bool done = shared::Attempt(
        rt_, [&] { shared::WriteRoute(rt_, bridge, kPrintTarget, "", choice, ""); });
    Status(done ? "Stampa Eseguita" : "Stampa non Completata");
  }

  core::Runtime& rt_;
  std::int64_t rec_;
  ledger::CommunicationRecord record_;
  bool changed_ = false;
  int current_ = 0;  // the editable field edited next
};

// The record the program is asked for, or 0 to go back to the menu.
std::int64_t ChooseRecord(core::Runtime& rt) {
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

void RunZiduzo(core::Runtime& rt) {
  shared::DrawTitleBar(rt, shared::Program::kZiduzo);
  shared::PathFile(rt, 1, archive::ArchiveStateOf(rt).template_path);
  shared::Attempt(rt, [&] { shared::WorkDirToggle(rt); });
  const std::int64_t rec = ChooseRecord(rt);
  std::optional<ledger::CommunicationRecord> record;
  if (rec > 0) record = ReadCommunication(rt, rec);
  if (!record) {
    rt.block.next_program_param.clear();
    shared::ProgramExit(rt, "");
  }
  Form(rt, rec, *record).Run();
}

}  // namespace suite::ziduzo
