// The printer channel: file number 6, where every print goes.
//
// OpenPrinterChannel(rt) puts the printer that SUITE_PRINTER names
// (rt.printer, runtime/dos/printer.h) behind file 6 unless file 6 is open
// already. The frame does not open it at start: DAVUZARE and VATCOMM keep
// the account lines on file 6, and a pipe to a print command must run only
// for a real print. SelectPrinter (routing.h) opens it instead at the start
// of every print, and WriteRoute closes it at the end, which hands a piped
// print to its command. Opening it touches nothing on the host; the host
// file is opened, or the print kept for the command, at the first byte.
#pragma once

#include "runtime/core/runtime.h"

namespace suite::shared {

inline constexpr int kPrinterChannel = 6;

// 67 when the handle count is reached.
void OpenPrinterChannel(core::Runtime& rt);

}  // namespace suite::shared
