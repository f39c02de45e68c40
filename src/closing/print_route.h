// The way to the printer channel, file number 6, for the summary: the
// printer selection before it and the print finish after it.
//
// BeginPrint makes sure file 6 is open. The channel is normally open when
// the program starts; when it is not, this program opens it itself:
//   - SUITE_PRINTER naming a host file: that file, appended to (created
//     when missing);
//   - SUITE_PRINTER unset or empty: VATCLOSE.PRN on the data drive,
//     appended to;
//   - SUITE_PRINTER of the form "|command": not handled here; the error
//     box says "Interfaccia non Collegata" (68).
// A failure goes to the error box: Enter tries again, Esc gives up and
// nothing is printed (the result says so).
//
// EndPrint is the print finish: it closes file 6 when BeginPrint opened it,
// so the whole print is on its file when the program moves on.
#pragma once

#include "closing/closing_report.h"
#include "runtime/core/runtime.h"

namespace suite::closing {

inline constexpr const char* kFallbackPrintFile = "VATCLOSE.PRN";

struct PrintRoute {
  bool ready = false;        // file 6 is open for the report
  bool opened_here = false;  // BeginPrint opened it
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
