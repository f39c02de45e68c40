// TableEditor: the one full-screen editor of every company table.
//
// It works on a TableGrid whose description says what the table is; it
// returns when the user leaves: with Esc, and the caller then saves, or
// with Ctrl+Q answered S at "Abbandonare le modifiche (S/N) ?" (N or Esc
// there goes back to the same field), and the caller saves nothing.
//
// Screen: the heading at column 13 of the heading row, "Pag.   " and the
// page number (two digits, right-aligned) at column 2 of it; each data row
// its label at column 2 and its cells at their positions, cut to the shown
// width. Opening: ClearFrom 5, the heading and the table's legends in
// TitleColour, the first page drawn.
//
// The field loop, one pass per field: the row label in PromptColour,
// AccentColour selected, HelpStep = the column, InputMode set; InputField;
// InputMode 0, the label in NormalColour, then what the result's key does
// (kEditorKeys in screen.h, the one table of the editor's keys). The text
// Enter gives is checked (the table's own check, the code rules of column
// 1: one character gets a blank, a blank code is refused, and so is a code
// of another row unless the table takes it), stored in upper case, and the
// cursor advances. A key the table does not bind (Tab), and a refusal, is
// RejectBeep and the same field again; where the beep alone does not say
// why (a page not yet full, a code missing or repeated, a table's own
// check), the reason stands on row 25 in place of the key line until the
// next key.
// A value refused before it is stored leaves the cell as it was, so that
// a refused duplicate code never reaches the file.
//
// Codes that are index keys (TableDescription::codes_are_keys): a code
// holding "\" is refused, and the status line (kStatusRow) says why
// (kBackslashInCodeText); Esc while a row the save writes (from row 1 to
// the first empty code) has such a code, one the file had when the table
// was opened, does not leave: the cursor goes to that code (its page drawn
// when it is on another) and the status line says why, so the code is
// mended before the save, which could not build the index with it. The
// status line is cleared by the next key.
//
// A number column (TableColumn::number) whose cell is longer than the
// field shows and starts the field from a shorter text of the same single
// (cell_numbers.h); Enter on that text unchanged confirms the cell itself.
//
// Insert and delete move the rows of the table's own capacity (RowsPerPage
// x PageCount rows) only: cells kept after them (the second base-account
// table inside the first one's grid) are never moved or blanked.
#pragma once

#include "runtime/core/runtime.h"
#include "tables/table_grid.h"

namespace suite::tables {

// The line editor's state back to its start (overwrite, InputMode 0);
// before every full redraw of the grid and before leaving the editor.
void EditorReset(core::Runtime& rt);

// How the user left the editor.
enum class EditorExit { kSave, kAbandon };

EditorExit TableEditor(core::Runtime& rt, TableGrid& grid);

}  // namespace suite::tables
