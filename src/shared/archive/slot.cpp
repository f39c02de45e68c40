#include "shared/archive/slot.h"

#include "runtime/basic/text.h"
#include "runtime/error.h"

namespace suite::archive {

bool IsDbaseName(const std::string& name) {
  const std::string upper = basic::UpperCase(name);
  return upper.size() >= 4 && upper.compare(upper.size() - 4, 4, ".DBF") == 0;
}

void MapFields(Slot& slot) {
  std::int32_t offset = 0;
  for (int i = 1; i <= slot.FieldCount(); ++i) {
    slot.offsets[static_cast<size_t>(i)] = offset;
    offset += slot.field_defs[static_cast<size_t>(i)].width;
  }
  // A dBASE III record has its deletion byte besides the fields.
  if (offset + (slot.dbf ? 1 : 0) > 32767) Raise(kOverflow, "record longer than 32767 bytes");
  if (!slot.dbf) slot.record_length = static_cast<std::int16_t>(offset);
}

}  // namespace suite::archive
