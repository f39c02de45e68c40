#include "shared/frame.h"

#include <algorithm>
#include <sstream>

#include "runtime/basic/numbers.h"
#include "runtime/dos/files.h"
#include "runtime/input/console.h"
#include "runtime/input/script_keys.h"
#include "shared/archive/archive_state.h"
#include "shared/error_trap.h"

namespace suite::shared {
namespace {

struct ProgramInfo {
  Program program;
  std::string_view name;
  std::string_view header;
  int header_count;
};

// One row per Program, in the enum's order.
constexpr ProgramInfo kPrograms[] = {
    {Program::kSetupCo, "SETUPCO",
     "*@inizio@*,Menu Tabelle Aziendali,Modifica Tabella Pagamenti,Modifica Tabella Iva,"
     "Modifica Tabella Sconti,Modifica Tabella Bolli,Modifica Tabella Conti Base 1,"
     "Modifica Tabella Monete,Modifica Tabella Contropartite,Modifica Tabella Conti Base 2*",
     9},
    {Program::kDavuzare, "DAVUZARE", "*@inizio@*,Aggiornamento Dati per Davuzare,*", 1},
    {Program::kVatClose, "VATCLOSE", "*@inizio@*,Iva Annuale,*", 1},
    {Program::kVatComm, "VATCOMM", "*@inizio@*,Comunicazione Annuale Dati Iva,*", 1},
    {Program::kVatFile, "VATFILE", "*@inizio@*,LIBRERIA DATA-BASE,*", 0},
    {Program::kRiroruz, "RIRORUZ", "*@inizio@*,Menu Iva Annuale,*", 1},
    {Program::kZiduzo, "ZIDUZO", "*@inizio@*,Gestione Moduli,*", 1},
    {Program::kArcFix, "ARCFIX", "*@inizio@*,Manutenzione Archivi,*", 1},
};

constexpr bool RowsInProgramOrder() {
  for (std::size_t i = 0; i < std::size(kPrograms); ++i)
    if (static_cast<std::size_t>(kPrograms[i].program) != i) return false;
  return std::size(kPrograms) == static_cast<std::size_t>(Program::kArcFix) + 1;
}
static_assert(RowsInProgramOrder());

const ProgramInfo& Info(Program program) { return kPrograms[static_cast<std::size_t>(program)]; }

int Colour(const core::Runtime& rt, handover::ColourName name) { return rt.block.colour[name]; }

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::string_view ProgramName(Program program) { return Info(program).name; }
std::string_view HeaderData(Program program) { return Info(program).header; }
int HeaderCount(Program program) { return Info(program).header_count; }

std::vector<std::string> HeaderItems(std::string_view data) {
  std::vector<std::string> items;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t comma = data.find(',', begin);
    items.push_back(
        Trimmed(data.substr(begin, comma == std::string_view::npos ? data.npos : comma - begin)));
    if (comma == std::string_view::npos) return items;
    begin = comma + 1;
  }
}

void ProgramStart(core::Runtime& rt, Program program) {
  // 1. Library state and the block members the program owns.
  rt.modules.Reset();
  rt.db_status = 0;
  rt.block.header_texts = {};
  rt.block.help_context = 0;
  rt.block.help_step = 0;

  // 2. Room for 50 DOS files.
  rt.files.RaiseDescriptorLimit(kDescriptorsNeeded);
  rt.files.SetHandleCount(kDosFiles);

  // 3. The index engine.
  float number = 0;
  core::DbCommand(rt, "X\\0", number);

  // 4, 5.
  rt.trap = MakeErrorTrap(program);
  FrameStateOf(rt).started_by = rt.block.program_name;
  rt.block.program_name = std::string(ProgramName(program));

  if (program != Program::kVatFile) {
    // 6. The header list, then the colours.
    const std::vector<std::string> items = HeaderItems(HeaderData(program));
    const int count = std::min<int>(HeaderCount(program), static_cast<int>(items.size()) - 1);
    for (int i = 0; i < count; ++i)
      rt.block.header_texts[static_cast<std::size_t>(i)] = items[static_cast<std::size_t>(i) + 1];
    input::SetTextColour(rt.console, Colour(rt, handover::kNormalColour));
    input::SetBackColour(rt.console, Colour(rt, handover::kStartBackColour));
    input::ConsoleRefresh(rt.console);
    return;
  }

  // 7. VATFILE: the archive library's start.
  rt.block.screen_rows = 25;
  PathFile(rt, 1, archive::ArchiveStateOf(rt).template_path);
  WorkDirToggle(rt);
}

void DrawTitleBar(core::Runtime& rt, Program program, std::string_view title) {
  const bool window = program == Program::kVatClose || program == Program::kDavuzare ||
                      program == Program::kVatComm;
  rt.console.screen.Clear();
  input::SetTextColour(rt.console, Colour(rt, handover::kTitleColour));
  input::DrawTitle(rt.console, title,
                   Colour(rt, window ? handover::kWindowColour : handover::kTitleColour));
  input::SetTextColour(rt.console, Colour(rt, handover::kNormalColour));
}

std::string SuccessorOf(std::string_view program_name, std::string_view next,
                        std::string_view arc_fix_flag) {
  if (!next.empty()) return std::string(next);
  if (program_name == ProgramName(Program::kVatFile) && arc_fix_flag == "S") return "ARCFIX";
  return "RIRORUZ";
}

void HandOver(core::Runtime& rt, std::string_view name) {
  float number = 0;
  core::DbCommand(rt, "K\\0", number);
  Attempt(rt, [&] { rt.files.CloseAll(); });

  // The process is replaced inside the launcher: the terminal goes back
  // just before, and is taken over again if the replacing failed after all.
  class ReleasingLauncher final : public handover::Launcher {
   public:
    explicit ReleasingLauncher(core::Runtime& runtime) : rt_(runtime) {}
    int Replace(const handover::LaunchRequest& request) override {
      rt_.ReleaseTerminal();
      const int failure = rt_.Launcher().Replace(WithScriptPosition(request));
      if (failure != 0) rt_.ReclaimTerminal();
      return failure;
    }

   private:
    // A headless run hands on how far its key script has been read, so the
    // next program goes on with the script instead of starting it again.
    handover::LaunchRequest WithScriptPosition(const handover::LaunchRequest& request) const {
      const auto* script = dynamic_cast<const input::ScriptKeys*>(rt_.console.keys);
      if (script == nullptr) return request;
      handover::LaunchRequest moved = request;
      std::erase_if(moved.variables,
                    [](const std::string& v) { return v.rfind("SUITE_KEYS_AT=", 0) == 0; });
      moved.variables.push_back("SUITE_KEYS_AT=" + std::to_string(script->Position()));
      return moved;
    }

    core::Runtime& rt_;
  } launcher(rt);

  std::ostringstream out;
  bool started = false;
  Attempt(rt, [&] {
    handover::StartProgram(name, rt.block, rt.chain, launcher, out);
    started = true;
  });
  if (started) throw ProgramEnded{0, out.str()};
}

void ProgramExit(core::Runtime& rt, std::string_view next) {
  HandOver(rt, SuccessorOf(rt.block.program_name, next, rt.block.arc_fix_flag));
  // 4. The start failed and the user chose to go on.
  rt.console.screen.Clear();
  input::ConsoleRefresh(rt.console);
  throw ProgramEnded{1, {}};
}

std::string PathFileName(const handover::SharedBlock& block) {
  std::string number = basic::IntegerText(block.workstation_no);
  std::erase(number, ' ');
  return block.data_drive + ":DBGPATH" + number + ".SYS";
}

int PathFile(core::Runtime& rt, int mode, std::string& path) {
  int number = 0;
  try {
    const std::string name = PathFileName(rt.block);
    number = rt.files.FreeFile();
    if (mode == 1) {
      rt.files.Open(number, name, dos::OpenOptions{.mode = dos::OpenMode::kInput});
      std::string line = rt.files.LineInput(number);
      rt.files.Close(number);
      path = std::move(line);
    } else {
      rt.files.Open(number, name, dos::OpenOptions{.mode = dos::OpenMode::kOutput});
      rt.files.PrintLine(number, path);
      rt.files.Close(number);
    }
    return 0;
  } catch (const RuntimeError&) {
    if (number != 0) {
      try {
        rt.files.Close(number);
      } catch (const RuntimeError&) {
        // the failure that brought us here is the one that counts
      }
    }
    if (mode == 1) path = rt.block.data_drive + ":";
    return -1;
  }
}

void WorkDirToggle(core::Runtime& rt) {
  FrameState& lib = FrameStateOf(rt);
  if (lib.saved_drive.empty()) {
    const std::string current = rt.drives.CurrentDirectoryText();  // "F:\SUB"
    lib.saved_drive = current.substr(0, 2);
    lib.saved_dir = current.substr(2);
    return;
  }
  if (rt.drives.CurrentDrive() != lib.saved_drive[0]) rt.drives.SetCurrentDrive(lib.saved_drive[0]);
  rt.drives.ChangeDir(lib.saved_dir);
}

ProgramEnded RunFrame(core::Runtime& rt, Program program,
                      const std::function<void(core::Runtime&)>& body) {
  try {
    ProgramStart(rt, program);
    body(rt);
    ProgramExit(rt, "");
  } catch (const ProgramEnded& ended) {
    return ended;
  }
}

}  // namespace suite::shared
