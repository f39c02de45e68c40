// The VAT codes of a run, each looked up in TABIVA once.
//
// The table does not change while the communication is computed, so the
// first line that names a code searches the index on channel 2 ("S\1\2\" +
// the code in upper case) and reads the code's record from file 2; every
// later line with the same code, in either case, takes the answer kept
// here. A code that is not in the table is kept as missing too, so its
// lines are skipped without another search.
//
// A read abandoned in the error box is not kept: the next line with that
// code asks again.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "runtime/core/runtime.h"

namespace suite::communication {

// What the line rules need of a VAT code.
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

  // Searches sent to the index so far.
  std::int64_t Searches() const { return searches_; }

 private:
  enum class State : std::uint8_t { kUnknown, kMissing, kFound };
  struct Slot {
    State state = State::kUnknown;
    VatCodeFacts facts;
  };

  int file_;
  int channel_;
  std::vector<Slot> slots_;  // by the two upper-case bytes of the key
  std::int64_t searches_ = 0;
};

}  // namespace suite::communication
