// arcfix on the screen: the archive utility the suite starts without
// arguments (the menu, or VATFILE's exit when ArcFixFlag is "S").
//
// RunInteractive is the program's work inside its frame (RunFrame):
//  1. The title bar; TemplatePath from the path file, the starting drive
//     and directory remembered (WorkDirToggle).
//  2. "Tracciato : " asks for a layout name (relative to TemplatePath).
//     Esc ends the work: the frame returns to the menu. A layout that does
//     not load is told in a message box and asked again.
//  3. The archive's data name, record count, key count and filter, and the
//     choice (ChoiceBox) of:
//       "Elenco e Modifica Record"  the selection list (SelectRecord) in the
//            order of a key (chosen when there are several), under the
//            filter; the record picked goes to the record form
//            (record_form.h), and the list comes back after it. An archive
//            without keys asks for a record number instead.
//       "Imposta Filtro"  the filter: conditions ("$A2='ROSSI';@A5>=1000")
//            or a parameter text of "FILTER=" clauses; empty for none. A
//            filter that cannot be read is refused with a message box.
//       "Nuovo Record"  the record form on a new record.
//       "Ricostruzione Indici"  StoreRecord "X", with its progress box.
//       "Altro Tracciato" (or Esc)  back to step 2.
//       "Fine Lavoro"  ends the work.
#pragma once

#include "runtime/core/runtime.h"

namespace suite::arcfix {

void RunInteractive(core::Runtime& rt);

}  // namespace suite::arcfix
