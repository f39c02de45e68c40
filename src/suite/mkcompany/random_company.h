// The demo (and benchmark) company: tables, parties and three journals drawn
// from one seed, written onto a drive.
//
// The journals: the working year (`entries` entries from 1 January to 31
// December), the last quarter of the year before (a quarter of that, at
// least 20) and January of the year after (a twelfth, at least 10); the two
// edges never pass the 99 999 records a LineKey can name. The same options
// give the same files, byte for byte.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "suite/mkcompany/company.h"
#include "suite/mkcompany/company_writer.h"
#include "suite/mkcompany/drive_output.h"
#include "suite/mkcompany/journal_writer.h"

namespace suite::company {

inline constexpr std::int16_t kDemoProRataSetting = 80;

struct GeneratorOptions {
  char drive = 'F';
  std::string company_code = "01";
  int year = 2003;
  std::int64_t entries = 2000;  // of the working year
  std::uint64_t seed = 1;
  int customers = 0;             // 0: by the size of the journal
  int suppliers = 0;             // 0: likewise
  std::int16_t regime_code = 0;  // POINT record 1
  // POINT record 14: the demo applies the pro-rata rule, so a final
  // closing recomputes it from the year's sales.
  std::int16_t pro_rata_setting = kDemoProRataSetting;
  int workstation = 1;
  std::filesystem::path layouts;  // .TRK files to copy; empty: none
};

struct GeneratedCompany {
  Company tables;  // everything but the journals, which went straight to the drive
  CompanyIdentity identity;
  std::map<int, JournalCounts> journals;  // by year
  std::int64_t unlined_entries = 0;       // working-year entries past record 99 999
};

// Tables and parties; no journal.
Company RandomTables(const GeneratorOptions& options);

GeneratedCompany WriteRandomCompany(const DriveAccess& drive, const GeneratorOptions& options);

}  // namespace suite::company
