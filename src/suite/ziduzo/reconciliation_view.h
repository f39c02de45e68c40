// The reconciliation of a communication with the books (ledger/
// reconciliation.h) as the user reads it: the screen's lines (screen.h
// says where they stand), the print and the CSV copy. Texts are code page
// 437.
//
// Amounts: the communication's figure in whole units, the books' figure,
// the difference and every cause's amount with two decimals (the books
// hold decimals, the record whole units), grouped by `thousands` and with
// "," for the decimals ("." when the thousands mark is ","). An amount
// wider than its cells shows as that many "*", never cut: on the screen
// from 10.000.000.000 (communication, books) or 100.000.000 (difference),
// in the print's wider columns from 10^13.
//
// The print, on the printer channel as the form's:
//   QUADRATURA COMUNICAZIONE ANNUALE DATI IVA - ANNO 2003   Comunicazione N. 1
//   Azienda 01 DEMO S.R.L.
//   (blank)
//   the findings, one a line (kAllCurrent alone when there are none)
//   (blank)
//   the heading, then per figure its row (label, communication, books,
//   difference), under it a line per cause (its name and amount) and,
//   when the difference is not explained, a line "non spiegata" with what
//   is left
//   (blank)
//   the status line's count
//
// The CSV (kReconcileExportName): a header row "cifra", "comunicazione",
// "contabilit\x85", "differenza", one column per cause in kCauseNames'
// order, "non spiegata"; then a row per figure, the label as the form has
// it, every amount exact (CsvAmount), 0 for a cause the figure has not.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ledger/reconciliation.h"
#include "shared/printer/report_export.h"
#include "suite/ziduzo/screen.h"

namespace suite::ziduzo {

// The form's label of figure `total`.
std::string_view FigureLabel(ledger::Total total);

// The print's and the sheet's name of `cause`.
std::string_view CauseText(ledger::Cause cause);

// The findings above the figures; kAllCurrent alone when there are none.
std::vector<std::string> FindingLines(const ledger::Reconciliation& r);

// The status line: kAllExplained, kOneUnexplained or "N differenze non
// spiegate".
std::string ReconcileStatus(const ledger::Reconciliation& r);

// The cause cell of a figure's row: empty without a cause, the cause's
// screen name, or with more than one the main one's (the largest amount,
// the first in Cause order among equals) and kMoreCauses.
std::string CauseCell(const ledger::ReconciledFigure& f);

// What column `c` of a figure's row shows, `c.cells` wide (amounts
// right-aligned, label and cause left-aligned).
std::string ReconcileCell(const ledger::ReconciledFigure& f, const ReconcileColumn& c,
                          char thousands);

// The print's lines, without the form feed that ends it.
struct ReconcileHeading {
  std::int64_t record_number = 0;
  std::string year;
  std::string company;  // code and name
};
std::vector<std::string> ReconcilePrintLines(const ledger::Reconciliation& r,
                                             const ReconcileHeading& heading, char thousands);

std::vector<shared::CsvRow> ReconcileRows(const ledger::Reconciliation& r);

}  // namespace suite::ziduzo
