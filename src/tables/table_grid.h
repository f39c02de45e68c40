// The grid of the table being edited, and what tells one table from another.
//
// A TableDescription holds every figure of one table: its capacity, its
// columns (screen position, width, kind), its screen (heading, row labels,
// the texts drawn once when the editor opens), its pages and its help
// context, and the few checks a table adds to the editor's own (SETUPCO's
// table of tables gives the capacity, the pages and the help context, the
// table's describer the rest: company_tables.h). The loader
// of a table fills a TableGrid from its file, TableEditor changes it, the
// saver writes it back; none of them knows another table.
//
// Cells are numbered from 1: the cell of table row r and column c is
// (r - 1) * ColumnCount + c. An empty text is an empty cell. UsedCells is
// the number of the last cell in use: after loading the cells filled,
// while editing the highest cell the cursor was advanced to.
//
// A width above 256 carries two numbers: width / 256 characters are shown
// and width % 256 can be typed (5150 shows 20 and takes 30).
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/runtime.h"
#include "shared/screen_table.h"
#include "tables/screen.h"

namespace suite::tables {

struct TableColumn {
  int position = 0;     // screen column where the cells start
  int width = 0;        // shown and typed; see the top for widths above 256
  std::string kind;     // for InputField: " " free text, "N" number, "A" letter
  int print_shift = 0;  // printed this many columns right of the screen position
  // The cell holds a number of the record (or one computed from it): a
  // cell too long for the field shows a text that fits, and confirming
  // that text unchanged keeps the cell, so that no Enter cuts a number.
  bool number = false;

  int Shown() const { return width > 256 ? width / 256 : width; }
  int Typed() const { return width > 256 ? width % 256 : width; }
};

struct TableGrid;

// A table's own verdict on a confirmed value: taken, or refused with the
// reason the editor's status row gives (a plain false leaves the reason to
// the editor's general one).
struct CheckVerdict {
  CheckVerdict(bool is_taken) : taken(is_taken) {}  // implicit: a plain yes or no
  static CheckVerdict Refused(std::string_view why) {
    CheckVerdict verdict(false);
    verdict.reason = why;
    return verdict;
  }
  bool taken;
  std::string_view reason;  // a text of the program's own, never a temporary
};

struct TableDescription {
  int capacity = 0;  // cells
  int rows_per_page = 0;
  int page_count = 0;
  int help_context = 0;
  std::string heading;
  int heading_row = kHeadingRow;        // the heading at column 13, "Pag." at column 2
  int first_data_row = kFirstDataRow;   // screen row of a page's first row
  std::vector<std::string> row_labels;  // one per screen row of a page
  // The label of every row, for a table whose rows are all alike: the
  // row_labels are made of it.
  std::string row_label;
  std::vector<TableColumn> columns;
  // Texts the editor writes once, in TitleColour, when it opens (legends,
  // notes; screen.h).
  std::span<const shared::ScreenText> legends;
  // The code rules of column 1 (trailing blank, no blank code, unique).
  bool code_rules = true;
  // An empty or single-blank code is refused once stored.
  bool refuse_empty_code = true;
  // Column 1 is the key of the table's index: a code holding "\", which
  // no index command can carry, is refused with its reason in the status
  // line, and the editor is not left while a row the save writes has one
  // (table_editor.h). Set for the tables whose file has a code index.
  bool codes_are_keys = false;
  // Column in which InputMode is 4 while it is edited (0: none).
  int lookup_column = 0;
  // A table's own check of a confirmed value, before the code rules; a
  // verdict not taken refuses it. Empty: none.
  std::function<CheckVerdict(core::Runtime&, const TableGrid&, int row, int column,
                             const std::string& value)>
      check;
  // A code typed in column 1 that another row has already: the table may
  // take it (true), and fill the row from the other one. Empty: refused.
  std::function<bool(core::Runtime&, TableGrid&, int row, const std::string& code)> repeated_code;
  // The printout's own heading line in place of the screen heading, and
  // narrow print on a printer below kNarrowPrintWidth columns. Empty: the
  // screen heading, from column 11.
  std::string print_heading;
  // The name of the printout's CSV copy (table_printing.h); set from the
  // table's caption.
  std::string export_name;
  // What a table does once a confirmed value is stored (the currency table
  // computes the row's lira value again); the editor then draws the row's
  // other cells again. Empty: nothing.
  std::function<void(core::Runtime&, TableGrid&, int row, int column)> stored;

  int ColumnCount() const { return static_cast<int>(columns.size()); }
  // Rows the table may hold: RowsPerPage x PageCount.
  int RowCapacity() const { return rows_per_page * page_count; }
};

struct TableGrid {
  explicit TableGrid(TableDescription d)
      : description(std::move(d)), cells(static_cast<std::size_t>(description.capacity)) {}

  TableDescription description;
  std::vector<std::string> cells;  // cells[n - 1] is cell n
  int used_cells = 0;

  int ColumnCount() const { return description.ColumnCount(); }
  static int CellNumber(int row, int column, int column_count) {
    return (row - 1) * column_count + column;
  }
  int CellNumber(int row, int column) const { return CellNumber(row, column, ColumnCount()); }
  // Cell n; a number outside the capacity reads as an empty cell.
  const std::string& Cell(int n) const;
  std::string& Cell(int n);
  const std::string& At(int row, int column) const { return Cell(CellNumber(row, column)); }
  std::string& At(int row, int column) { return Cell(CellNumber(row, column)); }
};

}  // namespace suite::tables
