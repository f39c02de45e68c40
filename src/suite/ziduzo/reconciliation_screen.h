// The reconciliation screen (F6 on the form): a communication's fourteen
// figures against the year's books, laid out as screen.h says, the
// findings above them, the unexplained ones in kUnexplainedColour and
// counted on the status line. Its keys (kReconcileKeys, row 24):
//   F4   print it on the printer channel (reconciliation_view.h), as the
//        form's F4 prints; then, when SUITE_EXPORT names a folder, its CSV
//        copy there, `quadratura_<company>_<year>.csv` with the record's
//        year (a folder that cannot be written is the error box: Enter
//        tries again, Esc gives the copy up; the print is out either way).
//        The status line says how the print went and the count again
//   Esc  back to the caller, which draws the form again
//   F1   its help (kStepReconciliation)
#pragma once

#include "ledger/reconciliation.h"
#include "runtime/core/runtime.h"
#include "suite/ziduzo/reconciliation_view.h"

namespace suite::ziduzo {

void ShowReconciliation(core::Runtime& rt, const ReconcileHeading& heading,
                        const ledger::Reconciliation& r);

}  // namespace suite::ziduzo
