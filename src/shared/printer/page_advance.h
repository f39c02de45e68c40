// PageAdvance: the end of a printed page, the same for every report.
//
// Contract:
// - PageAdvance(files, page_length, lines_used) sends one form feed (byte
//   12) to the printer channel, file number 6, and nothing else: the
//   printer moves to the top of the next sheet whatever is left of the
//   page, so the two numbers do not change what is sent. Callers pass them
//   as the reports always have (the summary its page length plus one and
//   the lines it used, the table printing its own pair); they are kept for
//   that reason only.
// - The caller counts its own lines and decides when a page ends; it sets
//   its counters again after the call.
// - A channel that is not open is 52, a failed write the host's error
//   (61, 57, ...), raised for the error box like any other print statement.
#pragma once

#include "runtime/dos/files.h"

namespace suite::shared {

// The print channel every report writes to.
inline constexpr int kPrinterChannel = 6;

void PageAdvance(dos::FileTable& files, int page_length, int lines_used);

}  // namespace suite::shared
