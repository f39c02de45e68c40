// The telematic settings table (TEL-TAB.TRK, data file TELTAB.SYS on the
// data drive): one record per supplier or intermediary that sends the
// telematic files, addressed by record number from the communication's
// field 27. Fields by number (widths in kTelematicWidths, text blank-
// padded):
//   1 supply code, 2 supplier type (two digits), 3 fiscal code, 4 name,
//   5 surname, 6 first name, 7 sex, 8 birth date, 9 town of birth,
//   10 its province, 11 address, 12 street number, 13 postcode, 14 town,
//   15 province, 16 telephone, 17 fax, 18 e-mail, 19 VAT number,
//   20-23 the representative (fiscal code, surname, first name, office
//   code), 24 tax office, 25 intermediary type, 26 date of enrolment,
//   27 registration number (five digits), 28 last file, 29 date of the
//   last sending, 30 sending number, 31 sendings in all, 32 notes,
//   33 reserved, 34 output directory (a DOS path), 35 "S" when the
//   intermediary fields of the data record stay blank.
#pragma once

#include <array>
#include <string>

namespace suite::company {

inline constexpr int kTelematicFields = 35;
inline constexpr std::array<int, kTelematicFields> kTelematicWidths = {
    5,  2,  16, 60, 24, 20, 1, 8, 40, 2,  35, 10, 5, 40, 2,  15, 15, 40,
    11, 16, 24, 20, 2,  3,  2, 8, 5,  30, 8,  4,  4, 40, 20, 60, 1};

struct TelematicSettings {
  std::array<std::string, kTelematicFields> fields;  // field n at n - 1

  std::string& Field(int n) { return fields[static_cast<std::size_t>(n - 1)]; }
  // The record: every field blank-padded or cut to its width.
  std::string Encode() const;
};

// The demo company's intermediary: a natural person with a valid fiscal
// code, registration number 00123, the supply code "IVC" + the two digits
// of the year after `year`, files written to `drive`:\IVC\.
TelematicSettings DemoTelematicSettings(char drive, int year);

}  // namespace suite::company
