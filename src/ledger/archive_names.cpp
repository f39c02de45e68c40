#include "ledger/archive_names.h"

#include "ledger/company_file_name.h"
#include "runtime/error.h"

namespace suite::ledger {
namespace {

// DataDrive + ":" + the name without extension.
std::string BaseName(const ArchiveEntry& e, const ArchiveInputs& in, char year_digit) {
  std::string name = in.data_drive + ":";
  switch (e.naming) {
    case Naming::kYearAndCompany:
      return name + std::string(e.stem) + year_digit + in.company_code;
    case Naming::kCompany:
      return name + std::string(e.stem) + in.company_code;
    case Naming::kFixed:
      return name + std::string(e.stem);
    case Naming::kCompanyFile:
      return name + CompanyFileName(e.stem, in.company_code);
  }
  Raise(kIllegalFunction, "unknown naming");
}

std::string CompanyFile(const ArchiveInputs& in, std::string_view stem) {
  return in.data_drive + ":" + std::string(stem) + in.company_code + ".SYS";
}

// The work date's year digit for a yearly archive; the others ignore it.
char DefaultYearDigit(const ArchiveEntry& e, const ArchiveInputs& in) {
  return e.yearly() ? YearDigit(in.work_date) : ' ';
}

}  // namespace

char YearDigit(std::string_view work_date) {
  if (work_date.empty()) Raise(kIllegalFunction, "no work date to take the year digit from");
  return work_date.back();
}

std::string DataFileName(Archive archive, const ArchiveInputs& in) {
  return DataFileName(archive, in, DefaultYearDigit(EntryOf(archive), in));
}

std::string DataFileName(Archive archive, const ArchiveInputs& in, char year_digit) {
  const ArchiveEntry& e = EntryOf(archive);
  if (e.index_only())
    Raise(kIllegalFunction, std::string(e.stem) + " is an index without data file");
  return BaseName(e, in, year_digit) + std::string(e.extension);
}

std::string IndexName(Archive archive, const ArchiveInputs& in) {
  return IndexName(archive, in, DefaultYearDigit(EntryOf(archive), in));
}

std::string IndexName(Archive archive, const ArchiveInputs& in, char year_digit) {
  const ArchiveEntry& e = EntryOf(archive);
  if (!e.indexed()) Raise(kIllegalFunction, std::string(e.stem) + " has no index");
  return BaseName(e, in, year_digit);
}

std::string PerActivityFileName(const ArchiveInputs& in) { return CompanyFile(in, "PRATA"); }

std::string FlatRateFileName(const ArchiveInputs& in) { return CompanyFile(in, "DFORF"); }

}  // namespace suite::ledger
