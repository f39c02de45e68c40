// What the form checks before it stores a communication: nothing here
// refuses the store, it only says what the user should look at again.
//
// CheckRecord(record, settings) gives the findings in field order, each a
// short Italian text (code page 437):
//   field 5, not blank and neither a person's 16-character code nor an
//     11-digit code with its check character:  "C.F. dichiarante errato"
//   field 6, not blank and not 11 digits with their check digit:
//     "C.F. societ\x85 errato"
//   field 5 or 6, an 11-digit code with its check digit right but a tax
//     office the authority does not issue (ledger/fiscal_code.h):
//     "C.F. societ\x85: codice ufficio 101 non valido"
//   field 25, not blank and not a date CheckDate takes:
//     "data impegno errata"
//   field 27 (the telematic settings entry the file is made with):
//     blank or not a number above 0: "N. intermediario mancante";
//     with the settings table's record count known, a number above it:
//     "N. intermediario 7 oltre TEL-TAB (3)";
//     with the table not there: "TEL-TAB assente: N. intermediario non
//     controllato" (a note, not a fault).
// Blank texts are not findings: a communication is completed a step at a
// time. Texts are taken without their trailing blanks.
//
// EntryRefusal(record, settings) is the finding of field 27 that keeps the
// telematic file from being made (the form's F5 says it and stays): the
// entry missing, or beyond the table when its count is known.
//
// StatusText(findings) is the status line after a store: "Registrata." or
// "Registrata - da controllare: " + the findings joined by "; ". Never cut:
// when they do not fit the 80 columns of the line it holds their count
// ("Registrata - da controllare: 4 punti, elencati nel riquadro") and
// FindingsBox gives the lines of the box the form shows them in:
// "Registrata - da controllare:" and one finding a line (none when the
// status line holds them all).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ledger/communication_record.h"

namespace suite::ziduzo {

// How many entries the telematic settings table has; none when it cannot
// be known (its layout is not installed).
struct SettingsTable {
  std::optional<long> records;
};

std::vector<std::string> CheckRecord(const ledger::CommunicationRecord& record,
                                     const SettingsTable& settings);

std::optional<std::string> EntryRefusal(const ledger::CommunicationRecord& record,
                                        const SettingsTable& settings);

std::string StatusText(const std::vector<std::string>& findings);

std::vector<std::string> FindingsBox(const std::vector<std::string>& findings);

}  // namespace suite::ziduzo
