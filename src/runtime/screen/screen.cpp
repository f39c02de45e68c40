#include "runtime/screen/screen.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <utility>

#include "runtime/basic/cp437.h"
#include "runtime/basic/text.h"

namespace suite::screen {
namespace {

bool OnScreen(int row, int col) { return row >= 1 && row <= kRows && col >= 1 && col <= kColumns; }

// Orders and clips a rectangle; false when nothing of it is on the screen.
bool ClipRect(int& top, int& left, int& bottom, int& right) {
  if (top > bottom) std::swap(top, bottom);
  if (left > right) std::swap(left, right);
  top = std::max(top, 1);
  left = std::max(left, 1);
  bottom = std::min(bottom, kRows);
  right = std::min(right, kColumns);
  return top <= bottom && left <= right;
}

}  // namespace

Cell Screen::At(int row, int col) const {
  return OnScreen(row, col) ? cells_[Index(row, col)] : Cell{};
}

void Screen::Put(int row, int col, Cell cell) {
  if (!OnScreen(row, col)) return;
  cells_[Index(row, col)] = cell;
  Touch();
}

void Screen::Fill(int top, int left, int bottom, int right, Cell cell) {
  if (!ClipRect(top, left, bottom, right)) return;
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) cells_[Index(r, c)] = cell;
  Touch();
}

void Screen::Locate(int row, int col) {
  cursor_row_ = std::clamp(row, 1, kRows);
  cursor_col_ = std::clamp(col, 1, kColumns);
  Touch();
}

void Screen::ShowCursor(bool visible) {
  cursor_visible_ = visible;
  Touch();
}

void Screen::SetCursorBlock(bool block) {
  cursor_block_ = block;
  Touch();
}

void Screen::SetTextColour(int value) {
  if (value < 0) return;
  value &= 0xFF;
  text_ = value & 15;
  if (value > 15) back_ = value >> 4;
  Touch();
}

void Screen::SetBackColour(int value) {
  if (value < 0) return;
  value &= 0xFF;
  if (value > 15) {
    text_ = value & 15;
    back_ = value >> 4;
  } else {
    back_ = value;
  }
  Touch();
}

void Screen::Print(std::string_view cp437) { PrintAt(cursor_row_, cursor_col_, cp437); }

void Screen::PrintAt(int row, int col, std::string_view cp437) {
  const unsigned char attr = SelectedAttribute();
  int c = col;
  for (const char ch : cp437) {
    if (c > kColumns) break;
    if (OnScreen(row, c)) cells_[Index(row, c)] = Cell{static_cast<unsigned char>(ch), attr};
    ++c;
  }
  Locate(row, c);
}

void Screen::Clear() {
  Fill(1, 1, kRows, kColumns, Cell{' ', SelectedAttribute()});
  Locate(1, 1);
}

void Screen::ClearFrom(int row) {
  row = std::max(row, 1);
  if (row > kRows) return;
  Fill(row, 1, kRows, kColumns, Cell{' ', SelectedAttribute()});
  Locate(row, 1);
}

void Screen::SaveArea(int top, int left, int bottom, int right) {
  SavedArea area;
  area.cursor_row = cursor_row_;
  area.cursor_col = cursor_col_;
  area.cursor_visible = cursor_visible_;
  if (ClipRect(top, left, bottom, right)) {
    area.top = top;
    area.left = left;
    area.bottom = bottom;
    area.right = right;
    for (int r = top; r <= bottom; ++r)
      for (int c = left; c <= right; ++c) area.cells.push_back(cells_[Index(r, c)]);
  }
  saved_.push_back(std::move(area));
}

bool Screen::RestoreArea() {
  if (saved_.empty()) return false;
  const SavedArea area = std::move(saved_.back());
  saved_.pop_back();
  std::size_t i = 0;
  if (!area.cells.empty())
    for (int r = area.top; r <= area.bottom; ++r)
      for (int c = area.left; c <= area.right; ++c) cells_[Index(r, c)] = area.cells[i++];
  cursor_row_ = area.cursor_row;
  cursor_col_ = area.cursor_col;
  cursor_visible_ = area.cursor_visible;
  Touch();
  return true;
}

std::string Screen::RowText(int row) const {
  if (row < 1 || row > kRows) return {};
  std::string bytes;
  for (int c = 1; c <= kColumns; ++c) bytes.push_back(static_cast<char>(cells_[Index(row, c)].ch));
  std::string text = basic::Cp437ToUtf8(bytes);  // byte 0 becomes a blank here
  text.resize(basic::WithoutTrailingBlanks(text).size());
  return text;
}

std::string Screen::FileText() const {
  std::string text;
  for (int r = 1; r <= kRows; ++r) {
    text += RowText(r);
    text += '\n';
  }
  return text;
}

void WriteScreenFile(const Screen& screen, const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out << screen.FileText();
  if (!out || !out.flush()) throw std::runtime_error("cannot write screen file " + path);
}

}  // namespace suite::screen
