// Printer selection and output routing: where a print goes, the Windows
// print bridge, and the print items.
//
// A print, as SETUPCO and VATCLOSE make it (the statements to wrap are the
// ones shown; each is retried whole by the error box):
//
//   std::int16_t bridge = 0;
//   int choice = 0;
//   Attempt(rt, [&] { SelectPrinter(rt, bridge, "*DOS", choice); });
//   ... PrintItem, rt.files.Print / PrintLine on kPrinterChannel, PageAdvance ...
//   Attempt(rt, [&] { WriteRoute(rt, bridge, "*DOS", "", choice, ""); });
//
// The printer settings are the shared block's: PrinterCode ("#18#" is the
// bridge), CurrentPrinter, PrinterPageLength(CurrentPrinter).
//
// The bridge directory is ZT_WIN of the environment (rt.chain.variables),
// "C:\PRBRIDGE\" when it is unset or empty; a separator is added when the
// value does not end with one ("\", "/" or a drive's ":"). It is a DOS
// path: its drive must be mapped (SUITE_DRIVE_C for the default).
// Files there: PRINTERS.WIN (the bridge's: one printer a line, a leading
// "*" marks the default and is not part of the name), ZT_PRINT.WIN (the
// print for a bridge target), ZT_PRINT.PRN (the print for any other
// target), ZT_PRINT.INI (the request, written once the print is complete).
// Bridge targets: "*DOS", "*WIN", "*DOC", "*XLS", "*XLS_OPEN", "*CLP"; the
// last four take the default printer without asking.
//
// SelectPrinter(rt, bridge_flag, target, choice):
//   1. bridge_flag = 0; the printer channel is put on file 6 when file 6 is
//      not open (channel.h), so whatever happens next the print has a place.
//   2. Target "*DOS" and PrinterCode not "#18#": done, the print goes to the
//      printer channel.
//   3. PRINTERS.WIN read: at most kMaxPrinters names (the first ones; the
//      rest are not offered), empty lines at its end passed over, the first
//      "*" line the default. Missing, or without a name: 53.
//   4. "*DOC", "*XLS", "*XLS_OPEN", "*CLP" take the default (the first
//      printer when none is marked); any other target shows ChoiceBox over
//      the names, the default current, layout 30, 10, 5, 20, title
//      "Seleziona Stampante". Esc: done, nothing changed (flag 0, choice as
//      it was, the printer channel on file 6).
//   5. choice = the printer's number in the list; file 6 closed.
//   6. A bridge target opens ZT_PRINT.WIN for output as file 6 and sets
//      bridge_flag and BridgeActive to -1; any other target opens
//      ZT_PRINT.PRN and sets both to 0. File 6 has no line width here, so
//      WIDTH 255 has nothing to do. When the open fails (a bridge directory
//      that cannot be written: 76, 70, 71, ...) the printer channel is put
//      back on file 6 before the failure goes on to the error box, so Esc
//      there leaves the print on the printer, as Esc in the list does.
//
// WriteRoute(rt, bridge_flag, target, file_name, choice, extra), the print
// finish, after the print's last line:
//   - bridge_flag 0: file 6 is closed. That ends the print on the printer
//     channel (a command named by SUITE_PRINTER gets it now, and a failing
//     command keeps file 6 open with the print, so a retry sends it whole
//     again) or on ZT_PRINT.PRN.
//   - bridge_flag -1: file 6 (ZT_PRINT.WIN) is closed, then ZT_PRINT.INI is
//     written (created or replaced), one line each:
//       1. target;
//       2. "FILE:" + FullName(file_name) when file_name is not empty, else
//          "Stampa Documenti ZANTRO";
//       3. choice as a number: blank (or "-"), digits, blank;
//       4. extra when not empty; else for "*DOS" PrinterPageLength of
//          CurrentPrinter plus one as a number; else no fourth line.
//     Only once the request is written: BridgeActive = 0, a carriage
//     return put in front of PendingInput, ConsoleRefresh. Done last, so
//     that a request that cannot be written gets a box that waits for the
//     user (the box of VATCLOSE and VATCOMM would not wait while
//     PendingInput holds something) and a retry does not add a second
//     carriage return.
//   Either way file 6 is free afterwards; the next print's SelectPrinter
//   puts the printer channel back on it.
//
// PrintItem(rt, text, column, second): while BridgeActive is set, one line
// "TXT" + Three(column) + Three(second) + text on file 6, where Three(v) is
// the last three characters of the number text of v + 999 (column 1 gives
// "000", 12 "011", a second number 0 "999"). Otherwise text at `column` of
// the current line of file 6 (blanks up to it; a line already past it goes
// on at that column of a new line, as TAB did), no line end.
//
// FullName(rt, name): the first "*" of name replaced by the current
// directory ("C:\DATI") with a final "\" (added when missing); a name
// without "*" unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/runtime.h"

namespace suite::shared {

inline constexpr std::string_view kBridgeVariable = "ZT_WIN";
inline constexpr std::string_view kDefaultBridgeDirectory = "C:\\PRBRIDGE\\";
inline constexpr std::string_view kBridgePrinterCode = "#18#";
inline constexpr int kMaxPrinters = 50;

inline constexpr std::string_view kPrinterListFile = "PRINTERS.WIN";
inline constexpr std::string_view kBridgePrintFile = "ZT_PRINT.WIN";
inline constexpr std::string_view kOtherPrintFile = "ZT_PRINT.PRN";
inline constexpr std::string_view kRequestFile = "ZT_PRINT.INI";

// BridgeActive, the library flag: -1 while file 6 is the bridge's print
// file. It lives in the runtime's library state, zeroed at every start.
std::int16_t& BridgeActive(core::Runtime& rt);

// The bridge directory, ending with its separator.
std::string BridgeDirectory(const core::Runtime& rt);

bool IsBridgeTarget(std::string_view target);

// PRINTERS.WIN as SelectPrinter reads it (step 3).
struct PrinterList {
  std::vector<std::string> names;
  int default_number = 0;  // 1.., 0 when no name is marked
};
PrinterList ReadPrinterList(core::Runtime& rt);

void SelectPrinter(core::Runtime& rt, std::int16_t& bridge_flag, std::string_view target,
                   int& choice);

void WriteRoute(core::Runtime& rt, std::int16_t bridge_flag, std::string_view target,
                std::string_view file_name, int choice, std::string_view extra);

void PrintItem(core::Runtime& rt, std::string_view text, int column, int second);

std::string FullName(const core::Runtime& rt, std::string_view name);

}  // namespace suite::shared
