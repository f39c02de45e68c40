// Which communication of the company the form opens.
//
// ChooseCommunication(rt) reads NextProgramParam (ParseParam):
//   "VATCOMM.DBG\!NR" + a record number (as the communication program and
//     the telematic program hand it over, " 1"): that record;
//   empty (the menu's "File Telematico Comunicazione Iva"): the list;
//   anything else, or a number that names no record of the archive: a
//     message box that says so ("Parametro non Valido", "Comunicazione N. n
//     non Presente" with the count the archive holds), then the list.
// It gives the record number, or 0 to go back to the menu.
//
// The list (PickCommunication) is a screen of its own (screen.h): the
// company, the start key "Dall'anno" with the line that says what Enter on
// it empty does, the heading of the columns (the record number, the year,
// transmitted, the active operations, the VAT due and the VAT deducted)
// and the communications under it, a page of kListLines at a time, newest
// first, in the order of a scratch index of its own (ziduzo_archives.h), as
// the communication archive has none (its programs address it by number).
//  - The start key: empty lists every communication; a year of four digits
//    lists from that year back; anything else is refused on the status
//    line, as is a year with nothing from it back. Esc goes back to the
//    menu (0).
//  - The lines (kBrowseKeys): Enter or Tab opens the current one; Up and
//    Down move, wrapping round the page; PgDn and PgUp turn the page when
//    there is one; Esc goes back to the start key.
// PickCommunication(rt) -> the record number chosen, 0 to go back to the
// menu. Told in a message box, and 0:
//  - the archive holds no communication: "Nessuna Comunicazione" for the
//    company;
//  - the scratch index cannot be built: "Indice non Creato" and the
//    engine's status (a full disk is the error box's "Disco Pieno", whose
//    Esc goes back to the menu).
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/core/runtime.h"

namespace suite::ziduzo {

// What NextProgramParam asks for.
struct Request {
  enum Kind { kList, kRecord, kBad } kind = kList;
  std::int64_t record = 0;  // kRecord: 1..
};

// Empty or blank: kList. The hand-over prefix followed by blanks and
// digits (a number of 1 or more): kRecord. Anything else: kBad.
Request ParseParam(std::string_view param);

std::int64_t ChooseCommunication(core::Runtime& rt);

std::int64_t PickCommunication(core::Runtime& rt);

}  // namespace suite::ziduzo
