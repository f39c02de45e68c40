// Lays a Company (company.h) on its data drive, archive by archive, with
// every index the VAT programs open.
//
// Files written, for drive F, company 01 and working year 2003 (names of
// ledger/catalogue.h):
//   TABIVA.SYS + index TABIVA (key VatCode, 2)
//   TCONTI01.SYS, TCPAR01.SYS + index TCPAR01 (key CounterType, 2)
//   POINT01.SYS (settings_records records: 1 RegimeCode, 14 ProRataSetting,
//   the others 0), PRATA01.SYS (when given), DFORF01.SYS (record 1 the
//   flat-rate percentage as a single, or empty)
//   PDC01.DAT + index (key the account, 10)
//   CLI01.DAT, FOR01.DAT + indexes (key the name in upper case, 30)
//   MOV/MVI/MVC y01.DAT + indexes for every year of `journals`
//   PROGA/PROGV/PROGC/PROGS01.SYS: one zero record per VAT code
//   IMPAL01.SYS: one zero record; IVAAN01.DAT: empty
//   TELTAB.SYS (when the company has telematic settings) and the
//   directory for the telematic files (when it names one)
//   DBGPATH<n>.SYS: TemplatePath as its only line
//   the template folder, with the layouts' .TRK files and the help file
//   (shared/help.h) copied in
// Every file is replaced whole. Indexes are built on the channels of the
// opening sequence (ledger/open_archives.h), which stay open afterwards;
// a failure is raised as the DOS layer or the index load raises it
// (drive_output.h) and leaves the company half written.
#pragma once

#include <cstdint>
#include <string>

#include "suite/mkcompany/company.h"
#include "suite/mkcompany/drive_output.h"
#include "suite/mkcompany/journal_writer.h"

namespace suite::company {

// The telematic settings' data file, as TEL-TAB.TRK names it.
inline constexpr const char* kTelematicSettingsFile = "TELTAB.SYS";

// Everything but the journals.
void WriteTables(const DriveAccess& drive, const Company& company);

// Tables and the journals of company.journals.
void WriteCompany(const DriveAccess& drive, const Company& company);

// The path file DBGPATH<n>.SYS in the drive's root, and the template
// folder with the layouts' .TRK files and the help file AIUTO.TXT (none
// when company.layouts is empty).
void WritePathFileAndLayouts(const DriveAccess& drive, const Company& company);

// The menu's configuration for this company (format of
// suite/riroruz/riroruz_archives.h): the work date 31 December of the year, the
// workstation, and the company on its drive with its master data.
struct CompanyIdentity {
  std::string name = "DEMO COMMERCIALE S.R.L.";  // CompanyData 2
  std::string fiscal_code = "01234560017";       // CompanyData 13
  std::string vat_number = "01234560017";        // CompanyData 14
  std::string activity_code = "51470";           // CompanyData 15
};
std::string MenuConfigText(const Company& company, const CompanyIdentity& identity);

}  // namespace suite::company
