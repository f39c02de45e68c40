/*
 * Opens an archive from a table that gives its name prefix, extension, record length, file number,
 * index channel and key length. OpenArchive looks up the row, works out the year digit, opens the
 * data file, counts its records and then creates or opens the index as the row asks. Rows for the
 * annex indexes have no data file and take a short path that just creates the index. The outcome
 * of the index command goes back in index_status for the caller to check, while a failure on the
 * data file is raised as an error.
 */
#include "annex/open_archives.h"

#include <array>
#include <string>

#include "annex/records.h"
#include "communication/communication_record.h"
#include "runtime/error.h"
#include "tables/base_accounts.h"
#include "tables/company_file_name.h"
#include "tables/vat_code.h"

namespace suite::annex {
namespace {

using A = Archive;
using U = IndexUse;

// In the order of enum Archive, so that OpeningOf is an index.
constexpr std::array<ArchiveOpening, 18> kArchives = {{
    {A::kJournal, "MOV", true, ".DAT", JournalEntry::kLength, kJournalChannel, kJournalChannel, 6,
     U::kOpen},
    {A::kVatLines, "MVI", true, ".DAT", VatLine::kLength, kVatLinesChannel, kVatLinesChannel,
     kLineKeyLength, U::kCreateWhenEmpty},
    {A::kAccountLines, "MVC", true, ".DAT", AccountLine::kLength, kAccountLinesChannel,
     kAccountLinesChannel, kLineKeyLength, U::kCreateWhenEmpty},
    {A::kChart, "PDC", false, ".DAT", AccountRecord::kLength, kChartChannel, kChartChannel, 10,
     U::kOpen},
    {A::kCustomers, "CLI", false, ".DAT", CustomerRecord::kLength, kCustomersChannel,
     kCustomersChannel, kPartyKeyLength, U::kCreateWhenEmpty},
    {A::kSuppliers, "FOR", false, ".DAT", SupplierRecord::kLength, kSuppliersChannel,
     kSuppliersChannel, kPartyKeyLength, U::kCreateWhenEmpty},
    {A::kCustomerAnnexIndex, "ALLC", false, "", 0, 0, kCustomerAnnexChannel, kAnnexKeyLength,
     U::kCreateAlways},
    {A::kSupplierAnnexIndex, "ALLF", false, "", 0, 0, kSupplierAnnexChannel, kAnnexKeyLength,
     U::kCreateAlways},
    {A::kPurchaseProgressives, "PROGA", false, ".SYS", VatProgressive::kLength, 10, 0, 0, U::kNone},
    {A::kSalesProgressives, "PROGV", false, ".SYS", VatProgressive::kLength, 11, 0, 0, U::kNone},
    {A::kReceiptProgressives, "PROGC", false, ".SYS", VatProgressive::kLength, 12, 0, 0, U::kNone},
    {A::kOtherProgressives, "PROGS", false, ".SYS", VatProgressive::kLength, 13, 0, 0, U::kNone},
    {A::kAnnexSummary, "IMPAL", false, ".SYS", AnnexSummary::kLength, 14, 0, 0, U::kNone},
    {A::kSettings, "POINT", false, ".SYS", PointerSetting::kLength, 15, 0, 0, U::kNone},
    {A::kVatCodes, "TABIVA", false, ".SYS", tables::VatCodeRecord::kLength, kVatCodesChannel,
     kVatCodesChannel, tables::kVatCodeKeyLength, U::kOpen},
    {A::kBaseAccounts, tables::kBaseAccountsPrefix, false, ".SYS",
     tables::BaseAccountRecord::kLength, 16, 0, 0, U::kNone},
    {A::kCounterEntries, "TCPAR", false, ".SYS", tables::CounterEntryRecord::kLength, 17, 17, 2,
     U::kOpen},
    {A::kCommunication, "IVAAN", false, ".DAT", communication::CommunicationRecord::kLength, 18, 0,
     0, U::kNone},
}};

// Checks at compile time that row i describes the archive whose enum value is i. Swapping the
// "CLI" and "FOR" rows would otherwise open suppliers as customers. A row left out is caught too:
// the array keeps its 18 places, and the empty last one carries enum value 0.
constexpr bool InEnumOrder() {
  for (std::size_t i = 0; i < kArchives.size(); ++i)
    if (static_cast<std::size_t>(kArchives[i].archive) != i) return false;
  return true;
}
static_assert(InEnumOrder(), "kArchives must follow the order of enum Archive");

// For commands whose answer is a status alone, as create and open are here; the number DbCommand
// also hands back is dropped.
std::int16_t Send(core::Runtime& rt, const std::string& command) {
  float number = 0.0f;
  return core::DbCommand(rt, command, number);
}

}  // namespace

std::span<const ArchiveOpening> AllArchives() { return kArchives; }

// The range check covers an enum value that has no row in the table, which the compile-time check
// cannot see.
const ArchiveOpening& OpeningOf(Archive archive) {
  const auto i = static_cast<std::size_t>(archive);
  if (i >= kArchives.size()) Raise(kIllegalFunction, "unknown archive");
  return kArchives[i];
}

OpenedArchive OpenArchive(core::Runtime& rt, Archive archive, const ArchiveInputs& in,
                          OpenChoice choice) {
  const ArchiveOpening& how = OpeningOf(archive);
  // A year digit of 0 in the choice means none was chosen, and the digit then comes from the work
  // date. Archives that are not yearly get a blank whatever the choice says.
  const char year =
      how.yearly ? (choice.year_digit != 0 ? choice.year_digit : YearDigit(in.work_date)) : ' ';
  OpenedArchive opened;

  // This has to return before the data file part: these rows have a record length of 0, by which
  // the record count below would divide.
  if (how.index == IndexUse::kCreateAlways) {
    opened.index_status =
        Send(rt, "C\\" + IndexName(archive, in, year) + "\\" + std::to_string(how.key_length) +
                     "\\1\\A\\" + std::to_string(how.channel));
    return opened;
  }

  // A chosen file number moves the data file only. The index still uses the channel of the table,
  // so opening an archive under a second number does not give it a second index channel.
  const int number = choice.file_number != 0 ? choice.file_number : how.file_number;
  dos::OpenOptions options;
  options.mode = dos::OpenMode::kRandom;
  options.share = dos::Share::kShared;
  options.record_length = how.record_length;
  rt.files.Open(number, DataFileName(archive, in, year), options);
  std::int64_t length = 0;
  try {
    length = rt.files.Length(number);
  } catch (const RuntimeError&) {
    rt.files.Close(number);  // a retry of the statement starts from a closed number
    throw;
  }
  // Whole records only: 1000 bytes at a record length of 300 give 3, and the incomplete rest is
  // not counted.
  opened.records = length / how.record_length;

  if (how.index == IndexUse::kNone) return opened;
  const std::string index_name = IndexName(archive, in, year);
  const std::string channel = std::to_string(how.channel);
  // Tests the length in bytes, not the record count, so a file holding less than one record does
  // not count as empty. Archives marked kOpen never have their index created here, even when the
  // file is empty.
  if (how.index == IndexUse::kCreateWhenEmpty && length == 0)
    Send(rt, "C\\" + index_name + "\\" + std::to_string(how.key_length) + "\\1\\A\\" + channel);
  // Sent after a create as well, so index_status always tells whether the open worked.
  opened.index_status = Send(rt, "O\\" + index_name + "\\" + channel);
  return opened;
}

}  // namespace suite::annex
