// dBASE III files as the archive library writes and reads them.
//
// The header, written when the library opens an empty ".DBF" file:
//
// | offset | width | content                                                 |
// |--------|-------|---------------------------------------------------------|
// | 0      | 1     | 3 (dBASE III, no memo file)                             |
// | 1      | 3     | the date from WorkDate "MM-DD-YYYY": the value of its   |
// |        |       | last two characters, of its first two, of its 4th-5th   |
// | 4      | 4     | record count, int32 little-endian, 0                    |
// | 8      | 2     | header size, int16: 32 x field count + 33               |
// | 10     | 2     | record size, int16: sum of the field widths + 1         |
// | 12     | 20    | zero bytes                                              |
//
// then one 32-byte descriptor per field:
//
// | offset | width | content                                                 |
// |--------|-------|---------------------------------------------------------|
// | 0      | 11    | the first 11 characters of FieldName (blank padded)     |
// | 11     | 1     | "N" for the types "0".."9", the type character otherwise|
// | 12     | 4     | zero bytes                                              |
// | 16     | 1     | width modulo 256                                        |
// | 17     | 1     | "0".."9": the number of decimals; else width / 256      |
// | 18     | 14    | zero bytes                                              |
//
// and a carriage return (13) that closes the header. Records follow at the
// header size, each the record size long: a deletion byte ("*" deleted,
// blank otherwise) and the fields one after another. No end-of-file mark is
// written after the last record.
//
// Of a header the library reads back only the record count, the header
// size and the record size; the fields always come from the layout.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "shared/archive/slot.h"

namespace suite::archive {

inline constexpr int DbaseHeaderPrefix = 32;  // the fixed part of the header
inline constexpr int DbaseDescriptorSize = 32;
inline constexpr int DbaseCountOffset = 4;
inline constexpr char DbaseDeleted = '*';

// The whole header of an empty file for the slot's fields.
std::string DbaseHeader(const Slot& slot, std::string_view work_date);

struct DbaseHeaderInfo {
  std::int32_t record_count = 0;
  std::int32_t header_size = 0;
  std::int32_t record_size = 0;
};

// The three numbers the library uses, from the first 32 bytes of a file
// (fewer bytes count as zeros).
DbaseHeaderInfo ReadDbaseHeader(std::string_view prefix);

// The 4 bytes of a record count.
std::string DbaseCountBytes(std::int32_t count);

}  // namespace suite::archive
