// The README's way to a PDF: the printer channel piped into
// scripts/print-pdf.sh, the PDF read back with pdftotext.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/child_process.h"
#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "runtime/core/runtime.h"
#include "shared/printer/channel.h"
#include "shared/printer/page_advance.h"
#include "shared/printer/routing.h"

namespace suite::shared {
namespace {

using testkit::ScratchDir;

// The text of each page of a PDF, as pdftotext lays it out.
std::vector<std::string> PdfPages(const ScratchDir& dir, const std::filesystem::path& pdf) {
  testkit::ChildCommand command;
  command.program = "/usr/bin/pdftotext";
  command.arguments = {"-layout", pdf.string(), "-"};
  command.environment = testkit::EnvironmentWithout({});
  command.out = dir.path() / "pdftotext.out";
  const testkit::ChildResult result = testkit::RunChild(command);
  // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns a
  // value; the caller's page count then stops the test.
  EXPECT_EQ(result.status, 0) << result.out;
  // Pages are closed by their form feed, so "a\fb\f" gives two entries; text after the last form
  // feed would be dropped.
  std::vector<std::string> pages;
  std::string page;
  for (const char c : result.out) {
    if (c != '\f') {
      page += c;
      continue;
    }
    pages.push_back(page);
    page.clear();
  }
  return pages;
}

TEST(PrintToPdf, PagesWideLinesAndCodePage437LettersArriveInThePdf) {
  ScratchDir dir;
  const std::filesystem::path pdf = dir.path() / "stampa 2003.pdf";
  core::Runtime rt({{'C', dir.path()}}, "");
  // The leading bar makes the destination a command, and the single quotes keep the space in
  // "stampa 2003.pdf" from splitting the argument.
  rt.printer.destination = "|'" SUITE_SOURCE_DIR "/scripts/print-pdf.sh' '" + pdf.string() + "'";

  // 10 + 112 + 10 characters, with different digits at each end so that a line cut or wrapped on
  // either side fails the search below.
  const std::string wide = "1234567890" + std::string(112, '-') + "9876543210";  // 132
  std::int16_t flag = 0;
  int choice = 0;
  SelectPrinter(rt, flag, "*DOS", choice);
  // 0x8a and 0x85 are è and à in code page 437; they are looked for below as the UTF-8 pairs c3 a8
  // and c3 a0.
  rt.files.PrintLine(kPrinterChannel, "Caff\x8a Demo S.r.l. - citt\x85");
  for (int line = 2; line <= 71; ++line) rt.files.PrintLine(kPrinterChannel, wide);
  // Column 5 means four blanks before the text, which the check on the first page includes.
  PrintItem(rt, "ultima riga", 5, 0);
  rt.files.PrintLine(kPrinterChannel, "");
  PageAdvance(rt.files, 73, 72);
  rt.files.PrintLine(kPrinterChannel, "DICHIARAZIONE IVA ANNUALE");
  PageAdvance(rt.files, 73, 1);
  // The form feeds alone do not produce the PDF: it appears once WriteRoute has finished the print
  // and the command has had its whole input.
  EXPECT_FALSE(std::filesystem::exists(pdf));
  WriteRoute(rt, flag, "*DOS", "", choice, "");

  const std::vector<std::string> pages = PdfPages(dir, pdf);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_NE(pages[0].find("Caff\xc3\xa8 Demo S.r.l. - citt\xc3\xa0"), std::string::npos);
  EXPECT_NE(pages[0].find("\n" + wide + "\n"), std::string::npos);  // not wrapped
  EXPECT_NE(pages[0].find("    ultima riga"), std::string::npos);   // the 72nd line, same page
  EXPECT_EQ(pages[0].find("DICHIARAZIONE"), std::string::npos);
  EXPECT_NE(pages[1].find("DICHIARAZIONE IVA ANNUALE"), std::string::npos);
}

}  // namespace
}  // namespace suite::shared
