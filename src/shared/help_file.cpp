/*
 * Turns the help file's bytes into sections and finds the one for a point in a program. Parse
 * walks the lines once: a heading opens a section and later lines go to the last one opened, until
 * the end or the first mistake, which leaves a damage message and no texts. Headings are stored in
 * one normal form, built by HelpHeading or in upper case, so Section can compare them exactly and
 * Find builds its keys the same way.
 */
#include "shared/help_file.h"

#include <algorithm>
#include <optional>

#include "runtime/basic/text.h"

namespace suite::shared {
namespace {

constexpr int kMaxNumber = 32767;
constexpr std::size_t kTabStop = 8;
constexpr char kEndOfFile = 0x1A;  // Ctrl+Z

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// 1..32767 written in digits (leading zeros allowed); nothing otherwise.
std::optional<int> Number(std::string_view digits) {
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsDigit)) return std::nullopt;
  long value = 0;
  for (const char c : digits) {
    value = value * 10 + (c - '0');
    // Checked after each digit, so a long run of digits cannot overflow `value`.
    if (value > kMaxNumber) return std::nullopt;
  }
  if (value < 1) return std::nullopt;
  return static_cast<int>(value);
}

// The heading of a line in brackets, in HelpHeading's form; nothing when
// the brackets hold no heading.
std::optional<std::string> HeadingOf(std::string_view line) {
  // The length test refuses "[]", whose empty inside would otherwise pass all_of as a name.
  if (line.size() < 3 || line.front() != '[' || line.back() != ']') return std::nullopt;
  const std::string_view inside = line.substr(1, line.size() - 2);
  if (std::all_of(inside.begin(), inside.end(), IsLetter)) return basic::UpperCase(inside);
  const std::size_t dot = inside.find('.');
  // Without a dot substr takes the whole inside. "094.2" becomes "94.2"; "94." and "94.2.1" fail
  // on the step.
  const std::optional<int> context = Number(inside.substr(0, dot));
  if (!context) return std::nullopt;
  if (dot == std::string_view::npos) return HelpHeading(*context);
  const std::optional<int> step = Number(inside.substr(dot + 1));
  if (!step) return std::nullopt;
  return HelpHeading(*context, *step);
}

// A line of text as shown: tabs to the next stop, no blanks at its end.
std::string Shown(std::string_view line) {
  std::string out;
  for (const char c : line) {
    // Counted on the expanded text: after "ab" a tab adds 6 blanks, at column 8 it adds 8.
    if (c == '\t')
      out.append(kTabStop - out.size() % kTabStop, ' ');
    else
      out.push_back(c);
  }
  out.resize(basic::WithoutTrailingBlanks(out).size());
  return out;
}

void DropBlankEdges(std::vector<std::string>& lines) {
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  const auto first =
      std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return !l.empty(); });
  lines.erase(lines.begin(), first);
}

}  // namespace

std::string HelpHeading(int context, int step) {
  return std::to_string(context) + "." + std::to_string(step);
}

std::string HelpHeading(int context) { return std::to_string(context); }

HelpFile HelpFile::Parse(std::string_view bytes) {
  HelpFile file;
  bytes = bytes.substr(0, bytes.find(kEndOfFile));
  const auto damaged = [&](int line, const std::string& why) {
    file.texts_.clear();
    file.damage_ = "riga " + std::to_string(line) + ": " + why;
    return file;
  };

  int number = 0;
  std::size_t at = 0;
  while (at < bytes.size()) {
    // A line ends with CR LF, LF or a CR alone.
    const std::size_t end = std::min(bytes.find_first_of("\r\n", at), bytes.size());
    const std::string_view line = bytes.substr(at, end - at);
    at = end + (bytes.substr(end, 2) == "\r\n" ? 2 : 1);
    ++number;
    // Tested before the comment check, so a byte 0 counts in a comment too.
    if (line.find('\0') != std::string_view::npos)
      return damaged(number, "carattere non valido (codice 0)");
    if (!line.empty() && line.front() == '#') continue;

    const std::string_view bare = basic::WithoutTrailingBlanks(basic::WithoutLeadingBlanks(line));
    // Tested on the trimmed line, so indented text that starts with "[" is also taken for a
    // heading.
    if (!bare.empty() && bare.front() == '[') {
      const std::optional<std::string> heading = HeadingOf(bare);
      if (!heading)
        return damaged(number, "intestazione non valida " + std::string(bare.substr(0, 24)) +
                                   ", si attende [NOME], [contesto] o [contesto.passo]");
      if (file.Section(*heading) != nullptr)
        return damaged(number, "sezione [" + *heading + "] ripetuta");
      // A section is complete only when the next heading comes; the last one is trimmed after the
      // loop.
      if (!file.texts_.empty()) DropBlankEdges(file.texts_.back().lines);
      file.texts_.push_back(HelpText{*heading, {}});
      continue;
    }
    if (file.texts_.empty()) {
      if (bare.empty()) continue;
      return damaged(number, "testo prima della prima sezione");
    }
    // `line`, not `bare`, so that indentation survives.
    file.texts_.back().lines.push_back(Shown(line));
  }
  if (!file.texts_.empty()) DropBlankEdges(file.texts_.back().lines);
  return file;
}

// The pointer leads into texts_, so it holds only while this HelpFile lives unchanged.
const HelpText* HelpFile::Section(std::string_view heading) const {
  for (const HelpText& text : texts_)
    if (text.heading == heading) return &text;
  return nullptr;
}

const HelpText* HelpFile::Find(std::string_view program, int context, int step) const {
  // A heading left without a text says nothing: the next one is asked.
  const auto with_text = [this](std::string_view heading) -> const HelpText* {
    const HelpText* text = Section(heading);
    return text != nullptr && !text->lines.empty() ? text : nullptr;
  };
  // For context 94 step 2 the order is "94.2", "94", program; a step without a context is ignored.
  if (context > 0) {
    if (step > 0)
      if (const HelpText* text = with_text(HelpHeading(context, step))) return text;
    if (const HelpText* text = with_text(HelpHeading(context))) return text;
  }
  return with_text(basic::UpperCase(program));
}

}  // namespace suite::shared
