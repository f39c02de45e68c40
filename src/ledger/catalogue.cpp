#include "ledger/catalogue.h"

#include "runtime/error.h"

namespace suite::ledger {

std::span<const ArchiveEntry> AllArchives() { return kCatalogue; }

const ArchiveEntry& EntryOf(Archive archive) {
  const auto i = static_cast<std::size_t>(archive);
  if (i >= kCatalogue.size()) Raise(kIllegalFunction, "unknown archive");
  return kCatalogue[i];
}

}  // namespace suite::ledger
