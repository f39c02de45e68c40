/*
 * Answers F1 with a window of help text. InstallHelp hangs a callback on the console; each call
 * has CurrentHelp find, read and parse the help file and look up the shared block's context and
 * step. The outcome is a HelpPage, either the text or a one-line message in the same shape, so the
 * window draws both alike. HelpWindow fixes its size and wrapped lines in its constructor, then
 * Run saves the screen beneath, loops over drawing and keys, and puts the screen back.
 */
#include "shared/help.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "runtime/basic/limited_read.h"
#include "runtime/basic/text.h"
#include "runtime/dos/closing_guard.h"
#include "runtime/dos/files.h"
#include "runtime/error.h"
#include "runtime/input/console.h"
#include "runtime/input/keys.h"
#include "shared/colour.h"
#include "shared/error_messages.h"
#include "shared/frame.h"
#include "shared/help_file.h"
#include "shared/library_state.h"

namespace suite::shared {
namespace {

namespace key = input::key;
using screen::Cell;

constexpr int kMinInner = 44;                              // room for the keys in the bottom frame
constexpr int kMaxInner = screen::kColumns - 4;            // two columns left each side
constexpr std::size_t kMaxPathFileBytes = 4096;            // its first line is all it is read for
constexpr unsigned char kMoreAbove = 30, kMoreBelow = 31;  // ▲ ▼
constexpr std::string_view kCloseKeys = " Esc Chiude ";
constexpr std::string_view kScrollKeys = " \x18 \x19 PgUp PgDn Scorre   Esc Chiude ";

// A file of the DOS drives whole, when it holds at most `limit` bytes;
// nothing when it holds more. Failures are the files' RuntimeErrors.
std::optional<std::string> ReadWhole(core::Runtime& rt, const std::string& name,
                                     std::size_t limit) {
  // The return for an oversized file and a raise from Length or Read both skip the Close below, so
  // a guard holds the number.
  dos::ClosingGuard file(rt.files, rt.files.FreeFile());
  rt.files.Open(file.number(), name,
                dos::OpenOptions{.mode = dos::OpenMode::kBinary, .access = dos::Access::kRead});
  const std::int64_t length = rt.files.Length(file.number());
  if (length > static_cast<std::int64_t>(limit)) return std::nullopt;
  std::string bytes = rt.files.Read(file.number(), 0, length);
  file.Close();
  return bytes;
}

// TemplatePath as the archive library has it, or from the path file.
std::string TemplatePath(core::Runtime& rt) {
  const std::string& known = LibraryStateOf(rt).template_path;
  if (!known.empty()) return known;
  if (!rt.block.data_drive.empty()) {
    std::string path;
    PathFile(rt, 1, path);
    return path;
  }
  // The menu before it has handed over to a program: no company yet, the
  // path file of the drive the suite runs on.
  const std::string drive(1, rt.drives.CurrentDrive());
  // An unreadable path file and one over the limit end alike in the bare drive: "C" gives "C:",
  // and the help file is sought in that drive's current directory.
  try {
    const std::optional<std::string> bytes =
        ReadWhole(rt, drive + PathFileName(rt.block), kMaxPathFileBytes);
    if (bytes) return bytes->substr(0, bytes->find_first_of("\r\n"));
  } catch (const RuntimeError&) {
    // as PathFile: the drive's current directory
  }
  return drive + ":";
}

// The heading is added only when it differs from the program's name: step 2 of context 94 adds
// "94.2", the program's own text adds nothing.
std::string Title(Program program, const HelpText* text) {
  std::string title = " Aiuto - " + std::string(ProgramName(program));
  if (text != nullptr && text->heading != ProgramName(program)) title += " " + text->heading;
  return title + " ";
}

// The line the window shows instead of a text.
HelpPage Message(Program program, std::string line) {
  return HelpPage{Title(program, nullptr), {std::move(line)}, false};
}

// Lines cut to `width` at the last blank that fits (or at `width` when
// none does).
std::vector<std::string> Wrapped(const std::vector<std::string>& lines, std::size_t width) {
  std::vector<std::string> out;
  for (std::string_view line : lines) {
    while (line.size() > width) {
      // The search includes index `width` itself, so a word that exactly fills the line stays
      // whole: at width 5, "hello world" has its blank at 5 and gives "hello" and "world".
      std::size_t cut = line.rfind(' ', width);
      // A cut inside the indent would give an empty line, so such a line is cut at `width`. This
      // also keeps `cut` above 0, so each turn shortens the line.
      if (cut == std::string_view::npos ||
          basic::WithoutTrailingBlanks(line.substr(0, cut)).empty())
        cut = width;
      out.emplace_back(basic::WithoutTrailingBlanks(line.substr(0, cut)));
      line = basic::WithoutLeadingBlanks(line.substr(cut));
    }
    out.emplace_back(line);
  }
  return out;
}

// One showing of a page. lines_ is never empty and first_ stays within 0..Last(), which keeps
// Draw's indexing in range.
class HelpWindow {
 public:
  HelpWindow(core::Runtime& rt, const HelpPage& page) : rt_(rt), s_(rt.console.screen) {
    std::size_t longest = page.title.size();
    for (const std::string& line : page.lines) longest = std::max(longest, line.size());
    // The 2 is a blank on each side of the text. Lines are wrapped only when the clamp reaches
    // kMaxInner: a longest line of 60 gives 62 and stays whole.
    inner_ = std::clamp(static_cast<int>(longest) + 2, kMinInner, kMaxInner);
    lines_ = Wrapped(page.lines, static_cast<std::size_t>(inner_ - 2));
    // An empty page still gets one row, so that the box has an inside for side_ to be read from.
    if (lines_.empty()) lines_.emplace_back();
    rows_ = std::min(static_cast<int>(lines_.size()), kHelpRows);
    // Screen positions count from 1, and the frame adds 2 to the inside: on 80 columns an inside
    // of 44 gives left 18 and right 63, with 17 columns free on each side.
    left_ = (screen::kColumns - (inner_ + 2)) / 2 + 1;
    right_ = left_ + inner_ + 1;
    top_ = (screen::kRows - (rows_ + 2)) / 2 + 1;
    bottom_ = top_ + rows_ + 1;
    title_ = page.title.substr(0, static_cast<std::size_t>(inner_));
  }

  void Run() {
    const int text = s_.TextColour(), back = s_.BackColour();
    const bool block = s_.CursorBlock();
    input::SaveArea(rt_.console, top_, left_, bottom_, right_);
    s_.ShowCursor(false);
    input::DrawBox(rt_.console, top_, left_, bottom_, right_, Colour(rt_, handover::kTitleColour),
                   Colour(rt_, handover::kWindowColour), Colour(rt_, handover::kNormalColour));
    // Takes the attribute DrawBox leaves selected, so it must come before the title colour is
    // selected below.
    text_attr_ = s_.SelectedAttribute();
    // Kept before any scroll mark covers this column; Draw uses it to wipe old marks.
    side_ = s_.At(top_ + 1, right_);
    input::SetTextColour(rt_.console, Colour(rt_, handover::kTitleColour));
    frame_attr_ = s_.SelectedAttribute();
    Centred(top_, title_);
    Centred(bottom_, Scrolls() ? kScrollKeys : kCloseKeys);

    for (;;) {
      Draw();
      const std::string k = input::WaitKey(rt_.console);
      if (k == key::kEsc) break;
      if (!Move(k)) input::RejectBeep(rt_.console);
    }

    input::RestoreArea(rt_.console, top_, left_, bottom_, right_);
    s_.SetCursorBlock(block);
    input::SetBackColour(rt_.console, back);
    input::SetTextColour(rt_.console, text);
  }

 private:
  bool Scrolls() const { return static_cast<int>(lines_.size()) > rows_; }
  // With 40 lines and 17 rows this is 23; it is 0 when all lines fit, since rows_ never exceeds
  // their number.
  int Last() const { return static_cast<int>(lines_.size()) - rows_; }  // highest first line

  // A text in a frame line, centred, in the frame's colours.
  void Centred(int row, std::string_view text) {
    text = text.substr(0, static_cast<std::size_t>(inner_));
    const int column = left_ + 1 + (inner_ - static_cast<int>(text.size())) / 2;
    for (std::size_t i = 0; i < text.size(); ++i)
      s_.Put(row, column + static_cast<int>(i),
             Cell{static_cast<unsigned char>(text[i]), frame_attr_});
  }

  void Draw() {
    for (int r = 0; r < rows_; ++r) {
      std::string line = " " + lines_[static_cast<std::size_t>(first_ + r)];
      line.resize(static_cast<std::size_t>(inner_), ' ');
      for (int c = 0; c < inner_; ++c)
        s_.Put(top_ + 1 + r, left_ + 1 + c,
               Cell{static_cast<unsigned char>(line[static_cast<std::size_t>(c)]), text_attr_});
    }
    // The frame goes back first, or a mark from the last position would remain. The two marks
    // never share a cell: a page scrolls only when all kHelpRows rows are in use.
    for (int r = 0; r < rows_; ++r) s_.Put(top_ + 1 + r, right_, side_);
    if (first_ > 0) s_.Put(top_ + 1, right_, Cell{kMoreAbove, frame_attr_});
    if (first_ < Last()) s_.Put(bottom_ - 1, right_, Cell{kMoreBelow, frame_attr_});
  }

  // Scrolls by `k`; false when the key does nothing here.
  bool Move(const std::string& k) {
    int wanted = first_;
    if (k == key::kUp)
      wanted = first_ - 1;
    else if (k == key::kDown)
      wanted = first_ + 1;
    else if (k == key::kPgUp)
      wanted = std::max(first_ - rows_, 0);
    else if (k == key::kPgDn)
      wanted = std::min(first_ + rows_, Last());
    else if (k == key::kHome)
      wanted = 0;
    else if (k == key::kEnd)
      wanted = Last();
    else
      return false;
    // Up and Down may step out of range and are refused here, while PgUp and PgDn were clamped:
    // with Last() 23, PgDn goes 0, 17, 23 and is then refused.
    if (wanted < 0 || wanted > Last() || wanted == first_) return false;
    first_ = wanted;
    return true;
  }

  core::Runtime& rt_;
  screen::Screen& s_;
  std::vector<std::string> lines_;
  std::string title_;
  int inner_ = kMinInner, rows_ = 1;
  int top_ = 1, left_ = 1, bottom_ = 1, right_ = 1;
  int first_ = 0;  // the line shown on the first row
  unsigned char text_attr_ = 0, frame_attr_ = 0;
  Cell side_{};  // the right frame line, where no mark stands
};

}  // namespace

std::string HelpFilePath(core::Runtime& rt) {
  // Joined without a separator, so the template path must itself end in one or in a drive's colon.
  return TemplatePath(rt) + std::string(kHelpFileName);
}

HelpPage CurrentHelp(core::Runtime& rt, Program program) {
  const std::string path = HelpFilePath(rt);
  const std::string file_text = "File dell'aiuto " + path;
  std::optional<std::string> bytes;
  try {
    bytes = ReadWhole(rt, path, kMaxHelpBytes);
  } catch (const RuntimeError& e) {
    if (e.number() == kFileNotFound || e.number() == kPathNotFound)
      return Message(program, file_text + " non trovato");
    return Message(program, file_text + " non leggibile: " + ErrorMessage(program, e.number(), {}));
  }
  if (!bytes)
    return Message(program, file_text + " danneggiato: oltre " + basic::SizeText(kMaxHelpBytes));
  const HelpFile file = HelpFile::Parse(*bytes);
  if (!file.damage().empty()) return Message(program, file_text + " danneggiato, " + file.damage());

  const int context = rt.block.help_context, step = rt.block.help_step;
  if (const HelpText* text = file.Find(ProgramName(program), context, step))
    return HelpPage{Title(program, text), text->lines, true};
  // Names the closest section that was sought: "94.2" for context 94 step 2, "94" for step 0, the
  // program for context 0.
  const std::string wanted = context <= 0 ? std::string(ProgramName(program))
                             : step <= 0  ? HelpHeading(context)
                                          : HelpHeading(context, step);
  return Message(program, "Nessun aiuto per questo punto: manca [" + wanted + "] in " + path);
}

void ShowHelp(core::Runtime& rt, const HelpPage& page) { HelpWindow(rt, page).Run(); }

void InstallHelp(core::Runtime& rt, Program program) {
  rt.console.help = [&rt, program] { ShowHelp(rt, CurrentHelp(rt, program)); };
}

}  // namespace suite::shared
