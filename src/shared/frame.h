// The program frame: the start-up sequence, the title bar, the hand-over
// to the next program, the path file and the working-directory toggle.
//
// A program's life is ProgramStart -> title bar -> its own work ->
// ProgramExit. RunFrame (below) runs exactly that for a program body, and
// program_main.h wraps it for an executable's main.
//
// Ending a program. ProgramExit does not call exit(): it throws
// ProgramEnded, which RunFrame catches and returns, so a test runs a whole
// program in-process and sees how it ended. The status is 0 after a
// hand-over under SUITE_NO_CHAIN (the "CHAIN NAME" line is in `output`,
// printed by the main wrapper once the terminal is given back) and after a
// test launcher accepted the start; 1 when the next program could not be
// started and the user gave up (Esc in the error box). A real start
// replaces the process and never comes back. Programs that end on their
// own (the menu at the end of the day) throw ProgramEnded themselves.
//
// ProgramStart, in this order:
//   1. Library state (every module's state in rt.modules, DbStatus)
//      emptied; of the shared block the members the program owns are
//      emptied: HeaderTexts and HelpStep; HelpContext becomes the
//      program's own (its row's `help_context`, help.h). The received
//      members are left alone, and so are
//      NextProgramParam (it carries the parameter the program was started
//      with), LastErrorText and ScreenRows, which pass on as they came.
//   2. The host's open-file limit raised to at least kDescriptorsNeeded
//      (50 DOS files, every index handle's two files, the standard streams
//      and a margin), as far as the hard limit allows, and the DOS file
//      table's handle count set to 50 (function 67h).
//   3. DbCommand "X\0".
//   4. The program's error trap installed (error_trap.h), and its help on
//      F1 (help.h).
//   5. ProgramName set ("SETUPCO", ...; VATFILE too: the original did it at
//      the top of its main routine, which makes no difference here). The
//      name it held, the program that started this one, is kept in
//      FrameState::started_by (the menu opens on it).
//   6. Programs without `library_start` in their row (all but VATFILE):
//      the HeaderData items read (the marker into a scratch text, then
//      HeaderCount items into HeaderTexts 0..n-1);
//      NormalColour selected as text colour and StartBackColour as
//      background; the display background, ScreenBackColour, is the screen
//      border of the DOS display, which a terminal does not have, so it
//      shows nothing; ConsoleRefresh.
//   7. With `library_start` (VATFILE only): ScreenRows 25, LockMode 0 (as
//      step 1 left it), TemplatePath read with PathFile mode 1,
//      WorkDirToggle once; the archive table's limits are the archive
//      library's constants (archive/slot.h). The main routine is the body
//      RunFrame runs next.
//   Programs with `uses_data_drive` in their row check the data drive once
//   before step 7 and before they draw their title: while it is not ready
//   (DataDriveReady) the screen is cleared in the program's colours and
//   the error box says "Disco non Pronto"; Enter checks again, Esc goes
//   back with ProgramExit(""), with nothing opened or changed. Without the
//   check every archive the program opens would show its own box. A ready
//   drive on a network file system (Drives::NetworkFileSystem) is refused
//   then: StartFailure, whose message says why and how to share a company
//   instead (terminal sessions on the host that holds it).
//
// ProgramExit(next):
//   1. DbCommand "K\0"; 2. every file closed; 3. the successor started:
//   `next` when not empty; otherwise ARCFIX when ArcFixFlag is "S" and the
//   program is VATFILE (the other programs have RIRORUZ as their fixed
//   successor); otherwise RIRORUZ (SuccessorOf, from the program table).
//   A failed start shows the error box ("Programma non Disponibile" for
//   53): Enter tries again, and on Esc
//   4. the screen is cleared and the program ends (status 1).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/runtime.h"
#include "runtime/handover/shared_block.h"
#include "shared/error_messages.h"
#include "shared/program_table.h"

namespace suite::shared {

// How a program ended; thrown by ProgramExit, returned by RunFrame.
struct ProgramEnded {
  int status = 0;      // the process's exit status
  std::string output;  // for standard output ("CHAIN NAME\n" under SUITE_NO_CHAIN)
};

inline constexpr int kDosFiles = 50;  // the handle count every program asks for
inline constexpr int kDescriptorsNeeded = 3 + kDosFiles + 2 * index::kMaxHandles + 16;

// The frame's own variables for the running program, in the Runtime's
// module states; emptied at every program start (step 1).
struct FrameState {
  std::string started_by;   // ProgramName as the block came: who started us
  std::string saved_drive;  // WorkDirToggle: "C:" once remembered, else empty
  std::string saved_dir;    // WorkDirToggle: the directory without its drive
};

inline FrameState& FrameStateOf(core::Runtime& rt) { return rt.modules.Of<FrameState>(); }

// The items of a header list as READ took them from DATA: split at the
// commas, blanks around each item dropped.
std::vector<std::string> HeaderItems(std::string_view data);

void ProgramStart(core::Runtime& rt, Program program);

// True when DataDrive is a drive letter whose drive is mapped onto a host
// directory that is there.
bool DataDriveReady(const core::Runtime& rt);

// Clears the screen and draws the program's title (its row's `title`):
// TitleColour selected, DrawTitle with the row's `title_frame` colour
// (WindowColour for VATCLOSE, DAVUZARE, VATCOMM; TitleColour for the
// others), then NormalColour selected for the dialogue. A row with a
// `help_key_row` gets kHelpKeyText (help.h) there, at column 2 in
// PromptColour; the cursor stays at row 4, column 1.
void DrawTitleBar(core::Runtime& rt, Program program);
// The same with a title of the caller's.
void DrawTitleBar(core::Runtime& rt, Program program, std::string_view title);
// kHelpKeyText back on the row's `help_key_row` (none: nothing), after a
// reason shown there is cleared; the cursor stays where it was.
void ShowHelpKey(core::Runtime& rt, Program program);

// The program ProgramExit starts: `next` when not empty; ARCFIX when the
// running program's row has `arc_fix_successor` (VATFILE) and ArcFixFlag is
// "S"; otherwise the row's `successor`, RIRORUZ; for a name that is no
// program of the suite, the menu (the row with `is_menu`).
std::string SuccessorOf(std::string_view program_name, std::string_view next,
                        std::string_view arc_fix_flag);

// ProgramExit steps 1-3 for the program `name`: returns only when the start
// failed and the user gave up in the error box.
void HandOver(core::Runtime& rt, std::string_view name);

[[noreturn]] void ProgramExit(core::Runtime& rt, std::string_view next);

// DataDrive + ":DBGPATH" + the workstation number without blanks + ".SYS".
std::string PathFileName(const handover::SharedBlock& block);

// Mode 1 reads the path file's first line into `path`; any other mode writes
// `path` as its only line. 0 when done, -1 on any failure, which is caught
// here (no error box); a failed read leaves `path` = DataDrive + ":".
int PathFile(core::Runtime& rt, int mode, std::string& path);

// First call: remembers the current drive ("F:") and its directory. Every
// later call makes them current again. A directory that has gone since is
// the failure of the directory change (76), for the caller's trap.
void WorkDirToggle(core::Runtime& rt);

// ProgramStart, the body, ProgramExit with no successor named; returns how
// the program ended.
ProgramEnded RunFrame(core::Runtime& rt, Program program,
                      const std::function<void(core::Runtime&)>& body);

}  // namespace suite::shared
