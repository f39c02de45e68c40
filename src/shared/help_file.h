// The help file: the texts that F1 shows (help.h), one file beside the
// layout files in the template folder, AIUTO.TXT, kept as plain text in
// code page 437 so that a user can change it with any text editor. Lines
// end with CR LF, LF or CR; a Ctrl+Z ends the file, as DOS editors leave it.
//
//   # A line that starts with "#" is a comment, wherever it stands.
//   [DAVUZARE]   the text of a program, by its ProgramName: shown where
//                nothing closer to the point the program is at is written
//   [94]         the general text of help context 94
//   [94.2]       the text of step 2 of help context 94
//
// A heading stands alone on its line (blanks around it allowed); contexts
// and steps are numbers from 1 to 32767, program names letters (either
// case). A section's text is the lines after its heading up to the next
// heading, as they are written (a tab moves to the next multiple of 8
// columns, blanks at the end of a line are dropped), without the blank
// lines at its start and end. A line of text never starts with "[": one
// that does and is no heading is a mistake in the file.
//
// The point the program is at is its HelpContext and HelpStep (shared
// block): Find looks for [context.step], then [context], then [PROGRAM],
// passing over a heading without text; a context or step of 0 (or below)
// has no section of its own.
//
// A damaged file, which Parse reports in damage() with its line and no
// texts at all, has one of:
//   - a line that starts with "[" and is no heading ("[94.x]", "[94]x");
//   - a heading given twice (by its value: [094] is [94]);
//   - text before the first heading;
//   - a byte 0.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace suite::shared {

// The most the help file may hold; a larger file is damaged.
inline constexpr std::size_t kMaxHelpBytes = std::size_t{1} << 20;

// A heading as the file's sections are known by: "94.2", "94",
// "DAVUZARE". Numbers are written without leading zeros.
std::string HelpHeading(int context, int step);
std::string HelpHeading(int context);

struct HelpText {
  std::string heading;             // HelpHeading's form, or the program's name in upper case
  std::vector<std::string> lines;  // code page 437
};

class HelpFile {
 public:
  // The file's bytes (as read, at most kMaxHelpBytes).
  static HelpFile Parse(std::string_view bytes);

  // Why the file cannot be used, in Italian and on one line ("riga 12:
  // sezione [94.2] ripetuta"); empty for a sound file.
  const std::string& damage() const { return damage_; }

  // The text of the point, falling back from the step to the context to
  // the program; nullptr when the file has a text for none of the three.
  const HelpText* Find(std::string_view program, int context, int step) const;

  // The section of `heading` (HelpHeading's form or a program's name);
  // nullptr when there is none.
  const HelpText* Section(std::string_view heading) const;

  const std::vector<HelpText>& texts() const { return texts_; }

 private:
  std::vector<HelpText> texts_;
  std::string damage_;
};

}  // namespace suite::shared
