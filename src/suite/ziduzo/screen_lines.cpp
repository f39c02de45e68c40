#include "suite/ziduzo/screen_lines.h"

#include <string>

#include "runtime/input/console.h"
#include "shared/colour.h"
#include "suite/ziduzo/screen.h"

namespace suite::ziduzo {

using shared::Colour;

void ShowKeyLine(core::Runtime& rt, std::string_view keys) {
  input::SetTextColour(rt.console, Colour(rt, kKeysColour));
  input::StatusLine(rt.console, "  " + std::string(keys), kKeysRow);
  input::SetTextColour(rt.console, Colour(rt, handover::kNormalColour));
}

void ShowStatus(core::Runtime& rt, std::string_view text) {
  input::SetTextColour(rt.console, Colour(rt, handover::kNormalColour));
  input::StatusLine(rt.console, text, kStatusRow);
}

void SelectValueColours(core::Runtime& rt, bool editable) {
  input::SetTextColour(rt.console, Colour(rt, kValueColour));
  if (editable) input::SetBackColour(rt.console, Colour(rt, kFieldBackColour));
}

void SelectNormalColours(core::Runtime& rt) {
  input::SetTextColour(rt.console, Colour(rt, handover::kNormalColour));
  input::SetBackColour(rt.console, Colour(rt, handover::kStartBackColour));
}

}  // namespace suite::ziduzo
