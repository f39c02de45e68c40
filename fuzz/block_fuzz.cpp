// Fuzz target for the shared-block reader: any bytes as a block file's
// text. A text that is taken must write back to a text that reads to the
// same block, and that writes back byte for byte. A crash, a sanitizer
// report or a broken round trip is a finding; a refused text is not.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "runtime/handover/block_file.h"

namespace handover = suite::handover;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  handover::SharedBlock block;
  try {
    block = handover::ParseBlock(text);
  } catch (const handover::BlockFileError& e) {
    if (e.line() < 1) std::abort();  // a parse error is always about a line
    return 0;
  }
  // Compared as texts: a rate may be a NaN, which equals nothing.
  const std::string written = handover::FormatBlock(block);
  const std::string again = handover::FormatBlock(handover::ParseBlock(written));
  if (again != written) std::abort();
  return 0;
}
