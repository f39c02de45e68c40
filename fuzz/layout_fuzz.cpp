// Fuzz target for the layout reader: any bytes as a layout file, read as
// the library reads one (INPUT # items), and when it is taken, a record of
// its length decoded field by field and its keys built, as reading an
// archive does. A crash, a sanitizer report or a slot that breaks the
// slot's invariants is a finding; a refused layout (62, 5, 6) is not.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "runtime/dos/text_input.h"
#include "runtime/error.h"
#include "shared/archive/field_codec.h"
#include "shared/archive/key_text.h"
#include "shared/archive/layout_reader.h"
#include "shared/archive/slot.h"
#include "shared/select/list_geometry.h"

namespace {

namespace archive = suite::archive;

class MemorySource : public suite::dos::ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  size_t ReadMore(char* into, size_t capacity) override {
    const size_t n = std::min(capacity, bytes_.size() - pos_);
    std::memcpy(into, bytes_.data() + pos_, n);
    pos_ += n;
    return n;
  }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

void Check(bool holds) {
  if (!holds) std::abort();
}

// GetField of a record file's current record, without the library around it.
std::string FieldOf(const archive::Slot& slot, int field) {
  if (field < 1 || field > slot.FieldCount())
    return archive::UnknownFieldText(field >= 0 && field <= archive::MaxFields
                                         ? slot.field_defs[static_cast<size_t>(field)].width
                                         : 0);
  const archive::FieldDef& def = slot.field_defs[static_cast<size_t>(field)];
  const size_t start = static_cast<size_t>(slot.offsets[static_cast<size_t>(field)]);
  Check(start + static_cast<size_t>(def.width) <= slot.record.size());
  return archive::FieldText(
      def, std::string_view(slot.record).substr(start, static_cast<size_t>(def.width)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  MemorySource source(input);
  suite::dos::TextInput text(source);
  archive::Slot slot;
  try {
    archive::ReadLayout([&] { return text.ReadItem(); }, slot);
  } catch (const suite::RuntimeError&) {
    return 0;
  }

  Check(slot.FieldCount() >= 0 && slot.FieldCount() <= archive::MaxFields);
  Check(slot.key_count >= 0 && slot.key_count <= archive::MaxKeys);
  Check(slot.list_columns >= 0 && slot.list_columns <= archive::MaxListColumns);
  const suite::select::ListGeometry g = suite::select::GeometryOf(slot.list_width, 25);
  Check(g.left >= 1 && g.text_width >= 1 && g.lines >= 1);

  // The record: the input's bytes over and over, so that binary fields
  // decode to all sorts of numbers.
  if (slot.dbf) return 0;  // a dBASE III record's length comes from its header
  slot.record.resize(static_cast<size_t>(slot.record_length));
  for (size_t i = 0; i < slot.record.size(); ++i)
    slot.record[i] = size == 0 ? ' ' : input[i % size];

  for (int f = 0; f <= slot.FieldCount() + 1 && f <= archive::MaxFields; ++f) {
    try {
      const std::string shown = FieldOf(slot, f);
      if (f >= 1 && f <= slot.FieldCount()) {
        const archive::FieldDef& def = slot.field_defs[static_cast<size_t>(f)];
        const std::string stored = archive::FieldBytes(def, shown);
        Check(def.type == '$' || stored.size() == static_cast<size_t>(def.width));
        archive::FormatDecimal(shown, def);
      }
    } catch (const suite::RuntimeError&) {
      // A binary type in a field too narrow for it, a number out of range.
    }
  }
  for (int k = 1; k <= slot.key_count; ++k) {
    try {
      const std::string key = archive::BuildKey(slot, k, [&](int f) { return FieldOf(slot, f); });
      Check(key.size() <= static_cast<size_t>(slot.key_length));
    } catch (const suite::RuntimeError&) {
    }
  }
  return 0;
}
