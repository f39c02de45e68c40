#include "shared/archive/key_text.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "runtime/error.h"

namespace suite::archive {
namespace {

// A slot of four fields: 1 CODE "$" 5, 2 NAME "C" 10, 3 QTY "%" 2, 4 DATE
// "D" 8, with one key whose parts each case sets.
struct KeyCase {
  int key_length;
  std::array<const char*, 4> parts;
  const char* key;
};

Slot KeySlot(int key_length, const std::array<const char*, 4>& parts) {
  Slot slot;
  const char types[] = {'$', 'C', '%', 'D'};
  const int widths[] = {5, 10, 2, 8};
  slot.field_defs[0].width = 4;
  for (int f = 1; f <= 4; ++f) {
    slot.field_defs[static_cast<size_t>(f)].type = types[f - 1];
    slot.field_defs[static_cast<size_t>(f)].width = static_cast<std::int16_t>(widths[f - 1]);
  }
  slot.key_count = 1;
  slot.key_length = static_cast<std::int16_t>(key_length);
  for (int p = 0; p < 4; ++p)
    slot.key_parts[static_cast<size_t>(p + 1)] = parts[static_cast<size_t>(p)];
  return slot;
}

TEST(KeyText, BuildsKeysFromTheirParts) {
  const std::map<int, std::string> record = {{1, "AB"}, {2, "ROSSI"}, {3, "42"}, {4, "05/03/19"}};
  const FieldReader read = [&](int field) { return record.at(field); };
  const KeyCase cases[] = {
      {5, {"@3,5", "", "", ""}, "   42"},
      {10, {"@3,6", "$2", "", ""}, "    42ROSS"},  // the "$" part takes the 4 left
      {10, {"$1", "$2", "", ""}, "AB   ROSSI"},    // "$1" padded to its width 5
      {8, {"$1,2", "$2,20", "", ""}, "ABROSSI "},  // a length is cut to what is left
      {12, {"$4", "$1", "", ""}, "190305  AB  "},  // a date as YYMMDD, padded to its width
      {6, {"$4,6", "", "", ""}, "190305"},
      {9, {"$1,2", "", "$2", ""}, "AB"},  // an empty part ends the key
      {4, {"@3", "", "", ""}, "  42"},
      {2, {"@3,5", "", "", ""}, "42"},
      {10, {"$2", "$5", "", ""}, ""},  // field past the count: no key at all
      {10, {"$0", "", "", ""}, ""},
      {10, {"#2", "", "", ""}, ""},  // a kind that is neither "@" nor "$"
      {10, {"$x", "", "", ""}, ""},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(std::string(c.parts[0]) + " " + c.parts[1] + " " + c.parts[2]);
    EXPECT_EQ(BuildKey(KeySlot(c.key_length, c.parts), 1, read), c.key);
  }
}

TEST(KeyText, NegativeNumbersKeepTheirSignPosition) {
  const FieldReader read = [](int) { return std::string("-7"); };
  EXPECT_EQ(BuildKey(KeySlot(5, {"@3,5", "", "", ""}), 1, read), "   -7");
}

TEST(KeyText, KeyNumbersOutsideTheSlot) {
  const FieldReader read = [](int) { return std::string("1"); };
  const Slot slot = KeySlot(5, {"@3,5", "", "", ""});
  EXPECT_EQ(BuildKey(slot, 2, read), "");  // beyond the key count
  for (int key : {0, MaxKeys + 1}) {
    try {
      BuildKey(slot, key, read);
      ADD_FAILURE() << "key " << key;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), kSubscriptRange);
    }
  }
}

}  // namespace
}  // namespace suite::archive
