/*
 * Writes the key and status rows, switches the console's colours and prints a list of lines. A
 * colour selected here stays on the console, so callers select the normal colours again after
 * drawing a value. The print runs its steps as guarded statements and returns its outcome as text
 * for the caller to show.
 */
#include "suite/ziduzo/screen_lines.h"

#include <string>
#include <utility>

#include <cstdint>

#include "runtime/input/console.h"
#include "shared/colour.h"
#include "shared/printer/channel.h"
#include "shared/printer/routing.h"
#include "shared/statements.h"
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
  // A read-only value keeps the background already selected, so the normal one must be in force
  // before.
  if (editable) input::SetBackColour(rt.console, Colour(rt, kFieldBackColour));
}

void SelectNormalColours(core::Runtime& rt) {
  input::SetTextColour(rt.console, Colour(rt, handover::kNormalColour));
  input::SetBackColour(rt.console, Colour(rt, handover::kStartBackColour));
}

char ThousandsMark(const core::Runtime& rt) {
  const int code = rt.block.amount_separator1;
  // Only 1 to 255 fits one character: 44 gives ',', while 0 or 300 gives '.'.
  return code > 0 && code < 256 ? static_cast<char>(code) : '.';
}

namespace {
constexpr std::string_view kPrintTarget = "*DOS";

// A statement of the print whose giving up leaves out what it printed and
// goes on with the next.
template <class Statement>
void Printing(core::Runtime& rt, Statement&& statement) {
  static_cast<void>(shared::RunStatement(rt, std::forward<Statement>(statement)));
}
}  // namespace

std::string PrintOnChannel(core::Runtime& rt, const std::vector<std::string>& lines) {
  std::int16_t bridge = 0;
  int choice = 0;
  Printing(rt, [&] { shared::SelectPrinter(rt, bridge, kPrintTarget, choice); });
  // Printing drops a given-up selection, so the open channel is what tells whether there is a
  // printer.
  if (!rt.files.IsOpen(shared::kPrinterChannel)) return "Stampa non Eseguita";
  for (const std::string& line : lines)
    Printing(rt, [&] { rt.files.PrintLine(shared::kPrinterChannel, line); });
  Printing(rt, [&] { rt.files.Print(shared::kPrinterChannel, "\f"); });
  // Only this step's result is kept: a line given up earlier still ends in "Stampa Eseguita".
  const bool done = static_cast<bool>(shared::RunStatement(
      rt, [&] { shared::WriteRoute(rt, bridge, kPrintTarget, "", choice, ""); }));
  return done ? "Stampa Eseguita" : "Stampa non Completata";
}

}  // namespace suite::ziduzo
