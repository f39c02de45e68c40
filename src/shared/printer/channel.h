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
//
// What the channel adds to the host's printer (runtime/dos/printer.h):
// - A command's wait: once it has run kQuietWait, row 25 says
//   kPrintingText (the row is put back afterwards) and the keys are polled
//   (PollKey: script keys and virtual time in a headless run). Esc or
//   Ctrl+C stops the command, which is 27 for the error box, the print
//   kept for the retry; keys typed meanwhile are dropped then. Other keys
//   are handed back to the program (Console::typed_ahead) once the command
//   has ended. In a key script, keys after a print whose command takes
//   longer than kQuietWait are read by its wait, so an Esc among them
//   stops it.
// - A printer that cannot take the print (a file that cannot be written,
//   no printer) costs one box per print: after Esc in the box for a failed
//   write, the rest of that print's writes are dropped without a word until
//   file 6 is closed (WriteRoute, the print's end); the next print tries
//   again.
#pragma once

#include <string_view>

#include "runtime/core/runtime.h"

namespace suite::shared {

inline constexpr int kPrinterChannel = 6;
inline constexpr int kPrintingRow = 25;
inline constexpr std::string_view kPrintingText = "Stampa in corso... (Esc per interrompere)";

// 67 when the handle count is reached.
void OpenPrinterChannel(core::Runtime& rt);

}  // namespace suite::shared
