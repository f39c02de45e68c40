// The customers and suppliers as the update pass meets them.
//
// PartyFinder::Find looks an account up in the annex index of the side
// ("S\1\8\" customers, "S\1\9\" suppliers) and keeps the answer for the run:
// both indexes are built from the master files in this run's
// initialisation, so an account's record cannot change meanwhile. `fresh`
// searches again whatever was kept (a retry from the error box).
//
// IsFinalConsumer classifies a customer record once per run, from a plain
// read of the record: FiscalCode of 16 characters and a blank VatNumber.
// What the finder is made with is taken as already classified (by record,
// -1 for one not classified yet): the initialisation's reads under the
// exclusive hold.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "annex/entry_totals.h"
#include "runtime/core/runtime.h"

namespace suite::annex {

enum class PartySide {
  kCustomers,  // CLI, annex index ALLC on channel 8
  kSuppliers,  // FOR, annex index ALLF on channel 9
};

// The file number of the side's master file.
int PartyFileNumber(PartySide side);

class PartyFinder {
 public:
  explicit PartyFinder(std::vector<signed char> consumers = {}) : consumer_(std::move(consumers)) {}

  std::optional<std::int64_t> Find(core::Runtime& rt, PartySide side, const std::string& account,
                                   bool fresh);
  bool IsFinalConsumer(core::Runtime& rt, std::int64_t customer_record);

 private:
  std::unordered_map<std::string, std::optional<std::int64_t>> found_[2];
  std::vector<signed char> consumer_;  // by customer record: -1 not read yet
};

}  // namespace suite::annex
