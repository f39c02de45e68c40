// ARCFIX, the suite's archive utility: it keeps any archive a layout file
// describes. Without arguments it is the interactive utility the suite
// starts (the menu, or VATFILE's exit when ArcFixFlag is "S"); with a
// command it carries out that one command for a script (script.h), without
// a screen. The command line is command_line.h's.
//
// RunArcFix is the interactive program's work inside its frame (RunFrame):
//  1. The title bar; TemplatePath from the path file, the starting drive
//     and directory remembered (WorkDirToggle).
//  2. "Tracciato : " asks for a layout name (relative to TemplatePath).
//     Esc ends the work: the frame returns to the menu. A layout that does
//     not load is told in a message box and asked again.
//  3. The archive's data name, record count, key count and filter, and the
//     choice (ChoiceBox, screen.h kArchiveMenu) of:
//       "Elenco e Modifica Record"  the selection list (SelectRecord) in the
//            order of a key (chosen when there are several), under the
//            filter; the record picked goes to the record form
//            (record_form.h), and the list comes back after it. An archive
//            without keys asks for a record number instead.
//       "Imposta Filtro"  the filter: conditions ("$A2='ROSSI';@A5>=1000")
//            or a parameter text of "FILTER=" clauses; empty for none. A
//            filter that cannot be read is refused with a message box.
//       "Nuovo Record"  the record form on a new record.
//       "Ricostruzione Indici"  StoreRecord "X", with its progress box, as
//            one change of the archive (arcfix_archives.h ChangeArchive).
//       "Altro Tracciato" (or Esc)  back to step 2.
//       "Fine Lavoro"  ends the work.
//
// Main: --help prints the usage (status 0); a command line that cannot be
// read is told on standard error (status 2); no command and no option runs
// the interactive program (shared::RunProgram), a command runs the script
// (script.h RunScript), options without a command are refused (status 2).
#pragma once

#include "runtime/core/runtime.h"

namespace suite::arcfix {

void RunArcFix(core::Runtime& rt);

// The executable's main.
int Main(int argc, char** argv);

}  // namespace suite::arcfix
