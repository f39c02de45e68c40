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
// The list (PickCommunication) is the selection list of the archive library
// over the layout VATCOMM.TRK, newest first, on a scratch index of its own
// (ziduzo_archives.h), as the communication archive has none (its programs
// address it by number). PickCommunication(rt) -> the record number chosen
// (Enter or Tab), 0 when the user left the list with Esc. Told in a message
// box, and 0:
//  - the layout cannot be read: "Tracciato non Leggibile" and its path;
//  - the archive holds no communication: "Nessuna Comunicazione" for the
//    company;
//  - the scratch index cannot be built: "Indice non Creato" and the
//    engine's status.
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

std::int32_t PickCommunication(core::Runtime& rt);

}  // namespace suite::ziduzo
