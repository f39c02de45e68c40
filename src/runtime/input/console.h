// The console and the run time's screen and key routines.
//
// A Console is the screen the program writes, the back end that shows it
// and the source of keys; the program's Runtime owns one and passes it to
// every routine. Reading a key without a key source is a std::logic_error;
// without a back end nothing is shown or heard.
//
// Colours are the values of the program's colour table, taken as
// Screen::SetTextColour / SetBackColour take them: 0-15 a DOS colour, 16-255
// a whole attribute.
//
// Routines (the line editor and the boxes are in input_field.h and
// choice_box.h, the printer's page advance in page_advance.h):
//  - DrawTitle(title, colour): the title frame over rows 1-3, the whole
//    width: a double frame in `colour` (as a text colour) on the selected
//    background, row 2 blank in the selected colours with the title
//    centred in it as given (leading blanks count; cut at 78 characters).
//    The cursor goes to row 4, column 1; the selected colours stay.
//  - SetTextColour, SetBackColour: select the colours later output uses.
//  - ConsoleRefresh: shows the screen now.
//  - RejectBeep: the refusal beep.
//  - SaveArea, RestoreArea(top, left, bottom, right): push a rectangle's
//    cells (and the cursor); pop the last one and put it back where it was
//    saved from (the arguments of RestoreArea name the same rectangle and
//    are not needed for that). Restoring with nothing saved does nothing.
//  - DrawBox(top, left, bottom, right, frame, fill, text): a double frame
//    drawn in colour `frame` on background `fill`, the inside blank on
//    `fill`; then `text` is selected as the text colour and `fill` as the
//    background, so that what the caller prints next stands on the box.
//    Corners may come in any order; the box is clipped to the screen.
//  - PollKey: shows the screen if it changed, then the key waiting or ""
//    (after a poll that found nothing the key source idles briefly, so
//    polling loops do not spin). Keys handed back in `typed_ahead` come
//    before the key source's.
//  - WaitKey: shows the screen, then waits for one key (`typed_ahead`
//    first too).
//  - F1, in both: while a `help` is installed, F1 is handed to it instead
//    of to the caller, and the reading goes on once it returns: WaitKey
//    waits for the next key, PollKey reports none. So every reader of keys
//    (the line editor, the boxes, the programs' own loops) answers F1
//    alike, and what was being typed stays as it was. While `help` runs F1
//    is a key like any other, so the help can read its own keys through
//    these same routines.
//  - StatusLine(text, row): the row holds the text from column 1, padded
//    with blanks to the full width, in the selected colours; "" clears it.
//    The cursor does not move.
//  - ClearFrom(row): blanks in the selected colours from `row` down.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/input/key_source.h"
#include "runtime/screen/backend.h"
#include "runtime/screen/screen.h"

namespace suite::input {

struct Console {
  screen::Screen screen;
  screen::Backend* backend{nullptr};
  KeySource* keys{nullptr};
  // The input mode the program sets for the line editor (input_field.h).
  int input_mode{0};
  // The line editor's insert/overwrite state; like the keyboard's Ins
  // state it carries over from field to field.
  bool insert{false};
  // Version of the screen last shown, so unchanged screens are not redrawn.
  std::uint64_t shown_version{~std::uint64_t{0}};
  // Keys read while the program was busy with something else (a print
  // command's wait) and handed back: PollKey and WaitKey give them first.
  std::deque<std::string> typed_ahead;
  // What F1 opens wherever a key is read (see PollKey, WaitKey); the frame
  // installs it. `helping` is true while it runs.
  std::function<void()> help;
  bool helping{false};
};

void DrawTitle(Console& console, std::string_view title, int colour);
void SetTextColour(Console& console, int colour);
void SetBackColour(Console& console, int colour);
void ConsoleRefresh(Console& console);
void RejectBeep(Console& console);
void SaveArea(Console& console, int top, int left, int bottom, int right);
void RestoreArea(Console& console, int top, int left, int bottom, int right);
void DrawBox(Console& console, int top, int left, int bottom, int right, int frame, int fill,
             int text);
std::string PollKey(Console& console);
std::string WaitKey(Console& console);
void StatusLine(Console& console, std::string_view text, int row);
void ClearFrom(Console& console, int row);

// Draws just the double frame of a rectangle in the selected colours
// (clipped). Used by the boxes; the inside is left alone.
void DrawFrame(screen::Screen& screen, int top, int left, int bottom, int right);

}  // namespace suite::input
