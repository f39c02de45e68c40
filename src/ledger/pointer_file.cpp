#include "ledger/pointer_file.h"

#include "ledger/record_fields.h"
#include "runtime/basic/codec.h"

namespace suite::ledger {

PointerSetting PointerSetting::Decode(std::span<const char> record) {
  fields::CheckLength(record, kLength, "setting");
  PointerSetting s;
  s.value = basic::GetInt16(record, 0);
  return s;
}

void PointerSetting::Encode(std::span<char> record) const {
  fields::CheckLength(record, kLength, "setting");
  basic::PutInt16(record, 0, value);
}

}  // namespace suite::ledger
