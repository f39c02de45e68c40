// Fuzz target for the filter reader: any bytes as a parameter text and as
// a condition list, over slots holding fields of every kind. A crash,
// a sanitizer report or an answer outside 0, 1, -1 is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shared/filter/filter.h"

namespace {

class FuzzSlots : public suite::filter::FieldSource {
 public:
  std::string GetField(int slot, int field) override {
    static constexpr std::string_view kTexts[] = {
        "ROMA      ", "01/03/02", "", "1E+300", "-12.5", "  ", "31/02/99", "\x85\x15;'",
    };
    if (field == 0) return std::to_string(slot * 7);
    return std::string(kTexts[static_cast<size_t>(slot + field) % std::size(kTexts)]);
  }
  int FieldCount(int slot) override { return slot <= 3 ? slot * 4 : 0; }
  char FieldType(int slot, int field) override {
    static constexpr std::string_view kTypes = "CD$#M2%D";
    return kTypes[static_cast<size_t>(slot * 3 + field) % kTypes.size()];
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  FuzzSlots slots;
  const std::int16_t direct = suite::filter::FilterResult(slots, input);
  const std::string filter_text = suite::filter::SetFilter(input);
  const std::int16_t gathered = suite::filter::FilterResult(slots, filter_text);
  for (const std::int16_t r : {direct, gathered})
    if (r != suite::filter::kHolds && r != suite::filter::kFails && r != suite::filter::kUnreadable)
      std::abort();
  return 0;
}
