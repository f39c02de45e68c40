// What VATFILE checks before it writes the file, so that the user learns
// of a code the authority would refuse while it can still be corrected.
// The result is a warning the user may accept: nothing here stops a run.
//
//  - the taxpayer's fiscal code (CompanyData 13): 16-character code with
//    its check letter or 11 digits with their check digit; missing counts;
//  - the VAT number (CompanyData 14): 11 digits with the check digit;
//  - the declarant's fiscal code (communication field 5), when given;
//  - the supplier's or intermediary's fiscal code (settings field 3), which
//    goes into record A whatever the intermediary mark says;
//  - with an intermediary (settings field 35 not "S"): the commitment date
//    (communication field 25) when given or when one of the commitment
//    marks (fields 23, 24) is set: a valid "DD/MM/YY".
// A person's code may have letters in place of digits (the tax office's
// variants). An 11-digit code whose check digit is right but whose tax
// office the authority does not issue is named by its office ("Partita
// IVA: codice ufficio 101 non valido").
// Each problem is one line of at most 60 characters, code page 437.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace suite::telematic {

struct FilingData {
  std::string taxpayer_code;       // CompanyData 13
  std::string vat_number;          // CompanyData 14
  std::string declarant_code;      // communication field 5
  std::string intermediary_code;   // settings field 3
  bool with_intermediary = true;   // settings field 35 is not "S"
  bool commitment_marked = false;  // communication field 23 or 24 set
  std::string commitment_date;     // communication field 25
};

std::vector<std::string> FilingProblems(const FilingData& data);

}  // namespace suite::telematic
