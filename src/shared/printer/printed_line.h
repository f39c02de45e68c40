// One line of a printed report, built item by item: what the summary and
// the table printing both put together before they send it to file 6.
//
// - Control(text): a printer control text, sent as it is; it takes no
//   column on paper.
// - At(column, item): the item from `column` (counted from 1), the line
//   filled with blanks up to there; an item whose column the line has
//   already passed follows after one blank, so nothing is written over.
// - Then(item): the item right after what the line holds.
// - Text(): the bytes of the line, without its line end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace suite::shared {

class PrintedLine {
 public:
  PrintedLine& Control(std::string_view text) {
    text_ += text;
    return *this;
  }
  PrintedLine& At(int column, std::string_view item) {
    if (column_ > column) {
      if (column_ > 1) Put(" ");
    } else {
      Put(std::string(static_cast<std::size_t>(column - column_), ' '));
    }
    Put(item);
    return *this;
  }
  PrintedLine& Then(std::string_view item) {
    Put(item);
    return *this;
  }
  const std::string& Text() const { return text_; }

 private:
  void Put(std::string_view item) {
    text_ += item;
    column_ += static_cast<int>(item.size());
  }
  std::string text_;
  int column_ = 1;  // where the next byte lands on paper
};

}  // namespace suite::shared
