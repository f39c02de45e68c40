#include "closing/print_route.h"

#include "shared/error_trap.h"
#include "shared/printer/channel.h"
#include "shared/printer/page_advance.h"
#include "shared/printer/routing.h"

namespace suite::closing {
namespace {

constexpr int kChannel = shared::kPrinterChannel;
constexpr std::string_view kTarget = "*DOS";

}  // namespace

PrintRoute BeginPrint(core::Runtime& rt) {
  PrintRoute route;
  shared::Attempt(rt, [&] { shared::SelectPrinter(rt, route.bridge, kTarget, route.choice); });
  route.ready = rt.files.IsOpen(kChannel);
  return route;
}

void EndPrint(core::Runtime& rt, const PrintRoute& route) {
  shared::Attempt(rt, [&] { shared::WriteRoute(rt, route.bridge, kTarget, "", route.choice, ""); });
}

void PrinterOutput::Print(std::string_view text) {
  shared::Attempt(rt_, [&] { rt_.files.Print(kChannel, text); });
}

void PrinterOutput::PrintLine(std::string_view text) {
  shared::Attempt(rt_, [&] { rt_.files.PrintLine(kChannel, text); });
}

void PrinterOutput::PageAdvance(int page_length, int lines_used) {
  shared::Attempt(rt_, [&] { shared::PageAdvance(rt_.files, page_length, lines_used); });
}

}  // namespace suite::closing
