/*
 * The open check leaves file 6 alone when something is already attached to it.
 */
#include "shared/printer/channel.h"

#include "runtime/dos/printer.h"

namespace suite::shared {

void OpenPrinterChannel(core::Runtime& rt) {
  if (!rt.files.IsOpen(kPrinterChannel))
    rt.files.AttachDevice(kPrinterChannel, dos::OpenPrinter(rt.printer));
}

}  // namespace suite::shared
