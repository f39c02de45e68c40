// The catalogue of the company's archives: one row per archive, saying how
// its names are made, what its records are and how the opening sequence
// opens it. The names (archive_names.h) and the opening sequence
// (open_archives.h) are both read from it, so that an archive is described
// in one place.
//
// A data file is DataDrive + ":" + stem [+ year digit] + company code +
// extension; its index is the same name without the extension (the index
// engine adds its own). The year digit, carried by the journal and its line
// archives only, is the last character of WorkDate: for drive C, company 01
// and a work date in 2003 the journal is "C:MOV301.DAT", its index
// "C:MOV301". The company code is appended as it is; the base-account file
// alone uses the eight-character CompanyFileName.
//
//   ARCHIVE                DATA FILE          INDEX     REC  FILE  CH  KEY  INDEX USE
//   kJournal               MOV y cc .DAT      MOV y cc   70     1   1    6  opened
//   kVatLines              MVI y cc .DAT      MVI y cc   22     4   4    8  created when empty
//   kAccountLines          MVC y cc .DAT      MVC y cc   60     6   6    8  created when empty
//   kChart                 PDC cc .DAT        PDC cc     73     3   3   10  opened
//   kCustomers             CLI cc .DAT        CLI cc    341     5   5   30  created when empty
//   kSuppliers             FOR cc .DAT        FOR cc    321     7   7   30  created when empty
//   kCustomerAnnexIndex    (index only)       ALLC cc     -     -   8   10  created every time
//   kSupplierAnnexIndex    (index only)       ALLF cc     -     -   9   10  created every time
//   kPurchaseProgressives  PROGA cc .SYS      (none)     16    10   -    -  none
//   kSalesProgressives     PROGV cc .SYS      (none)     16    11   -    -  none
//   kReceiptProgressives   PROGC cc .SYS      (none)     16    12   -    -  none
//   kOtherProgressives     PROGS cc .SYS      (none)     16    13   -    -  none
//   kAnnexSummary          IMPAL cc .SYS      (none)     60    14   -    -  none
//   kSettings              POINT cc .SYS      (none)      2    15   -    -  none
//   kVatCodes              TABIVA .SYS        TABIVA     40     2   2    2  opened
//   kBaseAccounts          TCONTIcc .SYS (*)  (none)     10    16   -    -  none
//   kCounterEntries        TCPAR cc .SYS      TCPAR cc   12    17  17    2  opened
//   kCommunication         IVAAN cc .DAT      (none)    200    18   -    -  none
//
// y is the year digit and cc the company code; REC is the record length,
// FILE the file number, CH the index's channel and KEY its key length.
//
// (*) CompanyFileName("TCONTI", cc): "TCONT123" for company 123.
//
// Channels 1-9 are the suite's own and the same in every program. The
// archives below them have none fixed; the file numbers 10-18 given here
// keep them apart from the channels so that a program opens them in one
// line, and a program that has its own choice passes it to OpenArchive.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "ledger/base_accounts.h"
#include "ledger/communication_record.h"
#include "ledger/company_file_name.h"
#include "ledger/records.h"
#include "ledger/vat_code.h"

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

// How an archive's name is made from its stem.
enum class Naming {
  kYearAndCompany,  // stem + year digit + code
  kCompany,         // stem + code
  kFixed,           // stem alone
  kCompanyFile,     // CompanyFileName(stem, code)
};

// What the opening sequence does with an archive's index.
enum class IndexUse {
  kNone,             // a record file only
  kOpen,             // "O" on the channel
  kCreateWhenEmpty,  // "C" while the data file is empty, then "O"
  kCreateAlways,     // index only: "C" at every opening
};

struct ArchiveEntry {
  Archive archive;
  std::string_view stem;  // "MOV"; the base-account file's prefix "TCONTI"
  Naming naming;
  std::string_view extension;  // ".DAT", ".SYS"; empty for an index only
  int record_length;           // 0 for an index only
  int file_number;             // the channel, or the number given above; 0 for an index only
  int channel;                 // index handle; 0 without index
  int key_length;              // 0 without index
  IndexUse index;

  constexpr bool yearly() const { return naming == Naming::kYearAndCompany; }
  constexpr bool indexed() const { return index != IndexUse::kNone; }
  constexpr bool index_only() const { return extension.empty(); }
};

// In the order of enum Archive, so that EntryOf is an index.
inline constexpr std::array<ArchiveEntry, 18> kCatalogue = {{
    {Archive::kJournal, "MOV", Naming::kYearAndCompany, ".DAT", JournalEntry::kLength,
     kJournalChannel, kJournalChannel, 6, IndexUse::kOpen},
    {Archive::kVatLines, "MVI", Naming::kYearAndCompany, ".DAT", VatLine::kLength, kVatLinesChannel,
     kVatLinesChannel, kLineKeyLength, IndexUse::kCreateWhenEmpty},
    {Archive::kAccountLines, "MVC", Naming::kYearAndCompany, ".DAT", AccountLine::kLength,
     kAccountLinesChannel, kAccountLinesChannel, kLineKeyLength, IndexUse::kCreateWhenEmpty},
    {Archive::kChart, "PDC", Naming::kCompany, ".DAT", AccountRecord::kLength, kChartChannel,
     kChartChannel, 10, IndexUse::kOpen},
    {Archive::kCustomers, "CLI", Naming::kCompany, ".DAT", CustomerRecord::kLength,
     kCustomersChannel, kCustomersChannel, kPartyKeyLength, IndexUse::kCreateWhenEmpty},
    {Archive::kSuppliers, "FOR", Naming::kCompany, ".DAT", SupplierRecord::kLength,
     kSuppliersChannel, kSuppliersChannel, kPartyKeyLength, IndexUse::kCreateWhenEmpty},
    {Archive::kCustomerAnnexIndex, "ALLC", Naming::kCompany, "", 0, 0, kCustomerAnnexChannel,
     kAnnexKeyLength, IndexUse::kCreateAlways},
    {Archive::kSupplierAnnexIndex, "ALLF", Naming::kCompany, "", 0, 0, kSupplierAnnexChannel,
     kAnnexKeyLength, IndexUse::kCreateAlways},
    {Archive::kPurchaseProgressives, "PROGA", Naming::kCompany, ".SYS", VatProgressive::kLength, 10,
     0, 0, IndexUse::kNone},
    {Archive::kSalesProgressives, "PROGV", Naming::kCompany, ".SYS", VatProgressive::kLength, 11, 0,
     0, IndexUse::kNone},
    {Archive::kReceiptProgressives, "PROGC", Naming::kCompany, ".SYS", VatProgressive::kLength, 12,
     0, 0, IndexUse::kNone},
    {Archive::kOtherProgressives, "PROGS", Naming::kCompany, ".SYS", VatProgressive::kLength, 13, 0,
     0, IndexUse::kNone},
    {Archive::kAnnexSummary, "IMPAL", Naming::kCompany, ".SYS", AnnexSummary::kLength, 14, 0, 0,
     IndexUse::kNone},
    {Archive::kSettings, "POINT", Naming::kCompany, ".SYS", PointerSetting::kLength, 15, 0, 0,
     IndexUse::kNone},
    {Archive::kVatCodes, "TABIVA", Naming::kFixed, ".SYS", VatCodeRecord::kLength, kVatCodesChannel,
     kVatCodesChannel, kVatCodeKeyLength, IndexUse::kOpen},
    {Archive::kBaseAccounts, kBaseAccountsPrefix, Naming::kCompanyFile, ".SYS",
     BaseAccountRecord::kLength, 16, 0, 0, IndexUse::kNone},
    {Archive::kCounterEntries, "TCPAR", Naming::kCompany, ".SYS", CounterEntryRecord::kLength, 17,
     17, 2, IndexUse::kOpen},
    {Archive::kCommunication, "IVAAN", Naming::kCompany, ".DAT", CommunicationRecord::kLength, 18,
     0, 0, IndexUse::kNone},
}};

constexpr bool CatalogueFollowsTheEnum() {
  for (std::size_t i = 0; i < kCatalogue.size(); ++i)
    if (static_cast<std::size_t>(kCatalogue[i].archive) != i) return false;
  return true;
}
static_assert(CatalogueFollowsTheEnum(), "kCatalogue must follow the order of enum Archive");

// Every archive, in the order of its enum.
std::span<const ArchiveEntry> AllArchives();
// Its row; an Archive outside the enum is Illegal function call (5).
const ArchiveEntry& EntryOf(Archive archive);

}  // namespace suite::ledger
