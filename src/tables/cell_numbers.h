// Numbers between a table's cells and its record fields, the same for
// every table kept in a record file.
#pragma once

#include <cstdint>
#include <string>

namespace suite::tables {

// A number as its cell holds it: the decimal text without the sign
// position (20 is "20", four and a half "4.5"). A negative value keeps its
// "-", which DropLeft would take away and the save would turn positive. A
// single is written with as many digits as it takes to be read back the
// same (STR$'s seven are not always enough), so that a table saved
// unchanged keeps its bytes.
std::string NumberCell(float value);
std::string NumberCell(std::int64_t value);

// A single as STR$ writes it, without the sign position: for a value that
// is only shown.
std::string ShownSingleCell(float value);

// What a number column shows of its cell in `width` characters: the cell
// when it fits; else a text that fits and reads back as the same single,
// or where none fits the value rounded to what does (the cell itself, cut
// by the field, when not one digit fits). The editor keeps the cell when
// this text is confirmed unchanged.
std::string FittedNumberCell(const std::string& cell, int width);

// A cell's numeric value (text that is no number counts as 0), for a
// single, an integer (rounded, halves to even) and a byte (the same).
// A value the field cannot hold cannot be stored: Overflow (6) for a
// single or an integer, Illegal function call (5) for a byte outside
// 0..255.
float SingleOf(const std::string& cell);
std::int16_t IntegerOf(const std::string& cell);
std::uint8_t ByteOf(const std::string& cell);

}  // namespace suite::tables
