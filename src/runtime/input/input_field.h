// InputField: the run time's line editor for one field on the screen.
//
// InputField(console, result, column, row, length, kind, default_text)
//
// The field is `length` cells at (row, column), drawn in the colours
// selected when it is called, showing `default_text` (code page 437, cut to
// the field) with the cursor on its first character. A length above 256
// holds two numbers: length / 256 cells are shown and length % 256
// characters can be typed, the text scrolling inside the shown cells (5150
// shows 20 and takes 30). The field is clipped at the right edge of the
// screen.
//
// The field holds a fixed number of cells, blank-padded, as on the DOS
// screen. Keys inside the field:
//   characters    typed at the cursor if the kind takes them, else a beep;
//                 overwrite mode replaces the character under the cursor,
//                 insert mode pushes the rest right (a beep when the last
//                 cell is taken); typing past the last cell beeps
//   Left, Right   move inside the field (a beep at either end)
//   Home, End     first cell; just after the last non-blank character
//   Backspace     removes the character before the cursor
//   Del           removes the character under the cursor
//   Ins           switches insert/overwrite (the cursor turns into a block
//                 in insert mode); the mode carries over to the next field
//                 (Console::insert) and starts as overwrite
//   anything else (function keys, other control keys) beeps; F1 never
//                 reaches the field while a help is installed (console.h):
//                 the help opens and the field goes on as it stood
//
// Kinds (the first character; the case of the kind does not matter):
//   "" or " "  free text: every character; letters a-z are upper-cased
//   "N"        a number: digits, "+", "-", "." and ","
//   "A"        a letter: a-z, A-Z and the blank; upper-cased
//   "D"        a date DD/MM/YY: digits only, the "/" at the third and sixth
//              cells stay in place (they are put there if the default
//              lacks them) and the cursor steps over them; "/", "-" or "."
//              typed where a separator stands (or just after one) is taken
//              as that separator, so 15/02/99 and 150299 type the same
//              date; elsewhere it beeps; Backspace and Del
//              blank a digit instead of moving the rest; always overwrite
//   an "M" anywhere in the kind keeps the case as typed (" M", mixed case).
// Upper-casing touches only a-z, as the run time's UCASE$ did. While the
// program's input mode (Console::input_mode) is 4 (a code looked up in a
// table), letters are upper-cased whatever the kind.
//
// Leaving:
//   Enter: `result` is the edited text with trailing blanks removed
//   (leading blanks stay; a date without any digit gives ""); the field
//   shows it.
//   Esc, Tab, Up, Down, PgUp, PgDn, Ctrl+Left, Ctrl+Right, Ctrl+PgUp,
//   Ctrl+PgDn, Ctrl+N, Ctrl+Y, Ctrl+S: `result` is the key's code itself
//   (keys.h: character 27, 9, 14, 25, 19, or character 0 + the scan code).
//   The edit is abandoned and the field shows the default again, so the
//   screen keeps matching the caller's data. A result whose first
//   character is below " " is therefore a leaving key, never text.
//   A caller with keys of its own (a control or function key) names them
//   in `also_leaving`: they leave the same way instead of beeping.
//
// The cursor is shown while editing and left as it was found afterwards
// (visibility and shape); its position is left after the field.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "runtime/input/console.h"

namespace suite::input {

void InputField(Console& console, std::string& result, int column, int row, int length,
                std::string_view kind, std::string_view default_text,
                std::span<const std::string_view> also_leaving = {});

// True for the keys that leave InputField with their own code as result.
bool IsLeavingKey(std::string_view key);

}  // namespace suite::input
