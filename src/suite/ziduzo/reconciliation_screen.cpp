/*
 * Shows one reconciliation and waits on its keys until the user goes back. The figures are drawn
 * once, then the key line and the status line; after that the loop only reads keys, and a print
 * ends by rewriting the status line. Wording and cell texts come from the view functions, so what
 * is decided here is placement and colour. The reconciliation is read, never altered.
 */
#include "suite/ziduzo/reconciliation_screen.h"

#include <optional>
#include <string>

#include "runtime/input/console.h"
#include "shared/colour.h"
#include "shared/frame.h"
#include "shared/printer/report_export.h"
#include "shared/program_table.h"
#include "shared/screen_table.h"
#include "suite/ziduzo/screen.h"
#include "suite/ziduzo/screen_lines.h"

namespace suite::ziduzo {
namespace {

void Select(core::Runtime& rt, handover::ColourName text) {
  input::SetTextColour(rt.console, shared::Colour(rt, text));
  input::SetBackColour(rt.console, shared::Colour(rt, handover::kStartBackColour));
}

void Draw(core::Runtime& rt, const ReconcileHeading& heading, const ledger::Reconciliation& r) {
  screen::Screen& s = rt.console.screen;
  shared::DrawTitleBar(rt, shared::Program::kZiduzo);
  SelectNormalColours(rt);
  s.PrintAt(kReconcileTitle.row, kReconcileTitle.column,
            std::string(kReconcileTitle.text) + std::to_string(heading.record_number) +
                std::string(kReconcileYear) + heading.year);

  const std::vector<std::string> findings = FindingLines(r);
  // FindingLines never comes back empty: a lone kAllCurrent stands for no findings, and anything
  // else is drawn in the accent colour.
  const bool all_current = findings.size() == 1 && findings.front() == kAllCurrent;
  Select(rt, all_current ? handover::kNormalColour : kUnexplainedColour);
  // Rows 5 to 8 are free and row 9 takes the headings, so a fifth finding would be left out.
  for (std::size_t i = 0; i < findings.size() && i < kFindingRows; ++i)
    s.PrintAt(kFirstFindingRow + static_cast<int>(i), 2, findings[i]);

  SelectNormalColours(rt);
  for (const ReconcileColumn& c : kReconcileColumns)
    s.PrintAt(c.heading.row, c.heading.column, c.heading.text);

  const char thousands = ThousandsMark(rt);
  int row = kFirstFigureRow;
  for (const ledger::ReconciledFigure& f : r.figures) {
    for (const ReconcileColumn& c : kReconcileColumns) {
      const bool value = c.value != ReconcileValue::kLabel && c.value != ReconcileValue::kCause;
      // An unexplained figure colours its entire row, label and cause included, ahead of the value
      // colour.
      Select(rt, !f.Agrees() ? kUnexplainedColour : value ? kValueColour : handover::kNormalColour);
      s.PrintAt(row, ReconcileValueColumn(c), ReconcileCell(f, c, thousands));
    }
    ++row;
  }
  SelectNormalColours(rt);
}

void KeyLine(core::Runtime& rt) {
  input::SetTextColour(rt.console, shared::Colour(rt, kKeysColour));
  input::StatusLine(rt.console, "  " + kReconcileKeys.Line(kReconcileKeyGap), kReconcileKeysRow);
  SelectNormalColours(rt);
}

void Print(core::Runtime& rt, const ReconcileHeading& heading, const ledger::Reconciliation& r) {
  const std::string printed =
      PrintOnChannel(rt, ReconcilePrintLines(r, heading, ThousandsMark(rt)));
  // The CSV copy once the print is out, so a box for the export folder
  // never holds the print back.
  static_cast<void>(shared::ExportReport(
      rt, shared::ExportFileName(kReconcileExportName, rt.block.company_code, heading.year),
      ReconcileRows(r)));
  // The status speaks of the print alone; the export's result is not used.
  ShowStatus(rt, printed + " - " + ReconcileStatus(r));
}

}  // namespace

void ShowReconciliation(core::Runtime& rt, const ReconcileHeading& heading,
                        const ledger::Reconciliation& r) {
  Draw(rt, heading, r);
  KeyLine(rt);
  ShowStatus(rt, ReconcileStatus(r));
  for (;;) {
    // Set before every key read, as the help is answered inside WaitKey and goes by the current
    // step.
    rt.block.help_step = kStepReconciliation;
    const std::optional<ReconcileKey> key = kReconcileKeys.ActionOf(input::WaitKey(rt.console));
    if (!key) continue;
    switch (*key) {
      case ReconcileKey::kPrint:
        Print(rt, heading, r);
        break;
      case ReconcileKey::kBack:
        return;
      case ReconcileKey::kHelp:
        break;  // the help answered it where the key was read
    }
  }
}

}  // namespace suite::ziduzo
