/*
 * Feeds ReadLayout from a list in memory in place of a file and checks the slot it fills. The good
 * layout kGood is read whole in one test; another replaces one of its items, or cuts the list
 * there, and expects a certain error with the slot left untouched. Short lists of their own cover
 * dBASE layouts and records that are too long.
 */
#include "shared/archive/layout_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/error.h"

namespace suite::archive {
namespace {

// The items of a layout, handed out one by one; 62 past the last, as the
// file reader does.
ItemReader Items(const std::vector<std::string>& items) {
  // The position is shared, so copies of the reader carry on from the same item instead of each
  // starting again from the first.
  auto next = std::make_shared<size_t>(0);
  return [items, next]() -> std::string {
    if (*next >= items.size()) throw RuntimeError(kInputPastEnd);
    return items[(*next)++];
  };
}

// The error cases address these items by index, so their order matters: 0 to 5 are the general
// values, 6 to 14 the fields in threes, 15 to 22 the key parts in fours, 23 and 24 the columns.
// Index 8, for example, is the width of CODE.
const std::vector<std::string> kGood = {
    "#:MOV+@.DAT", "3",  "2", "10",   "2", "40",  // name, fields, keys, key length, columns, width
    "CODE",        "$",  "5", "NAME", "C", "20", "AMOUNT", "#", "8", "$1", "", "", "",  // key 1
    "$2,8",        "$1", "",  "",                                                       // key 2
    "1,5",         "2",                                                                 // columns
};

TEST(LayoutReader, ReadsEveryPartOfALayout) {
  Slot slot;
  slot.layout_name = "MOV.TRK";
  ReadLayout(Items(kGood), slot);
  // The caller sets the layout's name beforehand, and reading must not clear it.
  EXPECT_EQ(slot.layout_name, "MOV.TRK");
  EXPECT_EQ(slot.data_name, "#:MOV+@.DAT");
  EXPECT_FALSE(slot.dbf);
  EXPECT_EQ(slot.FieldCount(), 3);
  EXPECT_EQ(slot.key_count, 2);
  EXPECT_EQ(slot.key_length, 10);
  EXPECT_EQ(slot.list_columns, 2);
  EXPECT_EQ(slot.list_width, 40);
  EXPECT_EQ(slot.field_defs[2].name, "NAME                ");
  EXPECT_EQ(slot.field_defs[3].type, '#');
  EXPECT_EQ(slot.field_defs[3].width, 8);
  EXPECT_EQ(slot.key_parts[1], "$1");
  // Each key owns four consecutive parts counted from 1, so key 2 starts at 5.
  EXPECT_EQ(slot.key_parts[5], "$2,8");
  EXPECT_EQ(slot.key_parts[6], "$1");
  EXPECT_EQ(slot.list_column_defs[1], "1,5");
  EXPECT_EQ(slot.list_column_defs[2], "2");
  // 5 + 20 + 8 bytes; each offset is the sum of the widths before it.
  EXPECT_EQ(slot.record_length, 33);
  EXPECT_EQ(slot.offsets[1], 0);
  EXPECT_EQ(slot.offsets[2], 5);
  EXPECT_EQ(slot.offsets[3], 25);
}

TEST(LayoutReader, DbaseLayoutsKeepTheirOffsetsOnly) {
  std::vector<std::string> items = {"#:MOV.DBF", "2", "0", "0", "0", "0",
                                    "A",         "C", "3", "B", "2", "8"};
  Slot slot;
  ReadLayout(Items(items), slot);
  EXPECT_TRUE(slot.dbf);
  // Offsets leave out the deletion byte: field 2 starts at 3, right after the three bytes of field
  // 1.
  EXPECT_EQ(slot.offsets[2], 3);
  EXPECT_EQ(slot.record_length, 0);  // a dBASE III file's comes from its header
}

TEST(LayoutReader, RefusesShortOrBadLayoutsAndKeepsTheSlot) {
  const struct {
    const char* what;
    size_t index;  // item of kGood replaced, or cut there when value is null
    const char* value;
    int error;
  } cases[] = {
      {"too few items", 20, nullptr, kInputPastEnd},
      {"no columns", 23, nullptr, kInputPastEnd},
      {"width not a number", 8, "5x", kIllegalFunction},
      {"negative width", 8, "-1", kIllegalFunction},
      {"zero width", 8, "0", kIllegalFunction},
      {"width too large", 8, "40000", kIllegalFunction},
      {"fractional width", 8, "3.5", kIllegalFunction},
      {"empty width", 8, "", kIllegalFunction},
      {"too many fields", 1, "151", kIllegalFunction},
      {"too many keys", 2, "11", kIllegalFunction},
      {"keys without length", 3, "0", kIllegalFunction},
      {"key length past the index", 3, "251", kIllegalFunction},
      {"too many columns", 4, "11", kIllegalFunction},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> items = kGood;
    // A null pointer means "cut here". An empty string is a real replacement, needed for the empty
    // width.
    if (c.value == nullptr) {
      items.resize(c.index);
    } else {
      items[c.index] = c.value;
    }
    Slot slot;
    slot.data_name = "BEFORE";
    try {
      ReadLayout(Items(items), slot);
      ADD_FAILURE() << "read";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), c.error);
    }
    // The data name is the first item of a layout, so finding the old one shows that nothing
    // reaches the slot before the whole layout has passed.
    EXPECT_EQ(slot.data_name, "BEFORE");
    EXPECT_EQ(slot.FieldCount(), 0);
  }
}

// Each width fits an int16, but their sum of 40000 passes 32767, so the total is what fails, and
// as an overflow and not as an illegal function.
TEST(LayoutReader, RecordsLongerThanARandomFileCanHoldAreRefused) {
  std::vector<std::string> items = {"A.DAT", "2", "0",     "0", "0", "0",
                                    "A",     "C", "20000", "B", "C", "20000"};
  Slot slot;
  try {
    ReadLayout(Items(items), slot);
    ADD_FAILURE() << "read";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), kOverflow);
  }
}

}  // namespace
}  // namespace suite::archive
