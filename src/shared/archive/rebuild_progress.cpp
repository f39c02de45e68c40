#include "shared/archive/rebuild_progress.h"

#include <string>

#include "runtime/basic/numbers.h"

namespace suite::archive {
namespace {

// Code page 437 box pieces.
constexpr char kCornerLeft = static_cast<char>(0xC0);   // └
constexpr char kLine = static_cast<char>(0xC4);         // ─
constexpr char kTeeDouble = static_cast<char>(0xD0);    // ╨
constexpr char kCornerRight = static_cast<char>(0xD9);  // ┘
constexpr char kTee = static_cast<char>(0xC1);          // ┴
constexpr char kBlock = static_cast<char>(0xDB);        // █

// A number as PRINT writes it: sign position, digits, a blank.
std::string Printed(std::int64_t value) { return basic::IntegerText(value) + " "; }

std::string Ruler() {
  std::string ruler(1, kCornerLeft);
  for (int c = 0; c <= 65; c += 5) {
    ruler.append(4, kLine);
    ruler += c == 30 ? kTeeDouble : c == 65 ? kCornerRight : kTee;
  }
  return ruler;
}

}  // namespace

void RebuildProgress::Open(std::string_view data_name, std::int32_t record_count, int key_count) {
  Close();
  text_before_ = console_.screen.TextColour();
  back_before_ = console_.screen.BackColour();
  input::SaveArea(console_, kTop, kLeft, kBottom, kRight);
  input::DrawBox(console_, kTop, kLeft, kBottom, kRight, colours_.normal, colours_.window,
                 colours_.accent);
  open_ = true;
  records_ = record_count > 0 ? record_count : 0;
  done_ = 0;
  shown_ = 0;

  screen::Screen& screen = console_.screen;
  screen.ShowCursor(false);
  screen.PrintAt(11, 6, data_name);
  screen.PrintAt(11, 39,
                 Printed(record_count) + "Records   " + Printed(key_count) +
                     (key_count == 1 ? "Chiave    " : "Chiavi    "));
  screen.PrintAt(14, 5, "0%");
  screen.PrintAt(14, 40, "50%");
  screen.PrintAt(14, 72, "100%");
  screen.PrintAt(13, 5, Ruler());
  screen.Locate(kBarRow, kBarColumn);
  screen.ShowCursor(false);
  input::ConsoleRefresh(console_);
  shown_at_ = std::chrono::steady_clock::now();
}

void RebuildProgress::Advance() {
  if (!open_ || records_ == 0 || done_ >= records_) return;
  ++done_;
  const int due = static_cast<int>(kBlocks * done_ / records_);
  if (due > shown_) {
    console_.screen.PrintAt(kBarRow, kBarColumn + shown_,
                            std::string(static_cast<size_t>(due - shown_), kBlock));
    shown_ = due;
    const auto now = std::chrono::steady_clock::now();
    if (shown_ == kBlocks || now - shown_at_ >= refresh_every_) {
      input::ConsoleRefresh(console_);
      shown_at_ = now;
    }
  }
}

void RebuildProgress::Close() {
  if (!open_) return;
  open_ = false;
  input::RestoreArea(console_, kTop, kLeft, kBottom, kRight);
  input::SetTextColour(console_, text_before_);
  input::SetBackColour(console_, back_before_);
}

}  // namespace suite::archive
