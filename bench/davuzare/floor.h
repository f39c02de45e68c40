// The floor of the update pass: the same totals computed from the data
// files read whole into memory, with standard containers, no index engine
// and no system call per record.
//
// It leans on how the company writer lays the journal out, which the
// program itself never may: every line record starts with its journal
// record number (a single), and an entry's lines are consecutive records in
// line order. The journal's date order is rebuilt by a stable sort on
// YYMMDD, which is the order of the journal index (equal keys in record
// order). The rules are the program's own (entry_totals.h), so a difference
// between the floor and the files the pass leaves is a fault of the pass.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "annex/entry_totals.h"
#include "ledger/records.h"

namespace suite::bench {

struct FloorTotals {
  std::int64_t entries_read = 0;
  std::int64_t entries_posted = 0;  // past the skip rules: with a line 0 on a known register
  // PROGA, PROGV, PROGC by TABIVA.SYS record (from 1).
  std::map<std::string, std::vector<ledger::VatProgressive>> progressives;
  std::vector<ledger::AnnexGroup> customer_same, customer_other;  // by record - 1
  std::vector<ledger::AnnexGroup> supplier_same, supplier_other;
  annex::RunFigures figures;
};

// The totals of a pass over 01/01/YY-31/12/YY, all registers, after an
// initialisation that cleared everything, on the company in `drive`.
FloorTotals ComputeFloor(const std::filesystem::path& drive, const std::string& company,
                         char year_digit, const std::string& two_digit_year);

// The differences between the floor and what the pass left on the drive,
// one line each (empty when they agree).
std::vector<std::string> CompareWithDrive(const FloorTotals& floor,
                                          const std::filesystem::path& drive,
                                          const std::string& company);

}  // namespace suite::bench
