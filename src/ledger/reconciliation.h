// The reconciliation of one annual VAT communication with the year's books.
//
// For each of the fourteen figures of a stored communication:
//   communication  the figure as the record holds it (whole units);
//   books          the figure the year's VAT progressives give (PROGA,
//                  PROGV, PROGC, record k for the VAT code of TABIVA record
//                  k, every code the TABIVA index holds), summed by the same
//                  annex classes and regime letters the communication uses
//                  (communication_rules.h); a VAT figure is the code's VAT
//                  less its non-deductible percentage;
//   difference     communication - books;
//   causes         the known causes of a difference, each with its amount,
//                  worked out from the journal and the company's settings
//                  the way the communication program works them out;
//   unexplained    difference - the sum of the causes.
// A figure agrees when unexplained is 0.
//
// Rules, with eff = a VAT amount less its code's non-deductible percentage
// (EffectiveVat), "class" a code's AnnexKind and "regime" its
// SpecialRegime, as stored:
//  1. Books. Every code of the TABIVA index, record k, with record k of
//     PROGA, PROGV and PROGC (a missing progressive file, or a record past
//     its end, counts 0; classes 0 and other digits add nothing):
//       ActiveTotal       PROGV + PROGC taxable, class != 0, regime != I
//       ActiveNonTaxable  the same, class 3; ActiveExempt class 2;
//       ActiveIntraEu     class 4
//       PassiveTotal      PROGA taxable, class != 0
//       PassiveNonTaxable PROGA taxable class 3; PassiveExempt class 2;
//       PassiveIntraEu    class 4 with regime I
//       GoldSilverTaxable PROGA taxable class 5, GoldSilverVat its eff VAT;
//       ScrapTaxable      class 6, ScrapVat its eff VAT
//       VatDue            eff of PROGV + PROGC VAT, class != 0, regime != D
//       VatDeducted       eff of PROGA VAT, class != 0, regime != D
//     The annex program adds every line of an entry it takes to the
//     progressives of its register (kind D to PROGV), whatever its class,
//     so these are the communication's year-scan rules applied to the
//     annex program's sums.
//  2. J0 is what the communication program computes from the journal now
//     (its scans, settings read the same way, today's), before its
//     adjustments; J1 after the flat-rate rule, J2 after pro-rata. R1(x) is
//     x as the record stores it (SetTotal: rounded to the unit).
//  3. "registro D" (year scan, register kind D, class != 0, regime != I):
//     the base is in PROGV but not in the communication's ActiveTotal and
//     class figure: -base on both.
//  4. "anno successivo" (year scan, sales side, regime T, dated after 30
//     September, class != 0): -eff on VatDue.
//  5. "Iva differita": year scan, sales side, the deferred-invoice cause,
//     dated up to 15 January, class != 0, regime != D: -eff on VatDue (due
//     the year before); the next year's scan (kind V with the cause, up to
//     15 January): +eff on VatDue, any class and regime.
//  6. "anno precedente" (RegimeCode 2: the previous year's last quarter,
//     kind V, regime T, any class): +eff on VatDue.
//  7. "regime forfettario" = J1 - J0; "pro-rata" = J2 - J1 (VatDue and
//     VatDeducted only).
//  8. "arrotondamento" = R1(J2) - J2. The books take eff of a code's total,
//     the journal of each line: the two may part in the fourth decimal. So
//     what is left unexplained of a VAT figure (GoldSilverVat, ScrapVat,
//     VatDue, VatDeducted) below one unit either way counts as rounding
//     too; taxable figures are exact sums and keep any remainder.
//  9. unexplained = (communication - R1(J2)) + (J0 - books - rules 3 to 6):
//     not 0 only when the record is not what the journal gives now, or the
//     progressives are not what the journal gives (the annex program not
//     run since the journal changed, run over part of the year or one
//     register, or an entry it skips and the communication takes: one
//     whose line 0 of account lines is missing or has a blank account).
// 10. Times are the host's modification times in nanoseconds; "the
//     journal" is the working year's journal or VAT-line data file,
//     whichever changed last (a missing one counts as never changed).
//
// Above the figures (Reconciliation):
//   annex_older        the working year's journal or VAT-line data file was
//                      changed after the annex program's last run (the
//                      summary file IMPAL, which every pass writes last), or
//                      the annex program never ran;
//   communication_older  the journal or its lines were changed after the
//                      communication archive was last written;
//   communication_differs the figures the journal gives now (computed as the
//                      communication program computes them, with today's
//                      settings) differ from the stored ones;
//   later_record       the number of the first later record of the
//                      communication archive for the same year (field 1),
//                      0 when there is none.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ledger/communication_record.h"
#include "runtime/basic/amount.h"
#include "runtime/core/runtime.h"
#include "shared/given_up.h"

namespace suite::ledger {

enum class Cause {
  kRounding,      // "arrotondamento": the record holds whole units
  kProRata,       // "pro-rata": the deduction percentage of the settings
  kFlatRate,      // "regime forfettario": RegimeCode 3
  kDeferred,      // "Iva differita": the deferred-invoice cause's entries
  kPreviousYear,  // "anno precedente": last quarter's transport VAT (RegimeCode 2)
  kNextYear,      // "anno successivo": transport VAT after 30 September
  kRegisterD,     // "registro D": in the sales progressives, not in the operations
};

struct CauseAmount {
  Cause cause;
  basic::Amount amount;  // what the cause adds to communication - books
};

struct ReconciledFigure {
  Total total;  // which figure: the field of the record that holds it
  basic::Amount communication;
  basic::Amount books;
  basic::Amount difference;
  std::vector<CauseAmount> causes;  // only those with an amount, in Cause order
  basic::Amount unexplained;

  bool Agrees() const { return unexplained.units() == 0; }
};

struct Reconciliation {
  std::int64_t record_number = 0;
  std::array<ReconciledFigure, 14> figures;  // in the order of kTotals
  bool annex_older = false;
  bool communication_older = false;
  bool communication_differs = false;
  std::int64_t later_record = 0;

  int UnexplainedCount() const;
};

// The reconciliation of record `record_number` of the communication
// archive, as `record` holds it. Opens what it reads and closes it again
// (journal and VAT lines on files 1 and 4, TABIVA on its channel 2, the
// progressives, the summary file, the settings); GivenUp when a read was
// abandoned in the error box (a half-read year is never shown as figures).
shared::Result<Reconciliation> Reconcile(core::Runtime& rt, const CommunicationRecord& record,
                                         std::int64_t record_number);

}  // namespace suite::ledger
