// Typed fields over the stored bytes of an archive record.
//
// The records of the accounting archives carry many fields the VAT programs
// never read; they belong to the bookkeeping programs of the suite and must
// come back from a rewrite exactly as they were. So every record struct
// keeps the bytes it was decoded from, and encoding starts from them:
//
//  1. Decoding then encoding a record gives back every byte, read or not.
//  2. A text field is always written, padded with blanks or cut to its
//     width; a text that was decoded reads back as the same bytes.
//  3. An amount or count is written only when its value differs from what
//     the stored bytes already read as. A field the program leaves alone
//     keeps its bytes even where they are not the plain form of its value
//     (a double that sums to 0.30000000000000004 reads 0.3 and stays as it
//     is), as it did when the DOS programs rewrote their field buffers.
//  4. A record buffer of the wrong size is a caller's fault: Illegal
//     function call (5), nothing read or written.
//  5. An amount field that holds no number an Amount can keep (a NaN, an
//     infinity, a value beyond the 64-bit range) raises Overflow (6) when
//     it is decoded: a damaged amount is reported, never taken as 0.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>

#include "runtime/basic/amount.h"

namespace suite::ledger::fields {

// Raises 5 unless the buffer is exactly `length` bytes.
void CheckLength(std::span<const char> record, std::size_t length, const char* what);

// The 8-byte double at offset as an Amount (rule 5).
basic::Amount ReadAmount(std::span<const char> record, std::size_t offset);

// Rule 3 for an 8-byte amount and for a 4-byte count. `record` already
// holds the stored bytes.
void WriteAmount(std::span<char> record, std::size_t offset, basic::Amount value);
void WriteCount(std::span<char> record, std::size_t offset, float value);

// The amounts and counts of a record listed once for Decode and Encode: the
// list is a function of the record and of a visitor, which it calls with
// each field's offset and member. Read sets each member from the record's
// bytes (rule 5), Write puts each back (rule 3).
struct Read {
  std::span<const char> record;
  void operator()(std::size_t offset, basic::Amount& amount) const;
  void operator()(std::size_t offset, float& count) const;
};

struct Write {
  std::span<char> record;
  void operator()(std::size_t offset, const basic::Amount& amount) const;
  void operator()(std::size_t offset, const float& count) const;
};

// Decode and Encode of a record that keeps its bytes in `stored` (rules 1
// and 4) and has the fields of `list`.
template <class Record, class List>
Record DecodeStored(std::span<const char> record, const char* what, const List& list) {
  CheckLength(record, Record::kLength, what);
  Record r;
  std::copy(record.begin(), record.end(), r.stored.begin());
  list(r, Read{record});
  return r;
}

template <class Record, class List>
void EncodeStored(const Record& r, std::span<char> record, const char* what, const List& list) {
  CheckLength(record, Record::kLength, what);
  std::copy(r.stored.begin(), r.stored.end(), record.begin());
  list(r, Write{record});
}

}  // namespace suite::ledger::fields
