// The README's way to a PDF: the printer channel piped into
// scripts/print-pdf.sh, the PDF read back with pdftotext.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/child_process.h"
#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "runtime/core/runtime.h"
#include "runtime/dos/printer.h"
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
  // The last argument sends the text to standard output, where RunChild collects it; -layout keeps
  // columns and blanks as they stand on the page.
  command.arguments = {"-layout", pdf.string(), "-"};
  command.environment = testkit::EnvironmentWithout({});
  command.out = dir.path() / "pdftotext.out";
  const testkit::ChildResult result = testkit::RunChild(command);
  EXPECT_EQ(result.status, 0) << result.out;
  std::vector<std::string> pages;
  std::string page;
  // pdftotext ends each page with a form feed, so a page is added when its form feed arrives and
  // anything after the last one is not taken for a page.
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
  // The bar at the start makes the destination a command that reads the print. The quotes are
  // needed because the PDF's name contains a blank.
  rt.printer.destination = "|'" SUITE_SOURCE_DIR "/scripts/print-pdf.sh' '" + pdf.string() + "'";

  // The two ends differ, so a line that was cut or wrapped cannot pass for a whole one.
  const std::string wide = "1234567890" + std::string(112, '-') + "9876543210";  // 132
  std::int16_t flag = 0;
  int choice = 0;
  SelectPrinter(rt, flag, "*DOS", choice);
  // Bytes 8A and 85 are e and a with a grave accent in code page 437; the PDF must give them back
  // as the same letters in UTF-8.
  rt.files.PrintLine(kPrinterChannel, "Caff\x8a Demo S.r.l. - citt\x85");
  for (int line = 2; line <= 71; ++line) rt.files.PrintLine(kPrinterChannel, wide);
  // Printed from column 5, so four blanks are expected before it in the PDF.
  PrintItem(rt, "ultima riga", 5, 0);
  rt.files.PrintLine(kPrinterChannel, "");
  // The last argument agrees with the lines printed on the page so far: 72 here, and 1 after the
  // single line of the second page.
  PageAdvance(rt.files, 73, 72);
  rt.files.PrintLine(kPrinterChannel, "DICHIARAZIONE IVA ANNUALE");
  PageAdvance(rt.files, 73, 1);
  // Until the route is finished the script is still reading, and no half-written PDF may be
  // visible under the final name.
  EXPECT_FALSE(std::filesystem::exists(pdf));
  WriteRoute(rt, flag, "*DOS", "", choice, "");

  const std::vector<std::string> pages = PdfPages(dir, pdf);
  // The page advance after the last line must not add an empty third page.
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_NE(pages[0].find("Caff\xc3\xa8 Demo S.r.l. - citt\xc3\xa0"), std::string::npos);
  EXPECT_NE(pages[0].find("\n" + wide + "\n"), std::string::npos);  // not wrapped
  EXPECT_NE(pages[0].find("    ultima riga"), std::string::npos);   // the 72nd line, same page
  EXPECT_EQ(pages[0].find("DICHIARAZIONE"), std::string::npos);
  EXPECT_NE(pages[1].find("DICHIARAZIONE IVA ANNUALE"), std::string::npos);
}

constexpr const char* kScript = SUITE_SOURCE_DIR "/scripts/print-pdf.sh";

// The script run on a small print, as the printer channel runs it.
testkit::ChildResult RunScript(const ScratchDir& dir, const std::string& out) {
  testkit::WriteFile(dir.path() / "print.prn", "Caff\x8a\r\n\f");
  testkit::ChildCommand command;
  command.program = kScript;
  command.arguments = {out};
  command.environment = testkit::EnvironmentWithout({});
  // The script reads the print from standard input, as it does behind the printer channel.
  command.input = (dir.path() / "print.prn").string();
  command.out = dir.path() / "script.out";
  command.err = dir.path() / "script.err";
  return testkit::RunChild(command);
}

// What is in a folder (and below it), but the script's own run files.
std::vector<std::string> Entries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    // Paths are relative to the folder, so the names left out are the ones RunScript puts at its
    // top level; without that the listings before and after a run would differ by them. Sorting is
    // needed because a directory is read in no fixed order.
    const std::string name = e.path().lexically_relative(dir).string();
    if (name != "print.prn" && name != "script.out" && name != "script.err") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// One way for the output to be impossible. The set-up is called for each case without a check, so
// it must not be empty.
struct ScriptFault {
  const char* what;
  std::string out;  // "%" stands for the scratch folder
  std::function<void(const std::filesystem::path&)> set_up;
  std::string said;  // on standard error
};

// Each fault: a status other than 0, the reason on standard error, and no
// PDF and no temporary file anywhere in the folder.
void ExpectScriptRefuses(const ScriptFault& c) {
  SCOPED_TRACE(c.what);
  ScratchDir dir;
  c.set_up(dir.path());
  // Listed after the set-up and before the run, so what the case itself has prepared is not held
  // against the script.
  const std::vector<std::string> before = Entries(dir.path());
  std::string out = c.out;
  if (out[0] == '%') out.replace(0, 1, dir.path().string());
  const testkit::ChildResult result = RunScript(dir, out);
  EXPECT_NE(result.status, 0) << out;
  EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
  // Names are compared, not contents: a PDF that was there before has to be there still, and
  // nothing may have been added.
  EXPECT_EQ(Entries(dir.path()), before);
}

TEST(PrintToPdf, OutputTheScriptCannotWriteFailsWithAMessageAndLeavesNothing) {
  // The inner function captures by value, because it is called after the outer one has returned.
  const auto folder = [](const char* name) {
    return [=](const std::filesystem::path& d) { std::filesystem::create_directory(d / name); };
  };
  // The row with /proc writes outside the scratch folder, so its path has no "%"; its set-up is
  // there just to be callable.
  const ScriptFault cases[] = {
      {"a directory", "%/stampe", folder("stampe"), "stampe is a directory"},
      {"a directory with a PDF in it", "%/stampe",
       [](const std::filesystem::path& d) { testkit::WriteFile(d / "stampe" / "a.pdf", "%PDF"); },
       "stampe is a directory"},
      {"a missing folder", "%/nessuna/stampa.pdf", folder("altra"), "nessuna is not a directory"},
      {"a folder that is a file", "%/file/stampa.pdf",
       [](const std::filesystem::path& d) { testkit::WriteFile(d / "file", "x"); },
       "file is not a directory"},
      {"a file system that takes no file", "/proc/stampa.pdf", folder("stampe"),
       "cannot write in /proc"},
  };
  for (const ScriptFault& c : cases) ExpectScriptRefuses(c);
}

TEST(PrintToPdf, OutputThatMayNotBeWrittenFailsWithAMessageAndLeavesNothing) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes where file modes forbid it";
  const ScriptFault cases[] = {
      {"a folder without write permission", "%/chiusa/stampa.pdf",
       [](const std::filesystem::path& d) {
         std::filesystem::create_directory(d / "chiusa");
         // Reading and entering stay allowed, because Entries walks through this folder; creating
         // a file in it is what fails.
         std::filesystem::permissions(
             d / "chiusa", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
       },
       "cannot write in"},
      {"a PDF without write permission", "%/stampa.pdf",
       [](const std::filesystem::path& d) {
         testkit::WriteFile(d / "stampa.pdf", "%PDF");
         // The folder itself is writable, so a new file could still be moved over this one. The
         // refusal has to come from the PDF's own permissions.
         std::filesystem::permissions(d / "stampa.pdf", std::filesystem::perms::owner_read);
       },
       "stampa.pdf cannot be written"},
  };
  for (const ScriptFault& c : cases) ExpectScriptRefuses(c);
}

// Stopped while it works (Esc during the printer's wait), the script takes
// its temporary file along.
TEST(PrintToPdf, StoppedScriptLeavesNoTemporaryFile) {
  ScratchDir dir;
  // Asks for the stop once the script's temporary file has appeared. Stopping earlier would prove
  // nothing, as there would be no file to take away.
  class OnceStarted final : public dos::CommandWatch {
   public:
    explicit OnceStarted(std::filesystem::path dir) : dir_(std::move(dir)) {}
    void Waiting() override {}
    bool StopWanted() override {
      // Stays true once the file was seen, even if it is gone at the next question.
      seen = seen || std::any_of(std::filesystem::directory_iterator(dir_),
                                 std::filesystem::directory_iterator(), [](const auto& e) {
                                   return e.path().filename().string().starts_with(".print-pdf.");
                                 });
      return seen;
    }
    void Done() noexcept override {}
    bool seen = false;

   private:
    std::filesystem::path dir_;
  } watch(dir.path());
  // The print never ends: the script waits inside its pipeline.
  const std::string command =
      std::string("sleep 1000 | '") + kScript + "' '" + (dir.path() / "stampa.pdf").string() + "'";
  // The sleep prints nothing and keeps the pipe open, so the script cannot finish by itself and
  // the command ends through the watch.
  EXPECT_EQ(dos::RealCommandRunner().Run(command, "", &watch), dos::kCommandStopped);
  // Without this the empty folder checked next could also mean that the temporary file was never
  // made.
  EXPECT_TRUE(watch.seen);
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace suite::shared
