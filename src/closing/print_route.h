// The way to the printer channel, file number 6, for the summary: the
// printer selection before it and the print finish after it.
//
// BeginPrint is the printer selection for the target "*DOS": the print goes
// to the printer channel that SUITE_PRINTER names, or, when PrinterCode is
// the print bridge's, to the bridge's file after the printer list. Under
// the error trap: a failure shows the box, Enter tries again; after Esc the
// print still goes to the printer channel, as Esc in the printer list does.
//
// EndPrint is the print finish: file 6 is closed (a piped print reaches its
// command now, and a command that fails keeps the print for Enter to send
// again) or the bridge gets its request file.
#pragma once

#include <cstdint>

#include "closing/closing_report.h"
#include "runtime/core/runtime.h"

namespace suite::closing {

struct PrintRoute {
  bool ready = false;       // file 6 is open for the report
  std::int16_t bridge = 0;  // -1: file 6 is the bridge's print file
  int choice = 0;           // the printer chosen in the bridge's list
};

PrintRoute BeginPrint(core::Runtime& rt);
void EndPrint(core::Runtime& rt, const PrintRoute& route);

// The report's statements on file 6, each under the error trap: a printer
// fault shows the box, Enter prints the same text again, Esc goes on
// without it.
class PrinterOutput final : public ReportOutput {
 public:
  explicit PrinterOutput(core::Runtime& rt) : rt_(rt) {}
  void Print(std::string_view text) override;
  void PrintLine(std::string_view text) override;
  void PageAdvance(int page_length, int lines_used) override;

 private:
  core::Runtime& rt_;
};

}  // namespace suite::closing
