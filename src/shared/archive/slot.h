// One archive slot: what a layout file says about an archive, and the
// record the slot holds now.
//
// Contract:
// - Slots are numbered 1..MaxSlots; the arrays below are indexed from 1 as
//   the layout numbers them, element 0 of key_parts, list_column_defs and
//   old_keys is never used.
// - field_defs[0].width is the field count; field_defs[1..count] are the
//   fields in record order. Entries past the count are kept (SetFieldDef may
//   fill them) but are no field of the archive.
// - record is the current record as it lies on disk: for a record file the
//   fields one after another (record_length bytes); for a dBASE III file the
//   deletion byte and then the fields (the header's record size).
// - offsets[i] is where field i starts in the record's data part: the sum of
//   the widths before it. In a dBASE III record the data part starts after
//   the deletion byte, so field i lies at record[1 + offsets[i]].
//
// Invariants:
//  1. 0 <= FieldCount() <= MaxFields, 0 <= key_count <= MaxKeys,
//     0 <= list_columns <= MaxListColumns.
//  2. Every width is 0..32767.
//  3. A record file's record_length is the sum of the widths of fields
//     1..count; a dBASE III file's is the header's record size.
//  4. record.size() == record_length once the archive has been opened.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace suite::archive {

inline constexpr int MaxSlots = 11;         // archives open at once
inline constexpr int MaxFields = 150;       // fields of one layout
inline constexpr int MaxKeys = 10;          // keys of one archive
inline constexpr int PartsPerKey = 4;       // key part definitions per key
inline constexpr int MaxListColumns = 10;   // columns of the selection list
inline constexpr int FieldNameLength = 20;  // FieldName, blank padded

// The layout file is read through this file number; slot s is file s + 100.
inline constexpr int LayoutFileNumber = 98;
inline constexpr int SlotFileBase = 100;

struct FieldDef {
  std::string name;        // FieldNameLength characters, blank padded
  char type = ' ';         // one of the types of field_codec.h
  std::int16_t width = 0;  // bytes in the record
};

struct Slot {
  std::string layout_name;  // layout file, relative to TemplatePath
  std::string data_name;    // data file name, pattern expanded
  bool dbf = false;         // data in a dBASE III file (name ends ".DBF")
  std::int16_t record_length = 0;
  std::int32_t header_size = 0;  // dBASE III only: where record 1 starts
  std::array<FieldDef, MaxFields + 1> field_defs{};
  std::int16_t key_count = 0;
  std::int16_t key_length = 0;
  std::array<std::string, MaxKeys * PartsPerKey + 1> key_parts{};
  std::int16_t list_columns = 0;
  std::int16_t list_width = 0;
  std::array<std::string, MaxListColumns + 1> list_column_defs{};
  std::string record;
  std::array<std::int32_t, MaxFields + 1> offsets{};
  std::array<std::string, MaxKeys + 1> old_keys{};  // keys as read for update
  std::int32_t current_record = 0;

  int FieldCount() const { return field_defs[0].width; }
};

// Whether a data file name names a dBASE III file: it ends in ".DBF",
// without regard to case (DOS names have none).
bool IsDbaseName(const std::string& name);

// Computes offsets[1..count] from the widths and, for a record file,
// record_length as their sum. A record (with a dBASE III file's deletion
// byte) longer than 32767 bytes is Overflow (6).
void MapFields(Slot& slot);

}  // namespace suite::archive
