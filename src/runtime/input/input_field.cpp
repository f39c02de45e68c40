#include "runtime/input/input_field.h"

#include <algorithm>

#include "runtime/basic/text.h"
#include "runtime/input/keys.h"

namespace suite::input {
namespace {

enum class Class { kFree, kNumber, kLetter, kDate };

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// One field being edited. Cells are indexed from 0; the cursor runs from 0
// to `typed` (just past the last cell).
class Editor {
 public:
  Editor(Console& console, int column, int row, int length, std::string_view kind,
         std::string_view default_text, std::span<const std::string_view> also_leaving)
      : console_(console), screen_(console.screen), also_leaving_(also_leaving) {
    column_ = std::clamp(column, 1, screen::kColumns);
    row_ = row;
    length = std::max(length, 1);
    if (length > 256) {
      shown_ = length / 256;
      typed_ = length % 256;
      if (typed_ == 0) typed_ = shown_;
    } else {
      shown_ = typed_ = length;
    }
    shown_ = std::min(shown_, screen::kColumns + 1 - column_);

    const char first = kind.empty() ? ' ' : kind.front();
    switch (first) {
      case 'N':
      case 'n':
        class_ = Class::kNumber;
        break;
      case 'A':
      case 'a':
        class_ = Class::kLetter;
        break;
      case 'D':
      case 'd':
        class_ = Class::kDate;
        break;
      default:
        class_ = Class::kFree;
        break;
    }
    upper_ = kind.find_first_of("Mm") == std::string_view::npos || console.input_mode == 4;
    attr_ = screen_.SelectedAttribute();
    default_cells_ = Cells(default_text);
    cells_ = default_cells_;
  }

  void Run(std::string& result) {
    const bool visible = screen_.CursorVisible(), block = screen_.CursorBlock();
    screen_.ShowCursor(true);
    for (;;) {
      screen_.SetCursorBlock(Inserting());
      Draw();
      const std::string key = WaitKey(console_);
      if (key == key::kEnter) {
        result = cells_;
        result.resize(basic::WithoutTrailingBlanks(result).size());
        // A date without a digit is no date: nothing, not "  /  /".
        if (class_ == Class::kDate && result.find_first_of("0123456789") == std::string::npos)
          result.clear();
        break;
      }
      if (IsLeavingKey(key) || std::ranges::find(also_leaving_, key) != also_leaving_.end()) {
        result = key;
        cells_ = default_cells_;
        break;
      }
      if (!Edit(key)) RejectBeep(console_);
    }
    cursor_ = offset_ = 0;
    Draw();
    screen_.Locate(row_, column_ + shown_);
    screen_.ShowCursor(visible);
    screen_.SetCursorBlock(block);
  }

 private:
  std::string Cells(std::string_view text) const {
    std::string cells(text.substr(0, static_cast<std::size_t>(typed_)));
    cells.resize(static_cast<std::size_t>(typed_), ' ');
    if (class_ == Class::kDate)
      for (int i = 0; i < typed_; ++i)
        if (IsSeparator(i)) cells[static_cast<std::size_t>(i)] = '/';
    return cells;
  }

  bool IsSeparator(int i) const {
    return class_ == Class::kDate && (i == 2 || i == 5) && i < typed_;
  }
  bool Inserting() const { return console_.insert && class_ != Class::kDate; }
  unsigned char& At(int i) {
    return reinterpret_cast<unsigned char&>(cells_[static_cast<std::size_t>(i)]);
  }

  // Moves forward over separators.
  int SkipForward(int i) const {
    while (i < typed_ && IsSeparator(i)) ++i;
    return i;
  }

  // Applies one key; false when the key is refused.
  bool Edit(const std::string& key) {
    if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 && key[0] != 127)
      return Type(static_cast<unsigned char>(key[0]));
    if (key == key::kLeft) {
      int p = cursor_ - 1;
      while (p >= 0 && IsSeparator(p)) --p;
      if (p < 0) return false;
      cursor_ = p;
      return true;
    }
    if (key == key::kRight) {
      if (cursor_ >= typed_) return false;
      cursor_ = SkipForward(cursor_ + 1);
      return true;
    }
    if (key == key::kHome) {
      cursor_ = SkipForward(0);
      return true;
    }
    if (key == key::kEnd) {
      cursor_ = SkipForward(static_cast<int>(cells_.find_last_not_of(' ') + 1));
      return true;
    }
    if (key == key::kIns) {
      console_.insert = !console_.insert;
      return true;
    }
    if (key == key::kBackspace) {
      int p = cursor_ - 1;
      while (p >= 0 && IsSeparator(p)) --p;
      if (p < 0) return false;
      cursor_ = p;
      Remove(p);
      return true;
    }
    if (key == key::kDel) {
      if (cursor_ >= typed_ || IsSeparator(cursor_)) return false;
      Remove(cursor_);
      return true;
    }
    return false;
  }

  // Removes the character at i: a date blanks it, other kinds close up.
  void Remove(int i) {
    if (class_ == Class::kDate) {
      At(i) = ' ';
    } else {
      cells_.erase(static_cast<std::size_t>(i), 1);
      cells_.push_back(' ');
    }
  }

  bool Type(unsigned char c) {
    if (class_ == Class::kDate) {
      if (c == '/' || c == '-' || c == '.') {
        // Typing the separator is welcome, whether the cursor is on it or
        // has just stepped over it.
        if (IsSeparator(cursor_))
          cursor_ = SkipForward(cursor_);
        else if (!IsSeparator(cursor_ - 1))
          return false;
        return true;
      }
      if (!IsDigit(c)) return false;
      cursor_ = SkipForward(cursor_);
      if (cursor_ >= typed_) return false;
      At(cursor_) = c;
      cursor_ = SkipForward(cursor_ + 1);
      return true;
    }
    switch (class_) {
      case Class::kNumber:
        if (!IsDigit(c) && c != '+' && c != '-' && c != '.' && c != ',') return false;
        break;
      case Class::kLetter:
        if (!IsAsciiLetter(c) && c != ' ') return false;
        break;
      default:
        break;
    }
    if (upper_ && c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    if (cursor_ >= typed_) return false;
    if (Inserting()) {
      if (cells_.back() != ' ') return false;  // no room: nothing is pushed out
      cells_.pop_back();
      cells_.insert(static_cast<std::size_t>(cursor_), 1, static_cast<char>(c));
    } else {
      At(cursor_) = c;
    }
    ++cursor_;
    return true;
  }

  void Draw() {
    if (cursor_ < offset_) offset_ = cursor_;
    if (cursor_ - offset_ >= shown_) offset_ = cursor_ - shown_ + 1;
    offset_ = std::clamp(offset_, 0, std::max(0, typed_ - shown_));
    for (int i = 0; i < shown_; ++i) {
      const int at = offset_ + i;
      const auto ch = at < typed_ ? static_cast<unsigned char>(cells_[static_cast<std::size_t>(at)])
                                  : static_cast<unsigned char>(' ');
      screen_.Put(row_, column_ + i, screen::Cell{ch, attr_});
    }
    screen_.Locate(row_, column_ + (cursor_ - offset_));
  }

  Console& console_;
  screen::Screen& screen_;
  std::span<const std::string_view> also_leaving_;
  int column_{1}, row_{1};
  int shown_{1}, typed_{1};
  Class class_{Class::kFree};
  bool upper_{true};
  unsigned char attr_{};
  std::string default_cells_;
  std::string cells_;
  int cursor_{0};
  int offset_{0};
};

}  // namespace

bool IsLeavingKey(std::string_view key) {
  static constexpr std::string_view kLeaving[] = {
      key::kEsc,   key::kTab,      key::kUp,        key::kDown,     key::kPgUp,
      key::kPgDn,  key::kCtrlLeft, key::kCtrlRight, key::kCtrlPgUp, key::kCtrlPgDn,
      key::kCtrlN, key::kCtrlY,    key::kCtrlS,
  };
  return std::find(std::begin(kLeaving), std::end(kLeaving), key) != std::end(kLeaving);
}

void InputField(Console& console, std::string& result, int column, int row, int length,
                std::string_view kind, std::string_view default_text,
                std::span<const std::string_view> also_leaving) {
  Editor editor(console, column, row, length, kind, default_text, also_leaving);
  editor.Run(result);
}

}  // namespace suite::input
