// What the form and the list of communications write the same way: the
// key line, the status line, and the colours of a field and of the rest
// (screen.h says which).
#pragma once

#include <string_view>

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

}  // namespace suite::ziduzo
