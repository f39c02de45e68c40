// ZIDUZO, the suite's form program, as far as the year-end VAT programs
// use it: the form of one annual VAT communication, where the user
// completes what the communication program leaves blank, stores it, prints
// it and sends it on to the telematic file.
//
// Started with NextProgramParam (ParseParam):
//   "VATCOMM.DBG\!NR" + a record number (as the communication program and
//     the telematic program hand it over, " 1"): that record's form;
//   empty (the menu's "File Telematico Comunicazione Iva"): the company's
//     communications to choose from, newest first (pick_list.h); Esc there
//     goes back to the menu;
//   anything else, or a number that names no record of the archive: a
//     message box that says so ("Parametro non Valido", "Comunicazione N. n
//     non Presente" with the count the archive holds), then the list.
//
// The form (form_layout.h) opens with the keys of row 23:
//   Invio  edit the fields, from the one edited last: Enter takes a value
//          and goes to the next field (after the last one back to the
//          keys), Up and Down (or Tab) move, Esc or PgDn go back to the keys
//   F2     store (checks.h, communication_file.h): the checks' findings or
//          "Registrata." in the status line; the record is stored whatever
//          they find; "Comunicazione non Registrata" when the store was
//          given up in the error box
//   F4     print the form on the printer channel (printer selection for the
//          target "*DOS", the print finish after it)
//   F5     "Genera File Telematico": the record stored first when it was
//          changed, then VATFILE started with NextProgramParam the record
//          number as the number-to-text conversion writes it (" 1"); a
//          store given up stays in the form
//   Esc    back to the menu (NextProgramParam emptied); with changes not
//          stored, "Registrare le Modifiche (S/N) ?" first: S stores and
//          leaves (stays when the store was given up), N leaves without,
//          any other key goes back to the form.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/core/runtime.h"

namespace suite::ziduzo {

inline constexpr std::string_view kTelematicProgram = "VATFILE";
inline constexpr std::string_view kSettingsLayout = "TEL-TAB.TRK";

// What NextProgramParam asks for.
struct Request {
  enum Kind { kList, kRecord, kBad } kind = kList;
  std::int64_t record = 0;  // kRecord: 1..
};

// Empty or blank: kList. The hand-over prefix followed by blanks and
// digits (a number of 1 or more): kRecord. Anything else: kBad.
Request ParseParam(std::string_view param);

// The whole program body; ends through ProgramExit.
void RunZiduzo(core::Runtime& rt);

}  // namespace suite::ziduzo
