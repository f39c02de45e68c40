#include "shared/printer/page_advance.h"

namespace suite::shared {

void PageAdvance(dos::FileTable& files, int /*page_length*/, int /*lines_used*/) {
  files.Print(kPrinterChannel, "\f");
}

}  // namespace suite::shared
