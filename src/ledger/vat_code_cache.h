// The VAT codes of a pass, each looked up in TABIVA once.
//
// The table does not change while a pass reads it (the pass holds it,
// table_hold.h), so the first line that names a code searches the index
// ("S\1\h\" + the code in upper case) and reads the code's record; every
// later line with the same code, in either case, takes the answer kept
// here. What is kept is the code's facts, never its record number: a
// search and the read of what it found are one statement, so a read that
// waits in the error box is preceded by a search again when it is retried.
//
// Two ways to ask, for the two ways a program treats a code the table
// lacks:
//  - Find runs under the error trap itself and keeps a missing code as
//    missing, so its lines are skipped without another search. A read
//    abandoned in the error box is not kept: the next line with that code
//    asks again.
//  - Require is a piece of a statement (it raises, statements.h): a
//    missing code is error 97, "Codice Iva Mancante in Tabella", and is not
//    kept, so Enter in the box searches again; a failed read raises too.
// A code whose non-deductible share is no number (a damaged record) is not
// kept either: its read fails with 6, the box naming the record.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "runtime/core/runtime.h"

namespace suite::ledger {

// What the passes need of a VAT code.
struct VatCodeFacts {
  char annex_kind = '0';
  char special_regime = ' ';
  float non_deductible_pct = 0.0f;
};

class VatCodeCache {
 public:
  // `file` and `channel`: where TABIVA's records and index are open.
  VatCodeCache(int file, int channel);

  // The facts of a code (the 2 bytes of LineVatCode); nothing when the
  // table does not hold it.
  std::optional<VatCodeFacts> Find(core::Runtime& rt, std::string_view code);

  // The facts of a code (valid until the next call); 97 when the table
  // does not hold it.
  const VatCodeFacts& Require(core::Runtime& rt, std::string_view code);

  // Searches sent to the index so far.
  std::int64_t Searches() const { return searches_; }

 private:
  // A slot holds kUnknown, kMissing, or kFound + the code's place in
  // found_. Slots are small so that a pass over a few entries does not pay
  // for clearing room for every possible code.
  static constexpr std::uint16_t kUnknown = 0, kMissing = 1, kFound = 2;

  // The slot of a code by the two bytes VatCodeKey gives it, found without
  // building the key: a code seen before costs no text.
  std::uint16_t& SlotOf(std::string_view code);
  // The record of the code in the index; nothing when it is not there.
  std::optional<std::int64_t> Search(core::Runtime& rt, std::string_view key);
  // The facts of the code in record `record`; a non-deductible share that
  // is no number raises 6 naming the record (vat_code.h).
  static VatCodeFacts FactsOf(const std::string& bytes, std::int64_t record);
  const VatCodeFacts& Keep(std::uint16_t& slot, const VatCodeFacts& facts);

  int file_;
  int channel_;
  std::vector<std::uint16_t> slots_;  // by the two upper-case bytes of the key
  std::vector<VatCodeFacts> found_;
  std::int64_t searches_ = 0;
};

}  // namespace suite::ledger
