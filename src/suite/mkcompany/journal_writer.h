// The journal of one year with its VAT lines and account lines: MOV, MVI and
// MVC + year digit + company code, ".DAT", and their three indexes.
//
// Contract:
// - Add appends an entry as the next journal record (1, 2, 3 ...) and its
//   lines as the next records of the line files, in line order. It returns
//   the entry's record number. Entries are written in the order given; the
//   index does not rely on it (the engine sorts the keys).
// - The first four bytes of every line record hold the journal record
//   number as a single, as the bookkeeping writes them; the rest of each
//   record is the record's own Encode.
// - Journal key: the registration date as YYMMDD (key length 6), so
//   "G\1\1\" + YYMMDD finds the first entry of that day and "N\1" walks
//   the entries in date order. Line keys: LineKey(record, line), key
//   length 8. An entry with lines whose record number or line number
//   LineKey cannot name (above 99 999, above 999) is refused with 5 before
//   anything of it is written.
// - Finish writes what is buffered and builds the three indexes on the
//   channels of the opening sequence (1, 4, 6). Nothing is on the drive in
//   its final form before Finish; a writer destroyed without it leaves the
//   data files as far as they got beside the indexes of before, which no
//   longer match them (the failure that stopped it has been raised).
#pragma once

#include <cstdint>
#include <memory>

#include "ledger/archive_names.h"
#include "suite/mkcompany/company.h"
#include "suite/mkcompany/drive_output.h"

namespace suite::company {

struct JournalCounts {
  std::int64_t entries = 0;
  std::int64_t vat_lines = 0;
  std::int64_t account_lines = 0;
};

class JournalWriter {
 public:
  JournalWriter(const DriveAccess& drive, const ledger::ArchiveInputs& in, char year_digit);
  ~JournalWriter();
  JournalWriter(const JournalWriter&) = delete;
  JournalWriter& operator=(const JournalWriter&) = delete;

  std::int64_t Add(const Entry& entry);
  void Finish();

  const JournalCounts& Counts() const { return counts_; }

 private:
  DriveAccess drive_;  // a copy: callers pass a temporary
  ledger::ArchiveInputs in_;
  char year_digit_;
  SequentialFile journal_, vat_lines_, account_lines_;
  IndexLoad journal_keys_, vat_keys_, account_keys_;
  JournalCounts counts_;
  std::string record_;  // scratch
};

// Writes one year's journal from a list of entries.
JournalCounts WriteJournal(const DriveAccess& drive, const ledger::ArchiveInputs& in,
                           char year_digit, const std::vector<Entry>& entries);

}  // namespace suite::company
