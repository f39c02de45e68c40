// Names of the company's archives, made by the rule of their catalogue row
// (catalogue.h) from three values of the shared block.
//
// Asking for the data file of an index-only archive, or for the index of an
// archive that has none, is a caller's fault: Illegal function call (5). So
// is an empty work date for a name that needs the year digit, which would
// otherwise name another year's journal without a word.
#pragma once

#include <string>
#include <string_view>

#include "ledger/catalogue.h"
#include "runtime/handover/shared_block.h"

namespace suite::ledger {

// The three values of the shared block the names are made of.
struct ArchiveInputs {
  std::string data_drive;    // "C"
  std::string company_code;  // "01"
  std::string work_date;     // "MM/DD/YYYY": its last character is the year digit
};

inline ArchiveInputs InputsFrom(const handover::SharedBlock& block) {
  return {block.data_drive, block.company_code, block.work_date};
}

// The last character of the work date; 5 when it is empty.
char YearDigit(std::string_view work_date);

// The data file and the index of an archive. The second forms name another
// year's journal archives (the edges of the previous and next years); for
// the other archives the year digit is ignored.
std::string DataFileName(Archive archive, const ArchiveInputs& in);
std::string DataFileName(Archive archive, const ArchiveInputs& in, char year_digit);
std::string IndexName(Archive archive, const ArchiveInputs& in);
std::string IndexName(Archive archive, const ArchiveInputs& in, char year_digit);

// The two per-company files the programs of this system read but do not
// maintain, outside the catalogue: DataDrive + ":" + stem + company code +
// ".SYS".
std::string PerActivityFileName(const ArchiveInputs& in);  // D:PRATAcc.SYS
std::string FlatRateFileName(const ArchiveInputs& in);     // D:DFORFcc.SYS

}  // namespace suite::ledger
