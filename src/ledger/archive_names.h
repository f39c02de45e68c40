// Names of the company's archives, made by the rule of their catalogue row
// (catalogue.h) from three values of the shared block.
//
// Asking for the data file of an index-only archive, or for the index of an
// archive that has none, is a caller's fault: Illegal function call (5). So
// is an empty work date for a name that needs the year digit, which would
// otherwise name another year's journal without a word.
#pragma once

#include <cstdint>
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

// A file of the company's data drive: DataDrive + ":" + name, the one way
// a program puts the data drive before a name ("TABPAG.SYS" ->
// "F:TABPAG.SYS").
std::string OnDataDrive(const ArchiveInputs& in, std::string_view name);
std::string OnDataDrive(const handover::SharedBlock& block, std::string_view name);

// The company's files outside the catalogue: the tables only the company
// tables program keeps (no other program opens them through the opening
// sequence), and the two per-company files the programs of this system
// read but do not maintain. Each is DataDrive + ":" + its name; an index
// is the name without the extension.
//
//   FILE                NAME           INDEX     RECORD  HOLDS
//   kPaymentTerms       TABPAG.SYS     TABPAG    50      payment terms
//   kDiscounts          TABSCONT.SYS   TABSCONT  42      discounts
//   kStampDuty          TABBOLLI.SYS   -         4       stamp-duty bands
//   kCurrencies         TABMONEY.SYS   TABMONEY  26      currencies (CurrencyRecord)
//   kExchangeSettings   VAL_BASE.INI   -         text    exchange settings, one per line
//   kPriceLists         LISTMAGA.INI   -         text    price lists, three lines each
//   kPerActivity        PRATAcc.SYS    -         text    pro-rata rates per activity
//   kFlatRate           DFORFcc.SYS    -         4       the flat-rate percentage, a single
//
// cc is the company code as it is (not cut to eight characters).
enum class OtherFile {
  kPaymentTerms,
  kDiscounts,
  kStampDuty,
  kCurrencies,
  kExchangeSettings,
  kPriceLists,
  kPerActivity,
  kFlatRate,
};

struct OtherFileEntry {
  OtherFile file;
  std::string_view stem;       // "TABPAG"
  bool per_company;            // the company code follows the stem
  std::string_view extension;  // ".SYS", ".INI"
  bool indexed;                // has an index of its stem (and code)
  int record_length;           // 0 for a text file
};

const OtherFileEntry& EntryOf(OtherFile file);

// "F:TABPAG.SYS", "F:PRATA01.SYS".
std::string FileName(OtherFile file, const ArchiveInputs& in);
// "F:TABPAG"; a file without an index is Illegal function call (5).
std::string IndexName(OtherFile file, const ArchiveInputs& in);
// The name without the data drive, as SETUPCO's tables name their file
// ("TABPAG.SYS", "PRATA01.SYS").
std::string BareFileName(OtherFile file, std::string_view company_code);

// FileName(kPerActivity, in) and FileName(kFlatRate, in).
std::string PerActivityFileName(const ArchiveInputs& in);  // D:PRATAcc.SYS
std::string FlatRateFileName(const ArchiveInputs& in);     // D:DFORFcc.SYS

// The layout files (".TRK", read from TemplatePath) the programs name
// themselves; the archives' own layouts are named after their stems.
inline constexpr std::string_view kCommunicationLayout = "VATCOMM.TRK";
inline constexpr std::string_view kTelematicSettingsLayout = "TEL-TAB.TRK";
inline constexpr std::string_view kTelematicLayoutA = "TELANN-A.TRK";
inline constexpr std::string_view kTelematicLayoutB = "TELANN-B.TRK";
inline constexpr std::string_view kTelematicLayoutZ = "TELANN-Z.TRK";

// VATFILE's files.
// The working file the three TELANN layouts name ("TELANN%.TMP"), in the
// current directory: "TELANN" + the workstation number without blanks +
// ".TMP" ("TELANN3.TMP").
std::string TelematicWorkingName(std::int16_t workstation_no);
// Where the finished file is copied before it takes the telematic file's
// name: the working name with ".NEW", in `directory` (which ends in its
// separator or is empty): "C:\IVA\TELANN3.NEW".
std::string TelematicFreshName(std::string_view directory, std::int16_t workstation_no);
// The lock every VATFILE run takes on the telematic file at `path` while
// it works on it: "TELANN.LCK" in the directory of that file (the text of
// `path` up to its last "\" or "/", or after its drive when it has no
// directory): "C:\IVA\TELANN.LCK" for "C:\IVA\DA001-03.IVC". It is never
// deleted, so it stays the same file while the telematic file beside it
// is replaced.
std::string TelematicLockName(std::string_view path);
// The telematic file's name as first proposed: "DA" + the last three
// characters of "000" + `company_number` + "-" + the last two of `year` +
// ".IVC" ("DA001-03.IVC" for company number 1 in 2003).
std::string TelematicFileProposal(std::string_view company_number, std::string_view year);

}  // namespace suite::ledger
