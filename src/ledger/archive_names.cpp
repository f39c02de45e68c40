#include "ledger/archive_names.h"

#include "ledger/company_file_name.h"
#include "runtime/error.h"

namespace suite::ledger {
namespace {

enum class Naming {
  kYearAndCompany,  // stem + year digit + code
  kCompany,         // stem + code
  kFixed,           // stem alone
  kCompanyFile,     // CompanyFileName(stem, code)
};

struct ArchiveEntry {
  std::string_view stem;
  Naming naming;
  std::string_view extension;  // empty: index only
  bool indexed;
};

ArchiveEntry EntryOf(Archive archive) {
  switch (archive) {
    case Archive::kJournal:
      return {"MOV", Naming::kYearAndCompany, ".DAT", true};
    case Archive::kVatLines:
      return {"MVI", Naming::kYearAndCompany, ".DAT", true};
    case Archive::kAccountLines:
      return {"MVC", Naming::kYearAndCompany, ".DAT", true};
    case Archive::kChart:
      return {"PDC", Naming::kCompany, ".DAT", true};
    case Archive::kCustomers:
      return {"CLI", Naming::kCompany, ".DAT", true};
    case Archive::kSuppliers:
      return {"FOR", Naming::kCompany, ".DAT", true};
    case Archive::kCustomerAnnexIndex:
      return {"ALLC", Naming::kCompany, "", true};
    case Archive::kSupplierAnnexIndex:
      return {"ALLF", Naming::kCompany, "", true};
    case Archive::kPurchaseProgressives:
      return {"PROGA", Naming::kCompany, ".SYS", false};
    case Archive::kSalesProgressives:
      return {"PROGV", Naming::kCompany, ".SYS", false};
    case Archive::kReceiptProgressives:
      return {"PROGC", Naming::kCompany, ".SYS", false};
    case Archive::kOtherProgressives:
      return {"PROGS", Naming::kCompany, ".SYS", false};
    case Archive::kAnnexSummary:
      return {"IMPAL", Naming::kCompany, ".SYS", false};
    case Archive::kSettings:
      return {"POINT", Naming::kCompany, ".SYS", false};
    case Archive::kVatCodes:
      return {"TABIVA", Naming::kFixed, ".SYS", true};
    case Archive::kBaseAccounts:
      return {ledger::kBaseAccountsPrefix, Naming::kCompanyFile, ".SYS", false};
    case Archive::kCounterEntries:
      return {"TCPAR", Naming::kCompany, ".SYS", true};
    case Archive::kCommunication:
      return {"IVAAN", Naming::kCompany, ".DAT", false};
  }
  Raise(kIllegalFunction, "unknown archive");
}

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
      return name + ledger::CompanyFileName(e.stem, in.company_code);
  }
  Raise(kIllegalFunction, "unknown naming");
}

}  // namespace

char YearDigit(std::string_view work_date) {
  if (work_date.empty()) Raise(kIllegalFunction, "no work date to take the year digit from");
  return work_date.back();
}

std::string DataFileName(Archive archive, const ArchiveInputs& in) {
  const ArchiveEntry e = EntryOf(archive);
  return DataFileName(archive, in,
                      e.naming == Naming::kYearAndCompany ? YearDigit(in.work_date) : ' ');
}

std::string DataFileName(Archive archive, const ArchiveInputs& in, char year_digit) {
  const ArchiveEntry e = EntryOf(archive);
  if (e.extension.empty())
    Raise(kIllegalFunction, std::string(e.stem) + " is an index without data file");
  return BaseName(e, in, year_digit) + std::string(e.extension);
}

std::string IndexName(Archive archive, const ArchiveInputs& in) {
  const ArchiveEntry e = EntryOf(archive);
  return IndexName(archive, in,
                   e.naming == Naming::kYearAndCompany ? YearDigit(in.work_date) : ' ');
}

std::string IndexName(Archive archive, const ArchiveInputs& in, char year_digit) {
  const ArchiveEntry e = EntryOf(archive);
  if (!e.indexed) Raise(kIllegalFunction, std::string(e.stem) + " has no index");
  return BaseName(e, in, year_digit);
}

}  // namespace suite::ledger
