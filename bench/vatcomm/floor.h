// The floor the communication's computation is measured against: the same
// totals from the same data files, each read whole into memory with one
// read, the entries and lines matched in standard containers, no index
// engine and no system call per record.
//
// It shares the program's line and pro-rata rules (line_rules.h,
// adjustments.h) and the records' decoding, so that what the two differ by
// is the way to the data: the index searches, the record reads and the
// error trap around each of them. The lines of an entry are found by the
// journal record number that the bookkeeping writes into the first four
// bytes of every VAT line (a single), in the order they were written.
#pragma once

#include <cstdint>
#include <filesystem>

#include "ledger/communication_rules.h"
#include "runtime/handover/shared_block.h"

namespace suite::bench {

struct FloorResult {
  ledger::CommunicationTotals totals;
  std::int64_t entries_read = 0;
  std::int64_t lines_added = 0;
};

// `drive` is the host folder of the block's data drive; no per-activity
// pro-rata (GPRORATA not set).
FloorResult ComputeFloor(const std::filesystem::path& drive, const handover::SharedBlock& block);

}  // namespace suite::bench
