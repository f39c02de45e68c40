// The code rows of the summary: the VAT codes in the order of the TABIVA
// index ("F\1\2", then "N\2" while DbStatus is 0), each read from its
// TABIVA record k with the totals of record k of PROGA (purchases), PROGV
// (sales) and PROGC (receipts).
//
// A progressive file shorter than the table reads as zeros past its end. A
// read abandoned in the error box leaves the code out (its TABIVA record)
// or its amounts of that file at zero (a progressive record).
#pragma once

#include <vector>

#include "closing/closing_report.h"
#include "runtime/core/runtime.h"

namespace suite::closing {

std::vector<ReportCode> ReadReportCodes(core::Runtime& rt);

}  // namespace suite::closing
