// Help on F1. The frame installs it at every program start (frame.h), in
// the run time's key reading (runtime/input/console.h), so that wherever a
// program reads a key (an input field, a question, a list, the table
// editor, a box) F1 opens the help window and, once it is closed with Esc,
// the screen is as it was, cell for cell, and the input goes on where it
// stood.
//
// What the window shows is the help file's text (help_file.h) for the
// point the program is at: HelpContext and HelpStep of the shared block,
// falling back to the context's general text, then to the program's text.
// The help file is TemplatePath + AIUTO.TXT, TemplatePath being the one
// the archive library read at start or else the first line of the path
// file (frame.h PathFile; for the menu before any company is chosen, the
// path file of the current drive). It is read afresh at every F1, so a
// change to it shows at once. When it is missing, cannot be read, is
// damaged or has no text for the point, the window holds one line that
// says so (and which file, line or section), never an error box.
//
// The window: a double frame in TitleColour on WindowColour, centred, as
// wide as the longest line (at most the screen less two columns each
// side; longer lines are wrapped at a blank), at most kHelpRows lines of
// text; its title in the top frame line, its keys in the bottom one. Up
// and Down scroll a line, PgUp and PgDn a window, Home and End go to the
// first and last line; Esc closes it; any other key beeps. The cursor is
// hidden while it shows; afterwards cursor, its shape and the selected
// colours are as they were.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/runtime.h"
#include "shared/program_table.h"

namespace suite::shared {

inline constexpr std::string_view kHelpFileName = "AIUTO.TXT";
// F1 as the key lines name it.
inline constexpr std::string_view kHelpKeyText = "F1 Aiuto";
inline constexpr int kHelpRows = 17;

// What the window shows.
struct HelpPage {
  std::string title;               // in the top frame line
  std::vector<std::string> lines;  // the text, or the one line that says why there is none
  bool found = false;              // false: `lines` is that one line
};

// The help file's DOS name: TemplatePath + kHelpFileName.
std::string HelpFilePath(core::Runtime& rt);

// The page for the point `program` is at now, from the help file read
// afresh.
HelpPage CurrentHelp(core::Runtime& rt, Program program);

// The window over the screen until Esc; the screen is given back.
void ShowHelp(core::Runtime& rt, const HelpPage& page);

// Makes F1 open ShowHelp(CurrentHelp) wherever `program` reads a key.
void InstallHelp(core::Runtime& rt, Program program);

}  // namespace suite::shared
