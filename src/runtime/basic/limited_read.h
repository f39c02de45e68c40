// Reading a whole input file of a bounded size.
//
// The files a program reads at start (the shared block, the menu
// configuration, a key script) come from outside. Read without a bound,
// /dev/zero or a FIFO that never ends would be read until memory runs out;
// read through this, at most limit + 1 bytes are ever taken in, so anything
// above the limit is refused at once, whatever kind of file it is.
#pragma once

#include <cstddef>
#include <string>

namespace suite::basic {

struct LimitedRead {
  std::string text;        // the whole file, when it was read and fits
  bool opened = false;     // false: the file could not be opened (error says why)
  int error = 0;           // errno of a failed open or read; 0 otherwise
  bool too_large = false;  // more than the limit: text is empty
};

// Reads the file at `path` whole, refusing it when it holds more than
// `limit` bytes.
LimitedRead ReadFileLimited(const std::string& path, std::size_t limit);

// A limit as users read it: "64 MiB", "1 KiB", or "100 bytes".
std::string SizeText(std::size_t bytes);

}  // namespace suite::basic
