#include "closing/print_route.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "runtime/dos/files.h"
#include "runtime/dos/host_error.h"
#include "runtime/error.h"
#include "shared/error_trap.h"
#include "shared/printer/page_advance.h"

namespace suite::closing {
namespace {

constexpr int kChannel = shared::kPrinterChannel;

std::string Variable(const core::Runtime& rt, std::string_view name) {
  for (const std::string& v : rt.chain.variables)
    if (v.size() > name.size() && v.compare(0, name.size(), name) == 0 && v[name.size()] == '=')
      return v.substr(name.size() + 1);
  return {};
}

void OpenChannel(core::Runtime& rt) {
  const std::string target = Variable(rt, "SUITE_PRINTER");
  if (target.empty()) {
    rt.files.Open(kChannel, rt.block.data_drive + ":" + kFallbackPrintFile,
                  dos::OpenOptions{.mode = dos::OpenMode::kAppend});
    return;
  }
  if (target.front() == '|') Raise(kDeviceUnavailable, "print pipe " + target);
  const int fd = ::open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) Raise(dos::ErrorNumberFromErrno(errno), "printer file " + target);
  try {
    rt.files.AttachOutput(kChannel, fd);
  } catch (...) {
    ::close(fd);
    throw;
  }
}

}  // namespace

PrintRoute BeginPrint(core::Runtime& rt) {
  PrintRoute route;
  if (rt.files.IsOpen(kChannel)) {
    route.ready = true;
    return route;
  }
  route.ready = shared::Attempt(rt, [&] { OpenChannel(rt); });
  route.opened_here = route.ready;
  return route;
}

void EndPrint(core::Runtime& rt, const PrintRoute& route) {
  if (route.opened_here) shared::Attempt(rt, [&] { rt.files.Close(kChannel); });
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
