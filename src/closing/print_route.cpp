#include "closing/print_route.h"

#include <utility>

#include "shared/printer/channel.h"
#include "shared/printer/page_advance.h"
#include "shared/printer/routing.h"
#include "shared/statements.h"

namespace suite::closing {
namespace {

constexpr int kChannel = shared::kPrinterChannel;
constexpr std::string_view kTarget = "*DOS";

// Runs a statement of the print under the trap. Given up, the print goes
// on without it: the box has said what failed, and there is nothing to
// undo.
template <class Statement>
void GoOnAfter(core::Runtime& rt, Statement&& statement) {
  static_cast<void>(shared::RunStatement(rt, std::forward<Statement>(statement)));
}

}  // namespace

PrintRoute BeginPrint(core::Runtime& rt) {
  PrintRoute route;
  GoOnAfter(rt, [&] { shared::SelectPrinter(rt, route.bridge, kTarget, route.choice); });
  route.ready = rt.files.IsOpen(kChannel);
  return route;
}

void EndPrint(core::Runtime& rt, const PrintRoute& route) {
  GoOnAfter(rt, [&] { shared::WriteRoute(rt, route.bridge, kTarget, "", route.choice, ""); });
}

void PrinterOutput::Print(std::string_view text) {
  GoOnAfter(rt_, [&] { rt_.files.Print(kChannel, text); });
}

void PrinterOutput::PrintLine(std::string_view text) {
  GoOnAfter(rt_, [&] { rt_.files.PrintLine(kChannel, text); });
}

void PrinterOutput::PageAdvance(int page_length, int lines_used) {
  GoOnAfter(rt_, [&] { shared::PageAdvance(rt_.files, page_length, lines_used); });
}

}  // namespace suite::closing
