#include "tables/table_editor.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/basic/text.h"
#include "runtime/input/choice_box.h"
#include "runtime/input/console.h"
#include "runtime/input/input_field.h"
#include "shared/colour.h"
#include "shared/screen_table.h"
#include "tables/cell_numbers.h"
#include "tables/screen.h"
#include "tables/table_printing.h"

namespace suite::tables {
namespace {

using handover::kAccentColour;
using handover::kNormalColour;
using handover::kPromptColour;
using handover::kTitleColour;

constexpr int kLookupInputMode = 4;

std::string TwoDigits(int n) {
  std::string text = std::to_string(n);
  if (text.size() < 2) text.insert(0, 2 - text.size(), ' ');
  return text;
}

std::string WithoutTrailingBlanks(const std::string& text) {
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The key a field's result is (screen.h): Enter for a text, a row of the
// key table for a key's code; nothing for a key the table has no use for
// (Tab), which is no value either.
std::optional<EditorKey> KeyOf(const std::string& result) {
  if (result.empty() || static_cast<unsigned char>(result[0]) >= ' ') return EditorKey::kConfirm;
  return kEditorKeys.ActionOf(result);
}

// The table's keys that the field must leave on besides its own: every
// code of the table (those it leaves on anyway change nothing).
// F1 is not among them: the help answers it inside the field.
constexpr auto kFieldLeavingKeys = [] {
  std::array<std::string_view, std::size(kEditorKeyRows) - 1> keys{};
  std::size_t n = 0;
  for (const auto& row : kEditorKeyRows)
    if (row.action != EditorKey::kHelp) keys[n++] = row.key;
  return keys;
}();

class Editor {
 public:
  Editor(core::Runtime& rt, TableGrid& grid)
      : rt_(rt), grid_(grid), d_(grid.description), columns_(grid.ColumnCount()) {}

  EditorExit Run() {
    Open();
    for (;;) {
      if (const std::optional<EditorExit> left = Field()) return *left;
    }
  }

 private:
  int RowsPerPage() const { return d_.rows_per_page; }
  int LastRowOfPage() const { return anchor_ + RowsPerPage() - 1; }
  int Page() const { return LastRowOfPage() / RowsPerPage(); }
  int ScreenRow(int row) const { return d_.first_data_row + (row - anchor_); }
  int CapacityRows() const {
    return std::min(d_.RowCapacity(), static_cast<int>(grid_.cells.size()) / columns_);
  }
  void Select(handover::ColourName colour) {
    input::SetTextColour(rt_.console, shared::Colour(rt_, colour));
  }
  const std::string& Label(int row) const {
    static const std::string kNone;
    const auto i = static_cast<std::size_t>(row - anchor_);
    return i < d_.row_labels.size() ? d_.row_labels[i] : kNone;
  }
  void WriteLabel(handover::ColourName colour) {
    Select(colour);
    rt_.console.screen.PrintAt(ScreenRow(row_), kLabelColumn, Label(row_));
  }

  void Open() {
    anchor_ = 1;
    input::ClearFrom(rt_.console, kOpenClearRow);
    Select(kTitleColour);
    rt_.console.screen.PrintAt(d_.heading_row, kHeadingColumn, d_.heading);
    shared::DrawScreen(rt_.console.screen, d_.legends);
    DrawPage();
  }

  const TableColumn& ColumnAt(int c) const { return d_.columns[static_cast<std::size_t>(c - 1)]; }

  // The text a cell shows and its field starts from.
  std::string Shown(int row, int c) const {
    const TableColumn& column = ColumnAt(c);
    const std::string& cell = grid_.At(row, c);
    return column.number ? FittedNumberCell(cell, column.Shown()) : cell;
  }

  void DrawCells(int row) {
    for (int c = 1; c <= columns_; ++c)
      rt_.console.screen.PrintAt(ScreenRow(row), ColumnAt(c).position,
                                 basic::LeftText(Shown(row, c), ColumnAt(c).Shown()));
  }

  void DrawRow(int row) {
    Select(kNormalColour);
    DrawCells(row);
  }

  void DrawPage() {
    Select(kNormalColour);
    for (int row = anchor_; row <= LastRowOfPage(); ++row) {
      rt_.console.screen.PrintAt(ScreenRow(row), kLabelColumn, Label(row));
      DrawCells(row);
    }
    rt_.console.screen.PrintAt(d_.heading_row, kPageColumn,
                               std::string(kPageText) + TwoDigits(Page()));
    row_ = anchor_;
    column_ = 1;
  }

  // The cells of the current row but one, as a table's stored hook left
  // them.
  void DrawRowExcept(int skipped) {
    for (int c = 1; c <= columns_; ++c) {
      if (c == skipped) continue;
      const TableColumn& column = ColumnAt(c);
      rt_.console.screen.PrintAt(
          ScreenRow(row_), column.position,
          basic::LeftText(
              Shown(row_, c) + std::string(static_cast<std::size_t>(column.Shown()), ' '),
              column.Shown()));
    }
  }

  void ChangePage(int anchor) {
    EditorReset(rt_);
    input::ClearFrom(rt_.console, kPageClearRow);
    anchor_ = anchor;
    DrawPage();
  }

  // Insert and delete: the page holding the current row drawn again, its
  // cells blanked first as wide as they are shown.
  void RedrawRowsPage() {
    anchor_ = (row_ - 1) / RowsPerPage() * RowsPerPage() + 1;
    EditorReset(rt_);
    Select(kNormalColour);
    for (int row = anchor_; row <= LastRowOfPage(); ++row)
      for (const TableColumn& column : d_.columns)
        rt_.console.screen.PrintAt(ScreenRow(row), column.position,
                                   std::string(static_cast<std::size_t>(column.Shown()), ' '));
    DrawPage();
  }

  // The key line, or the reason of the last refusal in its place (once:
  // the next key brings the key line back).
  void WriteKeyLine() {
    Select(reason_.empty() ? kNormalColour : kPromptColour);
    input::StatusLine(rt_.console, reason_.empty() ? kEditorKeys.Line() : reason_, kKeyLineRow);
    reason_ = {};
  }

  // A refusal that says why on the key line.
  bool Refuse(std::string_view reason) {
    reason_ = reason;
    return false;
  }

  // Ctrl+Q: S leaves, N or Esc goes back to the field.
  bool AbandonConfirmed() {
    Select(kNormalColour);
    for (;;) {
      const std::string key =
          input::MessageBox(rt_.console, {std::string(kAbandonQuestion)}, 1, -1, 0, 0);
      if (const std::optional<AbandonAnswer> answer =
              kAbandonAnswers.ActionOf(basic::UpperCase(key)))
        return *answer == AbandonAnswer::kYes;
    }
  }

  // One field input; how the user left, or nothing to go on.
  std::optional<EditorExit> Field() {
    WriteKeyLine();
    WriteLabel(kPromptColour);
    Select(kAccentColour);
    rt_.block.help_step = static_cast<std::int16_t>(column_);
    rt_.console.input_mode = d_.lookup_column == column_ ? kLookupInputMode : 0;
    const TableColumn& column = ColumnAt(column_);
    const std::string shown = Shown(row_, column_);
    std::string result;
    input::InputField(rt_.console, result, column.position, ScreenRow(row_), column.width,
                      column.kind, shown, kFieldLeavingKeys);
    rt_.console.input_mode = 0;
    WriteLabel(kNormalColour);
    // A number the field was given in another form than its cell (shorter,
    // rounded or cut), confirmed as it was given: the cell itself is the
    // value, so that no Enter replaces a number with the field's form.
    const std::string& cell = grid_.At(row_, column_);
    const std::string given = basic::LeftText(shown, column.Typed());
    if (column.number && given != cell && result == WithoutTrailingBlanks(given)) result = cell;

    const std::optional<EditorKey> key = KeyOf(result);
    if (key == EditorKey::kLeave && GoToUnsavableCode()) {
      input::RejectBeep(rt_.console);
      return std::nullopt;
    }
    if (key == EditorKey::kLeave) {
      EditorReset(rt_);
      grid_.used_cells = 0;
      return EditorExit::kSave;
    }
    if (key == EditorKey::kAbandon) {
      if (!AbandonConfirmed()) return std::nullopt;
      EditorReset(rt_);
      return EditorExit::kAbandon;
    }
    if (!key || !Act(*key, result)) input::RejectBeep(rt_.console);
    return std::nullopt;
  }

  // What a key does; `result` is the text Enter confirmed. False refuses
  // it.
  bool Act(EditorKey key, const std::string& result) {
    switch (key) {
      case EditorKey::kConfirm:
        return Confirm(result);
      case EditorKey::kSkip:  // advance without checking
        if (column_ == 1 && grid_.At(row_, 1).empty()) return Refuse(kCodeFirstText);
        return Advance();
      case EditorKey::kBack:  // one column left, from column 1 to the row above
        if (column_ > 1) {
          --column_;
          return true;
        }
        if (row_ == anchor_) return false;
        --row_;
        column_ = columns_;
        return true;
      case EditorKey::kRowUp:
        if (row_ == anchor_) return false;
        --row_;
        return true;
      case EditorKey::kRowDown: {  // only below a row with a code
        if (row_ == LastRowOfPage()) return Refuse(kLastRowText);
        const std::string& code = column_ == 1 ? grid_.At(row_, 1) : grid_.At(row_ + 1, 1);
        if (!(code > " ")) return Refuse(column_ == 1 ? kCodeFirstText : kNoCodeBelowText);
        ++row_;
        return true;
      }
      case EditorKey::kPageUp:
        if (Page() == 1) return false;
        ChangePage(anchor_ - RowsPerPage());
        return true;
      case EditorKey::kPageDown:  // once the page is filled down to its last-but-one row
        if (Page() == d_.page_count) return Refuse(kLastPageText);
        if (grid_.used_cells < columns_ * (LastRowOfPage() - 1)) return Refuse(kPageNotFilledText);
        ChangePage(anchor_ + RowsPerPage());
        return true;
      case EditorKey::kFirstPage:
        if (Page() == 1) return false;
        ChangePage(1);
        return true;
      case EditorKey::kPageAfterLastCell: {  // the page holding cell UsedCells + 1
        const int target_row = grid_.used_cells / columns_ + 1;
        const int target = std::min((target_row - 1) / RowsPerPage() + 1, d_.page_count);
        if (Page() == d_.page_count || Page() == target) return false;
        ChangePage((target - 1) * RowsPerPage() + 1);
        return true;
      }
      case EditorKey::kInsertRow:
        if (column_ != 1) return Refuse(kCodeColumnOnlyText);
        InsertRow();
        return true;
      case EditorKey::kDeleteRow:
        if (column_ != 1) return Refuse(kCodeColumnOnlyText);
        DeleteRow();
        return true;
      case EditorKey::kPrint:  // then the same field
        PrintTable(rt_, grid_);
        return true;
      case EditorKey::kLeave:
      case EditorKey::kAbandon:
        break;  // Field leaves
      case EditorKey::kHelp:
        break;  // answered inside the field, never here
    }
    return false;
  }

  bool Confirm(std::string value) {
    if (column_ == 1 && d_.codes_are_keys && HoldsBackslash(value))
      return Refuse(kBackslashInCodeText);
    if (d_.check) {
      const CheckVerdict verdict = d_.check(rt_, grid_, row_, column_, value);
      if (!verdict.taken)
        return Refuse(verdict.reason.empty() ? kValueRefusedText : verdict.reason);
    }
    if (column_ == 1 && d_.code_rules) {
      if (value.size() == 1) value += ' ';
      if (value == "  ") return Refuse(kEmptyCodeText);
      if (IsCodeOfAnotherRow(basic::UpperCase(value))) {
        // A table that asks (payment terms) was answered: no reason to add.
        if (!d_.repeated_code) return Refuse(kRepeatedCodeText);
        if (!d_.repeated_code(rt_, grid_, row_, basic::UpperCase(value))) return false;
        DrawRow(row_);  // what the table took from the other row shows at once
      }
    }
    std::string& cell = grid_.At(row_, column_);
    cell = basic::UpperCase(value);
    if (d_.stored) {
      d_.stored(rt_, grid_, row_, column_);
      DrawRowExcept(column_);
    }
    if (column_ == 1 && d_.refuse_empty_code && (cell.empty() || cell == " "))
      return Refuse(kEmptyCodeText);
    return Advance();
  }

  static bool HoldsBackslash(const std::string& code) {
    return code.find('\\') != std::string::npos;
  }

  // The first code the save would write that no index can take: the
  // cursor on it and the reason shown; false when there is none.
  bool GoToUnsavableCode() {
    if (!d_.codes_are_keys) return false;
    for (int row = 1; row <= CapacityRows() && !grid_.At(row, 1).empty(); ++row) {
      if (!HoldsBackslash(grid_.At(row, 1))) continue;
      const int anchor = (row - 1) / RowsPerPage() * RowsPerPage() + 1;
      if (anchor != anchor_) ChangePage(anchor);
      row_ = row;
      column_ = 1;
      Refuse(kBackslashInCodeText);
      return true;
    }
    return false;
  }

  // Cells loaded from a file keep their blanks ("R01       "), cells typed
  // have none: the codes compare without their trailing blanks.
  bool IsCodeOfAnotherRow(const std::string& code) const {
    const std::string wanted = WithoutTrailingBlanks(code);
    const int last = std::min(grid_.used_cells, CapacityRows() * columns_);
    for (int row = 1; grid_.CellNumber(row, 1) <= last; ++row)
      if (row != row_ && WithoutTrailingBlanks(grid_.At(row, 1)) == wanted) return true;
    return false;
  }

  // To the next column, or to column 1 of the next row; not past the
  // page's last row.
  bool Advance() {
    if (column_ < columns_) {
      ++column_;
    } else {
      if (row_ == LastRowOfPage()) return Refuse(kLastRowText);
      ++row_;
      column_ = 1;
    }
    grid_.used_cells = std::max(grid_.used_cells, grid_.CellNumber(row_, column_));
    return true;
  }

  void InsertRow() {
    const int rows = CapacityRows();
    for (int row = rows; row > row_; --row)
      for (int c = 1; c <= columns_; ++c) grid_.At(row, c) = grid_.At(row - 1, c);
    for (int c = 1; c <= columns_; ++c) grid_.At(row_, c).clear();
    if (grid_.used_cells <= d_.RowCapacity() * columns_ - columns_) grid_.used_cells += columns_;
    RedrawRowsPage();
  }

  void DeleteRow() {
    const int rows = CapacityRows();
    for (int row = row_; row < rows; ++row)
      for (int c = 1; c <= columns_; ++c) grid_.At(row, c) = grid_.At(row + 1, c);
    for (int c = 1; c <= columns_; ++c) grid_.At(rows, c).clear();
    // The last used row shows blanks, so the saver still writes as many
    // rows as before.
    const int last = std::min(grid_.used_cells, rows * columns_);
    for (int n = std::max(1, last - columns_ + 1); n <= last; ++n) grid_.Cell(n) = " ";
    RedrawRowsPage();
  }

  core::Runtime& rt_;
  TableGrid& grid_;
  const TableDescription& d_;
  const int columns_;
  int anchor_ = 1;  // the page's first table row
  int row_ = 1;     // the current table row
  int column_ = 1;
  std::string_view reason_;  // of the last refusal, for the key line
};

}  // namespace

void EditorReset(core::Runtime& rt) {
  rt.console.insert = false;
  rt.console.input_mode = 0;
}

EditorExit TableEditor(core::Runtime& rt, TableGrid& grid) { return Editor(rt, grid).Run(); }

}  // namespace suite::tables
