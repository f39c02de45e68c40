// Index file format.
//
// One index is one LMDB environment in one file, NAME.IDX beside the data
// file, opened with MDB_NOSUBDIR (its lock file is NAME.IDX-lock). "O"
// refuses a NAME.IDX that is not ours; "C" refuses another program's LMDB
// file and sets a file that is no LMDB file at all aside as NAME.IDX.OLD
// before it makes the index anew (a damaged index is repaired, nothing is
// lost). All of it
// lives in the environment's main database, whose keys sort as bytes:
//
//   meta record  key   1 byte: 0x00
//                value 18 bytes:
//                  offset 0, 8 bytes  magic "SUITEIDX"
//                  offset 8, 2 bytes  format version, uint16 little-endian: 1
//                  offset 10, 2 bytes key length L, uint16 LE, 1..kMaxKeyLength
//                  offset 12, 2 bytes key count n, uint16 LE, 1..kMaxKeys
//                  offset 14, 4 bytes highest record number the index has
//                                     ever held, uint32 LE
//                then, in indexes made since the check of the data file
//                they belong to (older ones end at offset 18):
//                  offset 18, 1 byte  length m of the name, 1..kMaxBuiltForLength
//                  offset 19, m bytes the base name of the index file it was
//                                     made as, upper case ("MOV301"); an
//                                     index copied over another's keeps the
//                                     name it was made with, which "O"
//                                     then refuses
//   entry        key   1 + L + 4 bytes: the key number k (1..n), the key
//                      text blank-padded or cut to L bytes, the record
//                      number as uint32 big-endian
//                value empty
//
// Hence:
//   1. Key k's entries form one sorted table, the main-database keys that
//      start with byte k; entries with equal key texts sort by record number.
//   2. Every record held has exactly one entry in each of the n tables, so
//      the record count is (main-database entries - 1) / n.
//   3. The highest record number only grows (until the index is created
//      again), so a removed record's number is never given out again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace suite::index {

inline constexpr int kMaxKeys = 10;
inline constexpr int kMaxKeyLength = 250;
// Every record number up to 2^24 is exact in a single, the type the
// programs keep record numbers in.
inline constexpr uint32_t kMaxRecordNumber = 16777216;
inline constexpr size_t kMaxEntryBytes = 1 + kMaxKeyLength + 4;
inline constexpr size_t kMaxBuiltForLength = 64;

struct Layout {
  uint16_t key_length = 0;
  uint16_t key_count = 0;
  uint32_t highest = 0;  // highest record number ever held
  // The base name the index was made as; empty in an index older than it
  // (or a name too long to keep).
  std::string built_for;
};

enum class MetaKind {
  kOurs,     // a meta record of a version we read
  kForeign,  // something else: another program's data, another version
};

// The main-database key of the meta record.
std::string_view MetaKey();

std::string EncodeMeta(const Layout& layout);

// Reads a meta record value; kForeign leaves `out` alone.
MetaKind DecodeMeta(std::string_view value, Layout& out);

// Writes the key text blank-padded or cut to `length` bytes.
void PadKey(std::string_view key, size_t length, char* out);

// Writes the entry key of key number k, key text `text` (padded or cut to
// `length`) and record number `record`; returns its size, length + 5.
size_t EncodeEntry(int k, std::string_view text, size_t length, uint32_t record, char* out);

// The record number at the end of an entry key.
uint32_t EntryRecord(std::string_view entry);

}  // namespace suite::index
