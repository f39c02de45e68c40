// Names of the company's archives and the channels they are opened on.
//
// A data file is DataDrive + ":" + stem [+ year digit] + company code +
// extension; its index is the same name without the extension (the index
// engine adds its own). The year digit, carried by the journal and its line
// archives only, is the last character of WorkDate: for drive C, company 01
// and a work date in 2003 the journal is "C:MOV301.DAT", its index
// "C:MOV301". The company code is appended as it is; the base-account file
// alone uses the eight-character CompanyFileName.
//
// | archive               | data file                 | index          |
// |-----------------------|---------------------------|----------------|
// | kJournal              | MOV  y cc .DAT            | MOV y cc       |
// | kVatLines             | MVI  y cc .DAT            | MVI y cc       |
// | kAccountLines         | MVC  y cc .DAT            | MVC y cc       |
// | kChart                | PDC  cc .DAT              | PDC cc         |
// | kCustomers            | CLI  cc .DAT              | CLI cc         |
// | kSuppliers            | FOR  cc .DAT              | FOR cc         |
// | kCustomerAnnexIndex   | (index only)              | ALLC cc        |
// | kSupplierAnnexIndex   | (index only)              | ALLF cc        |
// | kPurchaseProgressives | PROGA cc .SYS             | (none)         |
// | kSalesProgressives    | PROGV cc .SYS             | (none)         |
// | kReceiptProgressives  | PROGC cc .SYS             | (none)         |
// | kOtherProgressives    | PROGS cc .SYS             | (none)         |
// | kAnnexSummary         | IMPAL cc .SYS             | (none)         |
// | kSettings             | POINT cc .SYS             | (none)         |
// | kVatCodes             | TABIVA.SYS                | TABIVA         |
// | kBaseAccounts         | CompanyFileName(TCONTI, cc) .SYS | (none)  |
// | kCounterEntries       | TCPAR cc .SYS             | TCPAR cc       |
// | kCommunication        | IVAAN cc .DAT             | (none)         |
//
// Asking for the data file of an index-only archive, or for the index of an
// archive that has none, is a caller's fault: Illegal function call (5). So
// is an empty work date for a name that needs the year digit, which would
// otherwise name another year's journal without a word.
#pragma once

#include <string>
#include <string_view>

#include "runtime/handover/shared_block.h"

namespace suite::ledger {

enum class Archive {
  kJournal,
  kVatLines,
  kAccountLines,
  kChart,
  kCustomers,
  kSuppliers,
  kCustomerAnnexIndex,
  kSupplierAnnexIndex,
  kPurchaseProgressives,
  kSalesProgressives,
  kReceiptProgressives,
  kOtherProgressives,
  kAnnexSummary,
  kSettings,
  kVatCodes,
  kBaseAccounts,
  kCounterEntries,
  kCommunication,
};

// Channels (index handles and file numbers) of the opening sequence, the
// same in every program.
inline constexpr int kJournalChannel = 1;
inline constexpr int kVatCodesChannel = 2;
inline constexpr int kChartChannel = 3;
inline constexpr int kVatLinesChannel = 4;
inline constexpr int kCustomersChannel = 5;
inline constexpr int kAccountLinesChannel = 6;
inline constexpr int kSuppliersChannel = 7;
inline constexpr int kCustomerAnnexChannel = 8;
inline constexpr int kSupplierAnnexChannel = 9;

// Key lengths the indexes are created with.
inline constexpr int kPartyKeyLength = 30;  // customers, suppliers
inline constexpr int kAnnexKeyLength = 10;  // ALLC, ALLF: PartyAccount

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

}  // namespace suite::ledger
