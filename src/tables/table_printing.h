// Table printing: Ctrl+S in the editor prints the table being edited,
// whatever the table, from its description alone. The table is not
// changed; the editor then inputs the same field again.
//
// PrintTable(rt, grid):
//   1. The printer selection for the target "*DOS" (shared/printer/
//      routing.h): the printer channel, or the bridge's file.
//   2. The page header (below), page counter 1.
//   3. Rows 1 to the row holding cell UsedCells: the row label of the row's
//      place in its page ((r - 1) mod RowsPerPage + 1) at the start of the
//      line, then every cell at its screen column (plus the column's
//      print_shift), whole: not cut to the shown width, its trailing
//      blanks left out. A cell that reaches the next cell's column pushes
//      that cell on: it follows after one blank, on the same line, so a
//      row is always one line.
//      After row r, when (r - 1) + 6 x pages printed is a multiple of the
//      page length: PageAdvance(3, 1) and the page header again.
//   4. PageAdvance(page length, rows + 6 mod page length); the end of
//      narrow print when the table printed its own heading narrow; the
//      print finish (WriteRoute).
//
// Page header: an empty line; from column 5 WorkDate (MM-DD-YYYY) as
// DD/MM/YYYY, "   -   STAMPA TABELLE   -  " and the company's name; two
// empty lines; PrintCtlTitleOn, then either the table's own print heading
// as a line of its own (after PrintCtlRuleStart, narrow print, on a
// printer below kNarrowPrintWidth columns) or the screen heading from
// column 11; PrintCtlTitleOff and the line end; an empty line. Narrow
// print ends with PrintCtlLineStart. Control texts take no column.
//
// The printer is the shared block's CurrentPrinter, with its
// PrinterPageLength and PrinterWidth; a number outside 0..8 is the error
// box (Esc: page length and width 0). A page length of 0 or less has no
// page breaks. Every print statement runs under the error trap: Enter
// prints it again, Esc gives up the rest of the printout, which is then
// finished as it stands.
//
// When SUITE_EXPORT names a folder, the print finished, the table also goes
// there as CSV (shared/printer/report_export.h), file
// `<export_name>_<company>_<year>.csv`: a header row "riga", "colonna 1"
// .. "colonna N", then for every printed row its label (without blanks
// around it) and its cells, whole, without trailing blanks. A printout
// given up in the box still has its copy: the table is all in memory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/runtime.h"
#include "shared/printer/report_export.h"
#include "tables/table_grid.h"

namespace suite::tables {

inline constexpr int kNarrowPrintWidth = 92;

void PrintTable(core::Runtime& rt, const TableGrid& grid);

// A caption as a CSV name: "Modifica Tabella Iva" as "tabella-iva" (the
// "Modifica " dropped, lower case, blanks as "-"); "tabella" for none.
std::string ExportNameOf(std::string_view caption);

std::vector<shared::CsvRow> TableRows(const TableGrid& grid);

}  // namespace suite::tables
