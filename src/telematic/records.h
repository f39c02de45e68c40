// Records A, B and Z of the telematic file, built field by field in the
// working file's slots (1, 2 and 3) from the settings record (slot 4), the
// communication (slot 5) and the company data. The layouts give positions
// and widths; these functions know the fields only by their numbers.
//
// Building a record: every field of its slot set to empty; the constant
// fields; the record's mapping list (formatting.h); for B the intermediary
// override. The caller writes the record under its number.
//
// Record A: 1 "A"; 3, 4, 5 from the list; 7 and 8 "0000"; 12 "A"; 13 CR LF.
// Record B: 1 "B"; 2 CompanyData 13; 7 the software producer's fiscal code
//   kProducerCode; 8 "1"; 9 for a company the upper case of (CompanyData 2
//   right-trimmed + " " + CompanyData 3), empty for a natural person
//   (CompanyData 4 "S" in either case), who gets the surname in 10 and the
//   first name in 11; 13 CompanyData 14; 14 CompanyData 15; 12 and 15-43
//   from the list; when settings field 35 in upper case is "S" (no
//   intermediary) 38 empty, 39 "00000", 40 "0", 41 "0", 42 "00000000",
//   43 "0"; 50 "A"; 51 CR LF.
// Record Z: 1 "Z"; 3 the count of B records in the file with "N9"; 5 "A";
//   6 CR LF.
#pragma once

#include <string_view>

#include "runtime/handover/shared_block.h"
#include "shared/archive/archive_library.h"
#include "telematic/formatting.h"

namespace suite::telematic {

inline constexpr std::string_view kProducerCode = "53190277314";
inline constexpr std::string_view kLineEnd = "\r\n";

// CompanyData 4 in upper case is "S".
bool IsNaturalPerson(const handover::SharedBlock& block);

void BuildRecordA(archive::ArchiveLibrary& library);
// `person` is used for a natural person only.
void BuildRecordB(archive::ArchiveLibrary& library, const handover::SharedBlock& block,
                  const PersonName& person);
void BuildRecordZ(archive::ArchiveLibrary& library, int b_count);

}  // namespace suite::telematic
