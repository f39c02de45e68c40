// The choice of a communication of the company, when the form is started
// without one (from the menu): the selection list of the archive library
// over the layout VATCOMM.TRK, newest first.
//
// The communication archive has no index (its programs address it by
// number), so the list gets one of its own: a scratch index named
// DataDrive + ":ZIDLST" + the workstation number, one per workstation, built
// afresh each time from the records the archive holds, on the slot's
// handle, with one key of seven characters, 9999999 less the record number,
// so that key order is newest first. It is rebuilt the way the library
// rebuilds an index ("Y\0", "C", one "B" per record, "W\1", "Y\3") and
// left on the drive for the next time.
//
// PickCommunication(rt) -> the record number chosen (Enter or Tab), 0 when
// the user left the list with Esc. Told in a message box, and 0:
//  - the layout cannot be read: "Tracciato non Leggibile" and its path;
//  - the archive holds no communication: "Nessuna Comunicazione" for the
//    company;
//  - the scratch index cannot be built: "Indice non Creato" and the
//    engine's status.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/core/runtime.h"

namespace suite::ziduzo {

inline constexpr std::string_view kLayoutName = "VATCOMM.TRK";
inline constexpr int kListSlot = 1;
inline constexpr int kListKeyLength = 7;

// The scratch key of record `rec`: "9999998" for record 1.
std::string ListKey(std::int64_t rec);

// DataDrive + ":ZIDLST" + the workstation number without blanks.
std::string ListIndexName(const core::Runtime& rt);

std::int32_t PickCommunication(core::Runtime& rt);

}  // namespace suite::ziduzo
