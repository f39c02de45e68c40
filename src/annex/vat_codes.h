// The VAT codes of TABIVA.SYS as the pass finds them, each looked up and
// read once per run.
//
// Find(code) gives the code's record number (also its record in the
// progressive files) and record: "S\1\2\" + the code in upper case
// (shared::FindRecord), then the record read. The table does not change
// while the pass runs (the run holds it, ledger/table_hold.h), so what was
// found is kept for the run, in a slot per two-byte key. A code the
// table lacks (any status but 0) is not kept: every line that has it is
// looked up again, so that a retry from the error box sees a table
// completed meanwhile.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "ledger/vat_code.h"
#include "runtime/core/runtime.h"

namespace suite::annex {

struct KnownVatCode {
  std::int64_t record = 0;
  ledger::VatCodeRecord code;
};

class VatCodeTable {
 public:
  VatCodeTable();

  // The code's record, or nullptr when the table lacks it. Raises what the
  // read raises. The pointer stays good for the table's life.
  const KnownVatCode* Find(core::Runtime& rt, std::string_view code);

 private:
  std::vector<std::int32_t> slot_;  // by the two key bytes: index into known_, -1 unknown
  std::vector<std::unique_ptr<KnownVatCode>> known_;
};

}  // namespace suite::annex
