// Numbers between a table's cells and its record fields, the same for
// every table kept in a record file.
#pragma once

#include <cstdint>
#include <string>

namespace suite::tables {

// A number as its cell shows it: the decimal text without the sign
// position (20 is "20", four and a half "4.5"). A negative value keeps its
// "-", which DropLeft would take away and the save would turn positive.
std::string NumberCell(float value);
std::string NumberCell(std::int64_t value);

// A cell's numeric value (text that is no number counts as 0), for a
// single, an integer (rounded, halves to even) and a byte (the same).
// A value the field cannot hold cannot be stored: Overflow (6) for a
// single or an integer, Illegal function call (5) for a byte outside
// 0..255.
float SingleOf(const std::string& cell);
std::int16_t IntegerOf(const std::string& cell);
std::uint8_t ByteOf(const std::string& cell);

}  // namespace suite::tables
