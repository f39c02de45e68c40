// The floor the final closing is measured against: the same pro-rata value
// and the same summary from the same data files, each read whole into
// memory with one read, entries, lines and codes matched in standard
// containers, no index engine and no system call per record.
//
// It shares the records' decoding, the value from the pass's two sums
// (closing::ProRataValue), the report's layout (closing_report.h) and its
// settings from the shared block (closing::SetupFrom), so that what the
// two differ by is the way to the data: the index searches, the record
// reads, the error trap around each of them and the print statements. The
// lines of an entry are found by the journal record number the bookkeeping
// writes into the first four bytes of every VAT line (a single), in the
// order they were written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "runtime/handover/shared_block.h"

namespace suite::bench {

struct ClosingFloor {
  std::int64_t value = 0;    // the pro-rata value of the final closing
  std::string report;        // the summary's bytes
  std::int64_t entries = 0;  // journal entries from 1 January on
  std::int64_t lines = 0;    // VAT lines summed into the pass
};

// `drive` is the host folder of the block's data drive; `setting` the
// ProRataSetting the closing starts from.
ClosingFloor ComputeFloor(const std::filesystem::path& drive, const handover::SharedBlock& block,
                          std::int16_t setting);

}  // namespace suite::bench
