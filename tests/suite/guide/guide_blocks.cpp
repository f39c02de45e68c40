/*
 * Cuts the guide into lines that remember their byte offsets, picks out the marker lines and takes
 * the fenced text after each. Rewriting runs the same scan first, so a malformed guide raises its
 * error before any output is built, then uses the offsets to copy the stretches between captures.
 * The lines are views into the caller's guide, while a returned block owns its strings.
 */
#include "suite/guide/guide_blocks.h"

#include <set>

namespace suite::guide {
namespace {

constexpr std::string_view kMarkerStart = "<!-- ";
constexpr std::string_view kMarkerEnd = " -->";
constexpr std::string_view kOpenFence = "```text";
constexpr std::string_view kCloseFence = "```";
constexpr std::string_view kKinds[] = {"schermata", "stampa"};

struct Line {
  std::string_view text;  // without its "\n"
  std::size_t begin;      // where it starts in the guide
  std::size_t next;       // where the line after it starts
};

std::vector<Line> Lines(std::string_view guide) {
  std::vector<Line> lines;
  for (std::size_t at = 0; at < guide.size();) {
    const std::size_t end = guide.find('\n', at);
    const std::size_t stop = end == std::string_view::npos ? guide.size() : end;
    // "a\nb" gives offsets 0 to 2 and 2 to 3: a last line without a newline ends at the guide's
    // size, which also stops the loop.
    lines.push_back(
        {guide.substr(at, stop - at), at, end == std::string_view::npos ? stop : end + 1});
    at = lines.back().next;
  }
  return lines;
}

std::string At(std::size_t line) { return "docs/guida.md line " + std::to_string(line + 1) + ": "; }

// The kind and name of a marker line; false for any other line.
bool ReadMarker(std::string_view line, std::string& kind, std::string& name) {
  if (!line.starts_with(kMarkerStart) || !line.ends_with(kMarkerEnd)) return false;
  const std::string_view inner =
      line.substr(kMarkerStart.size(), line.size() - kMarkerStart.size() - kMarkerEnd.size());
  const std::size_t colon = inner.find(": ");
  if (colon == std::string_view::npos) return false;
  for (std::string_view known : kKinds)
    if (inner.substr(0, colon) == known) {
      kind = known;
      name = inner.substr(colon + 2);
      // By now both outputs are written even if the name is refused, so they count only when this
      // returns true.
      return !name.empty() && name.find(' ') == std::string::npos;
    }
  return false;
}

}  // namespace

std::vector<Block> FindBlocks(std::string_view guide) {
  const std::vector<Line> lines = Lines(guide);
  std::vector<Block> blocks;
  std::set<std::string> names;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Block block;
    if (!ReadMarker(lines[i].text, block.kind, block.name)) {
      // A near miss such as a name with a space is an error, not plain text; other HTML comments
      // pass.
      if (lines[i].text.starts_with("<!-- schermata") || lines[i].text.starts_with("<!-- stampa"))
        throw GuideError(At(i) +
                         "a capture marker is <!-- schermata: NAME --> or <!-- stampa: NAME -->");
      continue;
    }
    if (!names.insert(block.name).second) throw GuideError(At(i) + block.name + " used twice");
    if (i + 1 >= lines.size() || lines[i + 1].text != kOpenFence)
      throw GuideError(At(i) + block.name + " is not followed by a ```text line");
    std::size_t close = i + 2;
    while (close < lines.size() && lines[close].text != kCloseFence) ++close;
    if (close >= lines.size()) throw GuideError(At(i) + block.name + ": its block is not closed");
    block.begin = lines[i + 1].next;
    block.end = lines[close].begin;
    block.text = std::string(guide.substr(block.begin, block.end - block.begin));
    blocks.push_back(std::move(block));
    // Resumes after the closing fence, so marker-like lines inside a capture stay text.
    i = close;
  }
  return blocks;
}

std::string Rewritten(std::string_view guide, const std::map<std::string, std::string>& captures) {
  std::string out;
  std::size_t copied = 0;
  for (const Block& block : FindBlocks(guide)) {
    const auto capture = captures.find(block.name);
    if (capture == captures.end()) continue;
    out.append(guide.substr(copied, block.begin - copied));
    out.append(capture->second);
    // The copy resumes at the closing fence, which must start its own line: "riga" becomes
    // "riga\n" before it.
    if (!capture->second.empty() && !capture->second.ends_with('\n')) out.push_back('\n');
    copied = block.end;
  }
  // With no capture replaced, this copies the whole guide.
  out.append(guide.substr(copied));
  return out;
}

}  // namespace suite::guide
