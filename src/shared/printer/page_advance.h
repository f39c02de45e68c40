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
// - The form feed goes to whatever file 6 is at the time (routing.h): the
//   printer channel, or the bridge's print file while the bridge is on.
// - The caller counts its own lines and decides when a page ends; it sets
//   its counters again after the call.
// - A channel that is not open is 52; a failed write is the printer's
//   fault (25, 61, 68: runtime/dos/printer.h) or, on a bridge file, the
//   host's error, raised for the error box like any other print statement.
#pragma once

#include "runtime/dos/files.h"
#include "shared/printer/channel.h"

namespace suite::shared {

void PageAdvance(dos::FileTable& files, int page_length, int lines_used);

}  // namespace suite::shared
