// The captures of the user guide (docs/guida.md): each one a fenced block
// after a marker line of its own,
//
//   <!-- schermata: NAME -->       a screen, the snapshot NAME of the road
//   <!-- stampa: NAME -->          the opening lines of a print
//   ```text
//   ...the capture, line by line...
//   ```
//
// A marker must be followed at once by a ```text line and the block closed
// by a ``` line; every NAME once. FindBlocks reads them, Rewritten puts new
// captures in their place and leaves every other byte of the guide as it
// was.
#pragma once

#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace suite::guide {

class GuideError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Block {
  std::string kind;  // "schermata" or "stampa"
  std::string name;
  std::size_t begin = 0, end = 0;  // the capture's bytes in the guide
  std::string text;                // the capture, every line ended by "\n"
};

// Raises GuideError, naming the line, for a marker without its fence, a
// block not closed, a kind not known or a name used twice.
std::vector<Block> FindBlocks(std::string_view guide);

// The guide with the text of each block named in `captures` replaced by
// the capture (each line ended by "\n").
std::string Rewritten(std::string_view guide, const std::map<std::string, std::string>& captures);

}  // namespace suite::guide
