/*
 * Builds file and index names from a table row, the company code, the data drive and, for yearly
 * archives, a digit of the work date. Catalogue archives go through Stem and BaseName, while the
 * files outside the catalogue go through kOtherFiles and OtherStem; both paths end in OnDataDrive.
 * Requests that a row cannot satisfy are raised as errors before a name is made. The telematic
 * names follow their own rules and use neither table.
 */
#include "ledger/archive_names.h"

#include <iterator>

#include "ledger/company_file_name.h"
#include "ledger/currency_record.h"
#include "runtime/basic/numbers.h"
#include "runtime/basic/text.h"
#include "runtime/dos/dos_name.h"
#include "runtime/error.h"

namespace suite::ledger {
namespace {

// The name without drive and extension.
std::string Stem(const ArchiveEntry& e, const ArchiveInputs& in, char year_digit) {
  switch (e.naming) {
    case Naming::kYearAndCompany:
      return std::string(e.stem) + year_digit + in.company_code;
    case Naming::kCompany:
      return std::string(e.stem) + in.company_code;
    case Naming::kFixed:
      return std::string(e.stem);
    case Naming::kCompanyFile:
      return CompanyFileName(e.stem, in.company_code);
  }
  // Reached only with a naming outside the enum, since each case above returns.
  Raise(kIllegalFunction, "unknown naming");
}

// DataDrive + ":" + the name without extension.
std::string BaseName(const ArchiveEntry& e, const ArchiveInputs& in, char year_digit) {
  return OnDataDrive(in, Stem(e, in, year_digit));
}

// In the order of enum OtherFile, so that EntryOf is an index.
constexpr OtherFileEntry kOtherFiles[] = {
    {OtherFile::kPaymentTerms, "TABPAG", false, ".SYS", true, 50},
    {OtherFile::kDiscounts, "TABSCONT", false, ".SYS", true, 42},
    {OtherFile::kStampDuty, "TABBOLLI", false, ".SYS", false, 4},
    {OtherFile::kCurrencies, "TABMONEY", false, ".SYS", true, CurrencyRecord::kLength},
    {OtherFile::kExchangeSettings, "VAL_BASE", false, ".INI", false, 0},
    {OtherFile::kPriceLists, "LISTMAGA", false, ".INI", false, 0},
    {OtherFile::kPerActivity, "PRATA", true, ".SYS", false, 0},
    {OtherFile::kFlatRate, "DFORF", true, ".SYS", false, 4},
};

constexpr bool OtherFilesFollowTheEnum() {
  // EntryOf uses the enum value as a position, so a row out of place would silently give another
  // file's name and record length.
  for (std::size_t i = 0; i < std::size(kOtherFiles); ++i)
    if (static_cast<std::size_t>(kOtherFiles[i].file) != i) return false;
  // The count is tied to kFlatRate as the last enumerator; one added after it must be named here
  // as well, or its missing row goes unnoticed at compile time.
  return std::size(kOtherFiles) == static_cast<std::size_t>(OtherFile::kFlatRate) + 1;
}
static_assert(OtherFilesFollowTheEnum(), "kOtherFiles must follow the order of enum OtherFile");

std::string OtherStem(const OtherFileEntry& e, std::string_view company_code) {
  std::string stem(e.stem);
  if (e.per_company) stem += company_code;
  return stem;
}

std::string WorkstationText(std::int16_t workstation_no) {
  std::string number = basic::IntegerText(workstation_no);
  // The number is joined straight to the stem, so a blank left here would end up inside the file
  // name.
  basic::TrimBlanks(number);
  return number;
}

// The work date's year digit for a yearly archive; the others ignore it.
char DefaultYearDigit(const ArchiveEntry& e, const ArchiveInputs& in) {
  // Asking for the digit only when the row needs it lets the other archives be named with an empty
  // work date. The blank never reaches a name, because Stem uses the digit for yearly rows alone.
  return e.yearly() ? YearDigit(in.work_date) : ' ';
}

}  // namespace

char YearDigit(std::string_view work_date) {
  // Calling back() on an empty view is undefined, so this check has to come first.
  if (work_date.empty()) Raise(kIllegalFunction, "no work date to take the year digit from");
  return work_date.back();
}

std::string DataFileName(Archive archive, const ArchiveInputs& in) {
  // Only the digit is settled here; the longer form checks that the archive has a data file.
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

std::string OnDataDrive(const ArchiveInputs& in, std::string_view name) {
  return dos::OnDrive(in.data_drive, name);
}

std::string OnDataDrive(const handover::SharedBlock& block, std::string_view name) {
  return dos::OnDrive(block.data_drive, name);
}

const OtherFileEntry& EntryOf(OtherFile file) {
  const auto i = static_cast<std::size_t>(file);
  // The cast to an unsigned type turns a negative value into a very large one, so this single
  // comparison covers both ends of the range.
  if (i >= std::size(kOtherFiles)) Raise(kIllegalFunction, "unknown company file");
  return kOtherFiles[i];
}

std::string FileName(OtherFile file, const ArchiveInputs& in) {
  return OnDataDrive(in, BareFileName(file, in.company_code));
}

std::string IndexName(OtherFile file, const ArchiveInputs& in) {
  const OtherFileEntry& e = EntryOf(file);
  if (!e.indexed) Raise(kIllegalFunction, std::string(e.stem) + " has no index");
  return OnDataDrive(in, OtherStem(e, in.company_code));
}

std::string BareFileName(OtherFile file, std::string_view company_code) {
  const OtherFileEntry& e = EntryOf(file);
  return OtherStem(e, company_code) + std::string(e.extension);
}

std::string PerActivityFileName(const ArchiveInputs& in) {
  return FileName(OtherFile::kPerActivity, in);
}

std::string FlatRateFileName(const ArchiveInputs& in) { return FileName(OtherFile::kFlatRate, in); }

std::string TelematicWorkingName(std::int16_t workstation_no) {
  return "TELANN" + WorkstationText(workstation_no) + ".TMP";
}

std::string TelematicFreshName(std::string_view directory, std::int16_t workstation_no) {
  return std::string(directory) + dos::WithExtension(TelematicWorkingName(workstation_no), "NEW");
}

std::string TelematicLockName(std::string_view path) {
  std::size_t directory_end = path.find_last_of("\\/");
  // The drive colon counts only when there is no separator: "C:DA001-03.IVC" gives "C:TELANN.LCK".
  if (directory_end == std::string_view::npos) directory_end = path.find(':');
  // Adding 1 keeps the separator or colon in the directory text. A bare file name has neither, so
  // the length is 0 and the lock gets no directory.
  const std::size_t length = directory_end == std::string_view::npos ? 0 : directory_end + 1;
  return std::string(path.substr(0, length)) + "TELANN.LCK";
}

std::string TelematicFileProposal(std::string_view company_number, std::string_view year) {
  // The zeros pad a short number and the cut keeps the last three characters: "12" becomes "00012"
  // and then "012", while "1234" becomes "234".
  return "DA" + basic::RightText("000" + std::string(company_number), 3) + "-" +
         basic::RightText(year, 2) + ".IVC";
}

}  // namespace suite::ledger
