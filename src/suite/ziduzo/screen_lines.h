// What the form, the list of communications and the reconciliation write
// the same way: the key line, the status line, the colours of a field and
// of the rest (screen.h says which), and a print.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/runtime.h"

namespace suite::ziduzo {

// Row 23: two blanks and the keys, in the key line's colour.
void ShowKeyLine(core::Runtime& rt, std::string_view keys);

// Row 25, in NormalColour; "" clears it. The texts given fit its 80
// columns: none is cut.
void ShowStatus(core::Runtime& rt, std::string_view text);

// A value, on the field background when `editable`.
void SelectValueColours(core::Runtime& rt, bool editable);

// NormalColour on StartBackColour, the dialogue's.
void SelectNormalColours(core::Runtime& rt);

// The block's thousands mark (AmountSeparator1), "." when it holds none.
char ThousandsMark(const core::Runtime& rt);

// `lines` printed on the printer channel, as the form's F4 prints: the
// printer chosen for the target "*DOS", each line, a form feed, the print
// finish. What the status line says of it: "Stampa Eseguita", "Stampa non
// Eseguita" (no printer), "Stampa non Completata" (the finish given up).
std::string PrintOnChannel(core::Runtime& rt, const std::vector<std::string>& lines);

}  // namespace suite::ziduzo
