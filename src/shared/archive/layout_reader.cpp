#include "shared/archive/layout_reader.h"

#include <cstddef>

#include "runtime/basic/codec.h"
#include "runtime/basic/text.h"
#include "runtime/dos/closing_guard.h"
#include "runtime/error.h"
#include "runtime/index/format.h"

namespace suite::archive {
namespace {

// A whole number item: blanks around it, an optional "+" or "-", digits.
int LayoutNumber(std::string item, int min, int max, const char* what) {
  basic::TrimBlanks(item);
  size_t i = (!item.empty() && (item[0] == '+' || item[0] == '-')) ? 1 : 0;
  if (i == item.size() || item.size() - i > 6)
    Raise(kIllegalFunction, std::string("layout: bad ") + what);
  long value = 0;
  for (; i < item.size(); ++i) {
    if (item[i] < '0' || item[i] > '9') Raise(kIllegalFunction, std::string("layout: bad ") + what);
    value = value * 10 + (item[i] - '0');
  }
  if (item[0] == '-') value = -value;
  if (value < min || value > max)
    Raise(kIllegalFunction, std::string("layout: ") + what + " out of range");
  return static_cast<int>(value);
}

}  // namespace

void ReadLayout(const ItemReader& next, Slot& slot) {
  Slot read;
  read.layout_name = slot.layout_name;
  read.data_name = next();
  const int fields = LayoutNumber(next(), 0, MaxFields, "field count");
  read.key_count = static_cast<std::int16_t>(LayoutNumber(next(), 0, MaxKeys, "key count"));
  read.key_length = static_cast<std::int16_t>(
      LayoutNumber(next(), read.key_count > 0 ? 1 : 0, index::kMaxKeyLength, "key length"));
  read.list_columns =
      static_cast<std::int16_t>(LayoutNumber(next(), 0, MaxListColumns, "list column count"));
  read.list_width = static_cast<std::int16_t>(LayoutNumber(next(), -32768, 32767, "list width"));
  read.field_defs[0].width = static_cast<std::int16_t>(fields);
  for (int f = 1; f <= fields; ++f) {
    FieldDef& def = read.field_defs[static_cast<size_t>(f)];
    def.name = basic::FitText(next(), FieldNameLength);
    const std::string type = next();
    def.type = type.empty() ? ' ' : type[0];
    // A field of no bytes would make a record of nothing, so the archive
    // could be opened but never read or written.
    def.width = static_cast<std::int16_t>(LayoutNumber(next(), 1, 32767, "field width"));
  }
  for (int p = 1; p <= PartsPerKey * read.key_count; ++p)
    read.key_parts[static_cast<size_t>(p)] = next();
  for (int c = 1; c <= read.list_columns; ++c)
    read.list_column_defs[static_cast<size_t>(c)] = next();
  read.dbf = IsDbaseName(read.data_name);
  MapFields(read);
  slot = std::move(read);
}

void ReadLayoutFile(dos::FileTable& files, const std::string& path, Slot& slot) {
  files.Open(LayoutFileNumber, path, dos::OpenOptions{dos::OpenMode::kInput});
  dos::ClosingGuard layout(files, LayoutFileNumber);
  ReadLayout([&] { return files.InputItem(LayoutFileNumber); }, slot);
  layout.Close();
}

}  // namespace suite::archive
