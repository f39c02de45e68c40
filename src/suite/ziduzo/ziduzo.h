// ZIDUZO, the suite's form program, as far as the year-end VAT programs
// use it: the form of one annual VAT communication, where the user
// completes what the communication program leaves blank, stores it, prints
// it and sends it on to the telematic file.
//
// It opens the communication NextProgramParam names, or offers the list of
// the company's communications, newest first (pick_list.h); Esc there goes
// back to the menu.
//
// The form (screen.h) opens with the keys of row 23 (kFormKeys):
//   Invio  edit the fields, from the one edited last (kEditKeys): Enter
//          takes a value and goes to the next field (after the last one
//          back to the keys); Up and Down (or Tab) take what was typed and
//          move, PgDn takes it and goes back to the keys; Esc puts the field
//          back as it was and goes back to the keys. A value refused
//          (form_values.h TakeValue) says why on the status line and the
//          field is edited again
//   F2     store (checks.h, ziduzo_archives.h): the checks' findings or
//          "Registrata." in the status line, and when the findings do not
//          fit it their count there and every one in a box; the record is
//          stored whatever they find; "Comunicazione non Registrata" when
//          the store was given up in the error box
//   F4     print the form on the printer channel (printer selection for the
//          target "*DOS", the print finish after it)
//   F5     "Genera File Telematico": with the settings entry (field 27)
//          blank, 0 or beyond the settings table (checks.h EntryRefusal)
//          the status line says so and the form stays; otherwise the record
//          stored first when it was changed, then the program it hands on
//          to (VATFILE, the program table's HandsOnTo) started with
//          NextProgramParam the record number as the number-to-text
//          conversion writes it (" 1"); a store given up stays in the form
//   F6     "Quadratura": the record's figures against the year's books
//          (ledger/reconciliation.h, reconciliation_screen.h); Esc there
//          draws the form again, changes not stored kept. A read of the
//          books given up in the error box shows no reconciliation: the
//          status line says so (kReconcileGivenUp) and the form stays
//   Esc    back to the menu (NextProgramParam emptied); with changes not
//          stored, "Registrare le Modifiche (S/N) ?" first: S stores and
//          leaves (stays when the store was given up), N leaves without,
//          any other key goes back to the form.
#pragma once

#include "runtime/core/runtime.h"

namespace suite::ziduzo {

// The whole program body; ends through ProgramExit.
void RunZiduzo(core::Runtime& rt);

// The executable's main.
int Main(int argc, char** argv);

}  // namespace suite::ziduzo
