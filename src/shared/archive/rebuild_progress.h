// The box an index rebuild shows while it reads every record of an archive.
//
// Open(name, records, keys):
//  1. Saves rows 10-15, columns 4-76 and draws a box there (frame in the
//     normal colour, filled with the window colour, text in the accent
//     colour).
//  2. Row 11: the data file name at column 6 (cursor hidden); at column 39
//     the record count, "Records   ", the key count and "Chiavi    "
//     ("Chiave    " for one key), each count as BASIC prints a number: its
//     sign position (a blank for a positive one) and a blank after it.
//  3. Row 14: "0%" at column 5, "50%" at column 40, "100%" at column 72.
//  4. Row 13 from column 5, a ruler of 71 characters: "└" and, for
//     c = 0, 5 .. 65, "────" and then "╨" at c = 30, "┘" at c = 65, "┴"
//     otherwise; it ends at column 75, over the last of the 70 blocks.
//  5. The cursor waits, hidden, at row 12, column 6.
// Advance(): one record read. After k of n records the bar holds
//   floor(70 k / n) blocks "█" from column 6 of row 12: 10 per record for 7
//   records, 70 after the last one whatever n is, none when n is 0. (The
//   count is kept in whole numbers, so no rounding drift can lose the last
//   block; advancing past n adds nothing.)
// Close(): puts the saved rectangle back and selects again the colours
//   that were selected at Open, so that what the program prints next does
//   not come out in the box's colours.
//
// The box is presented on the terminal (ConsoleRefresh) when it opens and
// as the bar grows: at a block added once `refresh_every` has passed since
// the last showing, and always at the last block. The rebuild reads no key,
// so nothing else would show it; the bar has 70 blocks, so a rebuild costs
// at most 71 showings however many records it reads, and the clock is only
// looked at when a block is added.
//
// Invariant: between Open and Close exactly one area of this box is on the
// screen's save stack; Close without Open, or twice, does nothing.
#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

#include "runtime/input/console.h"

namespace suite::archive {

class RebuildProgress {
 public:
  static constexpr int kTop = 10, kLeft = 4, kBottom = 15, kRight = 76;
  static constexpr int kBarRow = 12, kBarColumn = 6, kBlocks = 70;
  static constexpr std::chrono::milliseconds kRefreshEvery{50};

  struct Colours {
    int normal = 0;  // the frame
    int window = 0;  // the inside
    int accent = 0;  // the texts
  };

  RebuildProgress(input::Console& console, Colours colours,
                  std::chrono::milliseconds refresh_every = kRefreshEvery)
      : console_(console), colours_(colours), refresh_every_(refresh_every) {}
  ~RebuildProgress() { Close(); }
  RebuildProgress(const RebuildProgress&) = delete;
  RebuildProgress& operator=(const RebuildProgress&) = delete;

  void Open(std::string_view data_name, std::int32_t record_count, int key_count);
  void Advance();
  void Close();

  int BlocksShown() const { return shown_; }

 private:
  input::Console& console_;
  Colours colours_;
  std::chrono::milliseconds refresh_every_;
  std::chrono::steady_clock::time_point shown_at_{};
  int text_before_ = 0;  // the colours selected at Open
  int back_before_ = 0;
  bool open_ = false;
  std::int64_t records_ = 0;
  std::int64_t done_ = 0;
  int shown_ = 0;
};

}  // namespace suite::archive
