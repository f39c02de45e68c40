// The 80x25 text screen the programs write on.
//
// Programs only ever write cells; a back end (backend.h) shows them. A cell
// is a code page 437 byte and a DOS attribute: low nibble the foreground
// colour 0-15, high nibble the background colour 0-15. Every byte is a
// glyph: printing byte 13 shows the note glyph, it does not move the cursor.
//
// Rows and columns count from 1, as LOCATE did. Nothing is ever written out
// of bounds: text is clipped at the edges, the cursor is kept on the screen.
//
// Invariants:
//  1. 1 <= cursor row <= 25 and 1 <= cursor column <= 80 at all times.
//  2. The selected text and background colours are each 0-15.
//  3. Every change of cells, cursor or colours bumps Version(), so a back
//     end can skip presenting a screen it has already shown.
//  4. Saved areas form a stack: RestoreArea puts back the most recently
//     saved area, at the place it was saved from, with the cursor as it was.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace suite::screen {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;

struct Cell {
  unsigned char ch{};    // code page 437 byte; 0 shows as a blank
  unsigned char attr{};  // low nibble foreground, high nibble background
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The attribute of a foreground and background colour (each 0-15).
constexpr unsigned char Attribute(int text, int back) {
  return static_cast<unsigned char>(((back & 15) << 4) | (text & 15));
}

class Screen {
 public:
  Screen() = default;

  // The cell at (row, col); a blank default cell outside the screen.
  Cell At(int row, int col) const;
  // Puts one cell; ignored outside the screen.
  void Put(int row, int col, Cell cell);
  // Fills a rectangle (corners included, clipped) with one cell.
  void Fill(int top, int left, int bottom, int right, Cell cell);

  // Moves the cursor, clamped onto the screen.
  void Locate(int row, int col);
  int CursorRow() const { return cursor_row_; }
  int CursorColumn() const { return cursor_col_; }
  void ShowCursor(bool visible);
  bool CursorVisible() const { return cursor_visible_; }
  // A block cursor marks insert mode in the line editor.
  void SetCursorBlock(bool block);
  bool CursorBlock() const { return cursor_block_; }

  // Colour selection. A value 0-15 selects that colour. A value 16-255 is a
  // whole attribute (low nibble foreground, high nibble background) and
  // selects both colours, whichever routine it is given to; values above
  // 255 count by their low byte. A negative value changes nothing.
  void SetTextColour(int value);
  void SetBackColour(int value);
  int TextColour() const { return text_; }
  int BackColour() const { return back_; }
  unsigned char SelectedAttribute() const { return Attribute(text_, back_); }

  // Writes text at the cursor in the selected colours and moves the cursor
  // past it (it stops at column 80); text past column 80 is dropped.
  void Print(std::string_view cp437);
  // Locate, then Print. Text starting left of column 1 is clipped, not
  // shifted; a row outside the screen prints nothing (the cursor is still
  // clamped onto the screen).
  void PrintAt(int row, int col, std::string_view cp437);

  // Blanks in the selected colours over the whole screen; cursor to (1, 1).
  void Clear();
  // Blanks in the selected colours from `row` to the bottom; the cursor
  // goes to the start of that row. A row below 1 clears the whole screen.
  void ClearFrom(int row);

  // Pushes the cells of a rectangle (clipped; corners given in any order)
  // together with the cursor.
  void SaveArea(int top, int left, int bottom, int right);
  // Pops the last saved area and puts it back; returns false (and does
  // nothing) when the stack is empty.
  bool RestoreArea();
  std::size_t SavedAreas() const { return saved_.size(); }

  // Row text as UTF-8, trailing blanks removed ("" outside the screen).
  std::string RowText(int row) const;
  // The screen file: 25 lines, each RowText and a line feed.
  std::string FileText() const;

  std::uint64_t Version() const { return version_; }

 private:
  struct SavedArea {
    int top{}, left{}, bottom{}, right{};
    std::vector<Cell> cells;
    int cursor_row{1}, cursor_col{1};
    bool cursor_visible{true};
  };

  static int Index(int row, int col) { return (row - 1) * kColumns + (col - 1); }
  void Touch() { ++version_; }

  std::array<Cell, kRows * kColumns> cells_{};
  int cursor_row_{1};
  int cursor_col_{1};
  bool cursor_visible_{true};
  bool cursor_block_{false};
  int text_{7};
  int back_{0};
  std::vector<SavedArea> saved_;
  std::uint64_t version_{0};
};

// Writes Screen::FileText() to `path`, replacing the file. Throws
// std::runtime_error naming the path when the file cannot be written.
void WriteScreenFile(const Screen& screen, const std::string& path);

}  // namespace suite::screen
