/*
 * Checks that PageAdvance puts one form feed on the open printer channel per call, whatever the
 * two numbers passed to it, and that it fails with error 52 when that channel was never opened.
 */
#include "shared/printer/page_advance.h"

#include <gtest/gtest.h>

#include "common/error_of.h"
#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "runtime/error.h"

namespace suite::shared {
namespace {

using testkit::ErrorOf;
using testkit::ReadFile;
using testkit::ScratchDir;

TEST(PageAdvance, EndsThePageWithOneFormFeedWhateverTheCounters) {
  ScratchDir dir;
  dos::Drives drives;
  drives.Map('F', dir.path());
  dos::FileTable files(drives);
  files.Open(kPrinterChannel, "F:PRINT.TXT", {dos::OpenMode::kOutput});
  files.Print(kPrinterChannel, "riga");
  PageAdvance(files, 73, 40);  // the summary: page length plus one, lines used
  PageAdvance(files, 3, 1);    // the table printing
  PageAdvance(files, 0, 0);
  // Closed before the read, so the check does not hang on whether Print buffers.
  files.Close(kPrinterChannel);
  EXPECT_EQ(ReadFile(dir.path() / "PRINT.TXT"), "riga\f\f\f");
}

TEST(PageAdvance, AClosedChannelIsBadFileNumber) {
  dos::Drives drives;
  dos::FileTable files(drives);
  EXPECT_EQ(ErrorOf([&] { PageAdvance(files, 72, 10); }), 52);
}

}  // namespace
}  // namespace suite::shared
