/*
 * Brackets a program's run: it prepares the shared runtime, draws the title and ends by handing
 * over to a successor. RunFrame drives the sequence, and the ending travels as a thrown
 * ProgramEnded, so code after ProgramExit is never reached. State for one run sits in the
 * Runtime's module states, which ProgramStart empties before anything writes to them. Failures the
 * user may retry go through Attempt, which needs the trap ProgramStart installs; PathFile instead
 * turns its failures into a return value.
 */
#include "shared/frame.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "runtime/basic/numbers.h"
#include "runtime/basic/text.h"
#include "runtime/dos/closing_guard.h"
#include "runtime/dos/dos_name.h"
#include "runtime/dos/files.h"
#include "runtime/index/command_text.h"
#include "runtime/input/console.h"
#include "runtime/input/script_keys.h"
#include "shared/colour.h"
#include "shared/error_trap.h"
#include "shared/help.h"
#include "shared/library_state.h"
#include "shared/program_main.h"

namespace suite::shared {
namespace {

constexpr int kHelpKeyColumn = 2;  // a key line's, after a blank

std::string Trimmed(std::string_view text) {
  std::string trimmed(text);
  basic::TrimBlanks(trimmed);
  return trimmed;
}

// A data drive on a network file system cannot be shared safely: the
// start is refused with what to do instead (frame.h).
void RefuseNetworkDataDrive(const core::Runtime& rt) {
  const char letter = rt.block.data_drive[0];
  const std::string_view kind = rt.drives.NetworkFileSystem(letter);
  if (kind.empty()) return;
  // Thrown outside Attempt, so no error box offers a retry: asking again would not change the kind
  // of drive.
  throw StartFailure(
      "il disco dati " + std::string(1, letter) + ": (" + rt.drives.HostRoot(letter).string() +
      ") è su un file system di rete (" + std::string(kind) +
      "). Gli indici degli archivi e i loro blocchi valgono solo tra i programmi di uno stesso "
      "computer: usati da più computer, gli archivi dell'azienda si rovinerebbero. Tenere gli "
      "archivi su un disco del computer che li ospita e, per lavorare da più postazioni, aprire "
      "da ciascuna una sessione di terminale su quel computer (ad esempio con ssh) e avviare lì "
      "il menu, ogni postazione con il proprio WorkstationNo.");
}

// The start's check of the data drive (frame.h): one box, however many
// archives the program would open on it.
void AwaitDataDrive(core::Runtime& rt) {
  // Tested once outside Attempt so that a ready drive leaves the screen uncleared.
  if (!DataDriveReady(rt)) {
    rt.console.screen.Clear();
    // The test is repeated inside the statement because Attempt reruns it after each retry answer;
    // raising here is what brings up the box.
    const bool ready = Attempt(rt, [&] {
      if (!DataDriveReady(rt)) Raise(kDiskNotReady, "data drive " + rt.block.data_drive);
    });
    // ProgramExit does not return, so the check below sees a drive that is ready and whose name is
    // exactly one letter.
    if (!ready) ProgramExit(rt, "");
  }
  RefuseNetworkDataDrive(rt);
}

}  // namespace

bool DataDriveReady(const core::Runtime& rt) {
  const std::string& drive = rt.block.data_drive;
  if (drive.size() != 1) return false;
  const char letter = drive[0];
  if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return false;
  if (!rt.drives.IsMapped(letter)) return false;
  std::error_code ec;
  // With the error_code overload a directory that cannot be examined counts as not ready instead
  // of throwing.
  return std::filesystem::is_directory(rt.drives.HostRoot(letter), ec);
}

// One item more than there are commas: "A, B,,C" gives "A", "B", "" and "C", and a trailing comma
// gives a last empty item. Empty data still gives one empty item, so the result is never empty;
// ProgramStart relies on that when it subtracts 1 from the size.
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
  rt.block.help_context = TraitsOf(program).help_context;
  rt.block.help_step = 0;

  // 2. Room for 50 DOS files.
  rt.files.RaiseDescriptorLimit(kDescriptorsNeeded);
  rt.files.SetHandleCount(kDosFiles);

  // 3. The index engine.
  core::DbCommand(rt, index::Start());

  // 4, 5.
  rt.trap = MakeErrorTrap(program);
  InstallHelp(rt, program);
  // Must come before the next line, which overwrites the starter's name, and after the module
  // reset, which would empty started_by again.
  FrameStateOf(rt).started_by = rt.block.program_name;
  rt.block.program_name = std::string(ProgramName(program));

  if (!TraitsOf(program).library_start) {
    // 6. The header list, then the colours.
    const std::vector<std::string> items = HeaderItems(HeaderData(program));
    // Item 0 is the marker and is skipped. A list shorter than HeaderCount fills only what it has:
    // with "M,A,B" and a count of 5, min(5, 2) copies "A" and "B" to texts 0 and 1, and the rest
    // stay empty.
    const int count = std::min<int>(HeaderCount(program), static_cast<int>(items.size()) - 1);
    for (int i = 0; i < count; ++i)
      rt.block.header_texts[static_cast<std::size_t>(i)] = items[static_cast<std::size_t>(i) + 1];
    input::SetTextColour(rt.console, Colour(rt, handover::kNormalColour));
    input::SetBackColour(rt.console, Colour(rt, handover::kStartBackColour));
    input::ConsoleRefresh(rt.console);
    if (TraitsOf(program).uses_data_drive) AwaitDataDrive(rt);
    return;
  }

  // Checked before PathFile, which would swallow the failure of a drive that is not ready and go
  // on with its fallback path.
  if (TraitsOf(program).uses_data_drive) AwaitDataDrive(rt);

  // 7. VATFILE: the archive library's start.
  rt.block.screen_rows = 25;
  // The result can be ignored: on failure the template path has already been set to the data drive
  // alone.
  PathFile(rt, 1, LibraryStateOf(rt).template_path);
  // The reset left saved_drive empty, so this call only remembers the directory; the next one
  // returns to it.
  WorkDirToggle(rt);
}

void DrawTitleBar(core::Runtime& rt, Program program, std::string_view title) {
  rt.console.screen.Clear();
  input::SetTextColour(rt.console, Colour(rt, handover::kTitleColour));
  input::DrawTitle(rt.console, title, Colour(rt, TraitsOf(program).title_frame));
  if (TraitsOf(program).help_key_row > 0) {
    // ShowHelpKey puts the cursor back where it found it, so placing it first decides where the
    // dialogue starts.
    rt.console.screen.Locate(4, 1);
    ShowHelpKey(rt, program);
  }
  input::SetTextColour(rt.console, Colour(rt, handover::kNormalColour));
}

// Puts back the cursor but not the colour: NormalColour is selected afterwards, whatever was
// selected before.
void ShowHelpKey(core::Runtime& rt, Program program) {
  const int row = TraitsOf(program).help_key_row;
  if (row <= 0) return;
  auto& s = rt.console.screen;
  const int cursor_row = s.CursorRow(), cursor_column = s.CursorColumn();
  input::SetTextColour(rt.console, Colour(rt, handover::kPromptColour));
  s.PrintAt(row, kHelpKeyColumn, kHelpKeyText);
  s.Locate(cursor_row, cursor_column);
  input::SetTextColour(rt.console, Colour(rt, handover::kNormalColour));
}

void DrawTitleBar(core::Runtime& rt, Program program) {
  DrawTitleBar(rt, program, TraitsOf(program).title);
}

// The order decides: a named successor wins even over the "S" flag, and an unknown program goes to
// the menu without the flag being looked at.
std::string SuccessorOf(std::string_view program_name, std::string_view next,
                        std::string_view arc_fix_flag) {
  if (!next.empty()) return std::string(next);
  const ProgramTraits* row = FindProgram(program_name);
  if (row == nullptr) return std::string(MenuProgram().name);
  if (row->arc_fix_successor && arc_fix_flag == "S")
    return std::string(ProgramName(Program::kArcFix));
  return std::string(row->successor);
}

void HandOver(core::Runtime& rt, std::string_view name) {
  core::DbCommand(rt, index::CloseAll());
  // Giving up here with Esc does not stop the hand-over; the successor is still started.
  Attempt(rt, [&] { rt.files.CloseAll(); });

  // The process is replaced inside the launcher: the terminal goes back
  // just before, and is taken over again if the replacing failed after all.
  class ReleasingLauncher final : public handover::Launcher {
   public:
    explicit ReleasingLauncher(core::Runtime& runtime) : rt_(runtime) {}
    int Replace(const handover::LaunchRequest& request) override {
      rt_.ReleaseTerminal();
      const int failure = rt_.Launcher().Replace(WithScriptPosition(request));
      // The error box for a failed start needs the terminal back. After a 0 it stays released,
      // since the program is ending.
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
      // Any inherited position goes first, so exactly one remains: "SUITE_KEYS_AT=12" received and
      // a script now at 30 hands on only "SUITE_KEYS_AT=30".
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
  // Reached with `started` false only when the user gave up, and then the function returns to
  // ProgramExit.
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
  // Blanks in the number's text must not get into the file name: workstation 3 on drive F gives
  // "F:DBGPATH3.SYS".
  std::erase(number, ' ');
  return dos::OnDrive(block.data_drive, "DBGPATH" + number + ".SYS");
}

int PathFile(core::Runtime& rt, int mode, std::string& path) {
  try {
    const std::string name = PathFileName(rt.block);
    dos::ClosingGuard file(rt.files, rt.files.FreeFile());
    const int number = file.number();
    if (mode == 1) {
      rt.files.Open(number, name, dos::OpenOptions{.mode = dos::OpenMode::kInput});
      std::string line = rt.files.LineInput(number);
      // Closed explicitly inside the try, so that a failing close also gives -1, and before `path`
      // is assigned, so that a line counts only once the whole read has succeeded.
      file.Close();
      path = std::move(line);
    } else {
      rt.files.Open(number, name, dos::OpenOptions{.mode = dos::OpenMode::kOutput});
      rt.files.PrintLine(number, path);
      file.Close();
    }
    return 0;
  } catch (const RuntimeError&) {
    if (mode == 1) path = dos::OnDrive(rt.block.data_drive, "");
    return -1;
  }
}

void WorkDirToggle(core::Runtime& rt) {
  FrameState& lib = FrameStateOf(rt);
  // An empty saved_drive marks the first call. "F:\SUB" is split into "F:" and "\SUB".
  if (lib.saved_drive.empty()) {
    const std::string current = rt.drives.CurrentDirectoryText();  // "F:\SUB"
    lib.saved_drive = current.substr(0, 2);
    lib.saved_dir = std::string(dos::WithoutDrive(current));
    return;
  }
  // The drive comes first because saved_dir names none and so applies to the current drive. If
  // ChangeDir then fails, the drive has already been switched.
  if (rt.drives.CurrentDrive() != lib.saved_drive[0]) rt.drives.SetCurrentDrive(lib.saved_drive[0]);
  rt.drives.ChangeDir(lib.saved_dir);
}

ProgramEnded RunFrame(core::Runtime& rt, Program program,
                      const std::function<void(core::Runtime&)>& body) {
  // ProgramStart belongs inside the try: giving up on the data drive ends the program from there,
  // before the body runs. Exceptions of other types pass through to the caller.
  try {
    ProgramStart(rt, program);
    body(rt);
    ProgramExit(rt, "");
  } catch (const ProgramEnded& ended) {
    return ended;
  }
}

}  // namespace suite::shared
