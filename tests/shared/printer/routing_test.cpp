/*
 * Drives a print from choosing the printer to its finish and checks where the bytes land.
 * SelectPrinter settles the route and reports it through a flag and a choice, PrintItem writes in
 * the form that route wants, and WriteRoute ends the print, leaving a request file beside it when
 * the flag is -1. The three must run in that order on one runtime, which holds the printer
 * settings, the open channel and the pending input between them. Scripted keys stand in for the
 * user, and the later tests run the same steps through the error box, with faults mended between
 * polls.
 */
#include "shared/printer/routing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/error_of.h"
#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "runtime/error.h"
#include "runtime/input/key_source.h"
#include "runtime/input/keys.h"
#include "shared/error_trap.h"
#include "shared/frame.h"
#include "shared/printer/channel.h"
#include "shared/printer/page_advance.h"

namespace suite::shared {
namespace {

using testkit::ErrorOf;
using testkit::ReadFile;
using testkit::ScratchDir;
using testkit::WriteFile;
namespace key = input::key;

// Keys handed out one per poll; before each, the screen is kept and the
// step's action (mending a fault) runs. Past the list it fails the test.
class StepKeys final : public input::KeySource {
 public:
  struct Step {
    std::string key;
    std::function<void()> before = {};
  };
  StepKeys(const screen::Screen& screen, std::vector<Step> steps)
      : screen_(screen), steps_(std::move(steps)) {}
  std::string Poll() override {
    // The copy is taken before the step's action runs, so an entry shows the screen as it stood
    // when the key was asked for. A poll past the end is recorded too, before it throws.
    seen.push_back(screen_);
    if (next_ >= steps_.size()) throw std::runtime_error("StepKeys: no key left");
    const Step& step = steps_[next_++];
    if (step.before) step.before();
    return step.key;
  }
  // Time moves 0.05 on with each call, so code that waits by comparing clock readings comes to an
  // end without real waiting.
  double Now() override { return now_ += 0.05; }

  std::vector<screen::Screen> seen;

 private:
  // The live screen, which the code under test goes on changing; the entries of seen are copies
  // and stay as they were.
  const screen::Screen& screen_;
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  double now_ = 36000;
};

std::string RowCells(const screen::Screen& s, int row, int column, int length) {
  std::string out;
  for (int c = column; c < column + length; ++c) out += static_cast<char>(s.At(row, c).ch);
  return out;
}

// A runtime on drives C (the bridge's) and F, with the printer a host file
// or a command of the test's scratch folder.
class RoutingTest : public ::testing::Test {
 protected:
  // The bridge code is what sends a print to the bridge, so tests of the plain printer channel
  // replace or clear it. The page length of 72 for printer 1 comes back as 73, one more, in the
  // *DOS request.
  RoutingTest() {
    rt_.block.printer_code = std::string(kBridgePrinterCode);
    rt_.block.current_printer = 1;
    rt_.block.printer_page_length[1] = 72;
    rt_.printer.destination = Host("printer.txt");
  }
  std::string Host(std::string_view name) const { return (host_.path() / name).string(); }
  std::filesystem::path Bridge(std::string_view name) const {
    return c_.path() / "PRBRIDGE" / name;
  }
  void Printers(std::string_view lines) { WriteFile(Bridge("PRINTERS.WIN"), lines); }
  // The reference is taken before ownership passes to the runtime, so a test can look at the kept
  // screens afterwards; it is good only as long as the runtime keeps this key source.
  StepKeys& Keys(std::vector<StepKeys::Step> steps) {
    auto keys = std::make_unique<StepKeys>(rt_.console.screen, std::move(steps));
    StepKeys& ref = *keys;
    rt_.UseKeys(std::move(keys));
    return ref;
  }
  // The whole print road: selection, two items, the finish.
  void PrintTwoItems(std::string_view target, std::int16_t& flag, int& choice) {
    SelectPrinter(rt_, flag, target, choice);
    PrintItem(rt_, "Codice", 1, 0);
    PrintItem(rt_, "Totale", 12, 5);
    WriteRoute(rt_, flag, target, "", choice, "");
  }

  // Declared before the runtime because its initializer uses their paths, and members are built in
  // declaration order; the runtime is also destroyed before the folders.
  ScratchDir c_, f_, host_;
  core::Runtime rt_{{{'C', c_.path()}, {'F', f_.path()}}, ""};
};

TEST_F(RoutingTest, BridgeDirectoryComesFromZtWinEndingWithItsSeparator) {
  // An unset or empty variable gives the default, and a longer name such as ZT_WINX must not
  // match. A missing backslash is added, except after a bare drive: "F:" stays as it is.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "C:\\PRBRIDGE\\"},
      {{"ZT_WIN="}, "C:\\PRBRIDGE\\"},
      {{"ZT_WINX=F:\\NO\\"}, "C:\\PRBRIDGE\\"},
      {{"ZT_WIN=F:\\STAMPE\\"}, "F:\\STAMPE\\"},
      {{"ZT_WIN=F:\\STAMPE"}, "F:\\STAMPE\\"},
      {{"ZT_WIN=F:"}, "F:"},
  };
  for (const auto& [variables, dir] : cases) {
    rt_.chain.variables = variables;
    EXPECT_EQ(BridgeDirectory(rt_), dir);
  }
}

TEST_F(RoutingTest, ChoosingFromTheListWritesThePrintAndTheRequestInTheDefaultBridgeDirectory) {
  Printers("HP\r\n*Epson\r\nPDF\r\n");
  rt_.block.pending_input = "S";
  // The list opens on the starred Epson, number 2, so one Down and Enter choose PDF, number 3.
  StepKeys& keys = Keys({{std::string(key::kDown)}, {std::string(key::kEnter)}});
  std::int16_t flag = 0;
  int choice = 0;
  SelectPrinter(rt_, flag, "*DOS", choice);
  EXPECT_EQ(flag, -1);
  EXPECT_EQ(BridgeActive(rt_), -1);
  EXPECT_EQ(choice, 3);

  // The list as first shown: 30 wide from column 20, its title, Epson current.
  const screen::Screen& box = keys.seen.front();
  EXPECT_NE(RowCells(box, 11, 21, 30).find("Seleziona Stampante"), std::string::npos);
  EXPECT_EQ(RowCells(box, 13, 21, 4), " HP ");
  EXPECT_EQ(RowCells(box, 14, 21, 7), " Epson ");
  EXPECT_EQ(RowCells(box, 15, 21, 5), " PDF ");
  // Compares attributes instead of fixed colours: the current row must differ from its neighbours,
  // which must match each other. Column 22 is the first letter of each name, after the leading
  // blank.
  EXPECT_NE(box.At(14, 22).attr, box.At(13, 22).attr);
  EXPECT_EQ(box.At(15, 22).attr, box.At(13, 22).attr);

  PrintItem(rt_, "Codice", 1, 0);
  PrintItem(rt_, "Totale", 12, 5);
  PageAdvance(rt_.files, 73, 10);
  WriteRoute(rt_, flag, "*DOS", "", choice, "");
  // Each number is written less one in three digits: column 12 gives 011 and 5 gives 004, while 0
  // gives 999. The form feed of PageAdvance follows the last item line.
  EXPECT_EQ(ReadFile(Bridge("ZT_PRINT.WIN")), "TXT000999Codice\r\nTXT011004Totale\r\n\f");
  // Target, title, choice and page length, one to a line. The empty name passed to WriteRoute
  // gives the standard title, and the numbers keep a blank on both sides.
  EXPECT_EQ(ReadFile(Bridge("ZT_PRINT.INI")), "*DOS\r\nStampa Documenti ZANTRO\r\n 3 \r\n 73 \r\n");
  EXPECT_EQ(BridgeActive(rt_), 0);
  // The carriage return goes in front of the "S" that was already waiting, which must not be lost.
  EXPECT_EQ(rt_.block.pending_input, "\rS");
  EXPECT_FALSE(rt_.files.IsOpen(kPrinterChannel));
  EXPECT_FALSE(std::filesystem::exists(Host("printer.txt")));
}

TEST_F(RoutingTest, TargetsThatTakeTheDefaultNeverShowTheList) {
  const std::pair<std::string, int> cases[] = {
      {"*DOC", 2}, {"*XLS", 2}, {"*XLS_OPEN", 2}, {"*CLP", 2}};
  Printers("HP\r\n*Epson\r\nPDF\r\n");
  for (const auto& [target, want] : cases) {
    // With no steps at all, a single poll would throw, so a list shown by mistake cannot go
    // unnoticed.
    StepKeys& keys = Keys({});
    std::int16_t flag = 0;
    int choice = 0;
    SelectPrinter(rt_, flag, target, choice);
    EXPECT_TRUE(keys.seen.empty()) << target;
    EXPECT_EQ(choice, want) << target;
    EXPECT_EQ(flag, -1) << target;
    // The star of the name turns into the current directory, here the root of C. For these targets
    // the request ends at the choice when the last argument is empty; the FOGLIO1 case below shows
    // it as a fourth line, where *DOS has the page length.
    WriteRoute(rt_, flag, target, "*REPORT.XLS", choice, "");
    EXPECT_EQ(ReadFile(Bridge("ZT_PRINT.INI")), target + "\r\nFILE:C:\\REPORT.XLS\r\n 2 \r\n")
        << target;
  }
  Printers("HP\r\nEpson\r\n");  // no default marked: the first
  std::int16_t flag = 0;
  int choice = 0;
  SelectPrinter(rt_, flag, "*XLS", choice);
  EXPECT_EQ(choice, 1);
  WriteRoute(rt_, flag, "*XLS", "", choice, "FOGLIO1");
  EXPECT_EQ(ReadFile(Bridge("ZT_PRINT.INI")),
            "*XLS\r\nStampa Documenti ZANTRO\r\n 1 \r\nFOGLIO1\r\n");
}

TEST_F(RoutingTest, WithoutTheBridgeCodeTheDosTargetPrintsOnThePrinterChannel) {
  rt_.block.printer_code = "\x1b@";
  // Odd starting values tell a reset from no change: the flag must be set to 0, while the choice
  // must be left at 7.
  std::int16_t flag = 5;
  int choice = 7;
  PrintTwoItems("*DOS", flag, choice);  // no PRINTERS.WIN is looked for
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(choice, 7);
  // "Codice" ends at column 6, so five blanks bring "Totale" to column 12. The second number, 5,
  // leaves no trace on this route.
  EXPECT_EQ(ReadFile(Host("printer.txt")), "Codice     Totale");
  EXPECT_FALSE(std::filesystem::exists(c_.path() / "PRBRIDGE"));
  EXPECT_FALSE(rt_.files.IsOpen(kPrinterChannel));

  PrintTwoItems("*DOS", flag, choice);  // a second print: the channel is back
  // The second print is added to the host file, and its columns count from 1 again: "Codice"
  // follows at once although the last line was never ended.
  EXPECT_EQ(ReadFile(Host("printer.txt")), "Codice     TotaleCodice     Totale");
}

TEST_F(RoutingTest, PrintItemsTabToTheirColumnAsTabDid) {
  rt_.block.printer_code.clear();
  std::int16_t flag = 0;
  int choice = 0;
  SelectPrinter(rt_, flag, "*DOS", choice);
  PrintItem(rt_, "Codice", 1, 0);
  PrintItem(rt_, "Aliquota", 9, 0);
  PrintItem(rt_, "\x0f", 17, 0);  // a control byte takes no room
  PrintItem(rt_, "22", 18, 0);
  PrintItem(rt_, "Ri", 3, 0);  // past it already: on at column 3 of a new line
  rt_.files.PrintLine(kPrinterChannel, "");
  PrintItem(rt_, "x", 0, 0);  // a column below 1 is column 1
  WriteRoute(rt_, flag, "*DOS", "", choice, "");
  // "Aliquota" fills columns 9 to 16, and the control byte leaves the position at 17, so "22"
  // needs one blank to reach 18. That ends at 19, past column 3, hence the new line before "Ri".
  EXPECT_EQ(ReadFile(Host("printer.txt")), "Codice  Aliquota\x0f 22\r\n  Ri\r\nx");
}

TEST_F(RoutingTest, BridgeItemLinesCarryTheTwoNumbersAsThreeDigits) {
  // A column of 0 becomes -1, written as 999 just like a second number of 0; 1000 less one gives
  // the same digits.
  const std::tuple<int, int, std::string> cases[] = {
      {1, 0, "TXT000999"}, {12, 5, "TXT011004"}, {125, 1, "TXT124000"}, {0, 1000, "TXT999999"}};
  Printers("*Epson\r\n");
  std::int16_t flag = 0;
  int choice = 0;
  // *DOC takes the default printer without the list, so no keys are needed.
  SelectPrinter(rt_, flag, "*DOC", choice);
  std::string want;
  for (const auto& [column, second, head] : cases) {
    PrintItem(rt_, "voce", column, second);
    want += head + "voce\r\n";
  }
  WriteRoute(rt_, flag, "*DOC", "", choice, "");
  EXPECT_EQ(ReadFile(Bridge("ZT_PRINT.WIN")), want);
}

TEST_F(RoutingTest, AnotherTargetPrintsToThePrnFileWithoutARequest) {
  Printers("HP\r\n*Epson\r\n");
  Keys({{std::string(key::kEnter)}});
  std::int16_t flag = 5;
  int choice = 0;
  // This target still asks for a printer, so Enter picks Epson, number 2, but the flag comes back
  // 0. The items are then laid out by column as on the printer, not as TXT lines.
  PrintTwoItems("FAX", flag, choice);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(choice, 2);
  EXPECT_EQ(ReadFile(Bridge("ZT_PRINT.PRN")), "Codice     Totale");
  EXPECT_FALSE(std::filesystem::exists(Bridge("ZT_PRINT.INI")));
  EXPECT_FALSE(std::filesystem::exists(Bridge("ZT_PRINT.WIN")));
}

TEST_F(RoutingTest, EscInTheListLeavesThePrintOnThePrinterChannel) {
  Printers("HP\r\n*Epson\r\nPDF\r\n");
  // Moving the bar first shows that Esc drops the move as well: the choice keeps its 9 and the
  // print goes on without the bridge.
  Keys({{std::string(key::kDown)}, {std::string(key::kEsc)}});
  std::int16_t flag = 0;
  int choice = 9;
  PrintTwoItems("*DOS", flag, choice);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(choice, 9);
  EXPECT_EQ(BridgeActive(rt_), 0);
  EXPECT_EQ(ReadFile(Host("printer.txt")), "Codice     Totale");
  EXPECT_FALSE(std::filesystem::exists(Bridge("ZT_PRINT.WIN")));
  EXPECT_FALSE(std::filesystem::exists(Bridge("ZT_PRINT.INI")));
}

TEST_F(RoutingTest, PrinterListKeepsTheFirstFiftyAndTheFirstMark) {
  std::string lines;
  // The star sits on printer 55, beyond the fifty that are kept, so it must not leave a default
  // number pointing outside the list.
  for (int i = 1; i <= 60; ++i) lines += (i == 55 ? "*P" : "P") + std::to_string(i) + "\r\n";
  Printers(lines);
  PrinterList list = ReadPrinterList(rt_);
  ASSERT_EQ(list.names.size(), 50u);
  EXPECT_EQ(list.names.back(), "P50");
  EXPECT_EQ(list.default_number, 0);  // the mark was on a printer left out

  Printers("HP\r\n\r\n*Epson\r\n*PDF\r\n\r\n\r\n");
  list = ReadPrinterList(rt_);
  // A blank line between names keeps its place and counts, which makes Epson number 3, while those
  // at the end are dropped. The second star is stripped from PDF without taking over the default.
  EXPECT_EQ(list.names, (std::vector<std::string>{"HP", "", "Epson", "PDF"}));
  EXPECT_EQ(list.default_number, 3);
}

TEST_F(RoutingTest, MissingOrEmptyPrinterListIsAnErrorAndThePrinterChannelStays) {
  struct Case {
    const char* content;  // nullptr: no file
    bool directory;       // the bridge directory is there
    int number;
  };
  const Case cases[] = {
      {nullptr, false, kPathNotFound},
      {nullptr, true, kFileNotFound},
      {"", true, kFileNotFound},
      {"\r\n\r\n", true, kFileNotFound},
  };
  for (const Case& c : cases) {
    // Starts each case from nothing, so a list written by an earlier case cannot hide a missing
    // one.
    std::filesystem::remove_all(c_.path() / "PRBRIDGE");
    if (c.directory) std::filesystem::create_directory(c_.path() / "PRBRIDGE");
    if (c.content != nullptr) Printers(c.content);
    std::int16_t flag = 0;
    int choice = 0;
    EXPECT_EQ(ErrorOf([&] { SelectPrinter(rt_, flag, "*DOS", choice); }), c.number);
    // The failed selection must leave the printer channel open with the flag at 0, so that the
    // items after the loop still have somewhere to go.
    EXPECT_TRUE(rt_.files.IsOpen(kPrinterChannel));
    EXPECT_EQ(flag, 0);
  }
  PrintItem(rt_, "riga", 1, 0);
  WriteRoute(rt_, 0, "*DOS", "", 0, "");
  EXPECT_EQ(ReadFile(Host("printer.txt")), "riga");
}

TEST(FullName, TheFirstStarBecomesTheCurrentDirectory) {
  ScratchDir c;
  std::filesystem::create_directories(c.path() / "DATI" / "IVA");
  core::Runtime rt({{'C', c.path()}}, "");
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"C:\\DATI", "*REPORT.TXT", "C:\\DATI\\REPORT.TXT"},
      {"C:\\", "*REPORT.TXT", "C:\\REPORT.TXT"},
      {"C:\\DATI\\IVA", "X*Y*.TXT", "XC:\\DATI\\IVA\\Y*.TXT"},
      {"C:\\DATI", "F:\\REPORT.TXT", "F:\\REPORT.TXT"},
  };
  for (const auto& [dir, name, full] : cases) {
    // The star takes the directory current at the time of the call. In the root no second
    // backslash is added, and a name without a star is returned unchanged.
    rt.drives.ChangeDir(dir);
    EXPECT_EQ(FullName(rt, name), full) << dir << " " << name;
  }
}

// The faults of a print through the program's own error box: Enter once the
// fault is mended, and the print lands whole.
class PrintFaultTest : public RoutingTest {
 protected:
  PrintFaultTest() {
    // Runs after the base constructor has set the bridge code, so these tests start on the plain
    // printer channel; those about bridge files set it again.
    rt_.block.printer_code.clear();
    rt_.block.colour[handover::kNormalColour] = 7;
  }
  // Runs the print road inside Attempts, as a program does.
  void PrintInAttempts() {
    // Kept outside the three lambdas, so what the selection settles reaches the finish. With an
    // Attempt for each step, a retry repeats the failed step and not the ones already done.
    std::int16_t flag = 0;
    int choice = 0;
    EXPECT_TRUE(Attempt(rt_, [&] { SelectPrinter(rt_, flag, "*DOS", choice); }));
    EXPECT_TRUE(Attempt(rt_, [&] { PrintItem(rt_, "Totale", 1, 0); }));
    EXPECT_TRUE(Attempt(rt_, [&] { WriteRoute(rt_, flag, "*DOS", "", choice, ""); }));
  }
  static std::string BoxMessage(const screen::Screen& s) { return s.RowText(11); }
};

TEST_F(PrintFaultTest, PrinterFaultsReachTheErrorBoxAndTheRetryPrintsOnceMended) {
  struct Case {
    Program program;
    std::string destination;  // "%" stands for the scratch folder
    std::function<void(const std::string&)> mend;
    std::string message;
    std::string printed;  // where the print lands, in the scratch folder
  };
  const auto mkdir = [](const std::string& dir) { std::filesystem::create_directory(dir); };
  // The piped rows fail because the shell cannot create the file or find the command, and give the
  // same message in both programs. With a plain file in a missing folder the message depends on
  // the program, hence the last two rows.
  const Case cases[] = {
      {Program::kVatClose, "|cat > %/spool/out.prn",
       [&](const std::string& h) { mkdir(h + "/spool"); }, "Stampante Spenta o senza Carta",
       "spool/out.prn"},
      {Program::kSetupCo, "|cat > %/spool/out.prn",
       [&](const std::string& h) { mkdir(h + "/spool"); }, "Stampante Spenta o senza Carta",
       "spool/out.prn"},
      {Program::kVatClose, "|PATH=\"%/bin:$PATH\" OUT=\"%/piped.prn\" printer-not-installed",
       [](const std::string& h) {
         WriteFile(h + "/bin/printer-not-installed", "#!/bin/sh\ncat > \"$OUT\"\n");
         std::filesystem::permissions(h + "/bin/printer-not-installed",
                                      std::filesystem::perms::owner_all);
       },
       "Stampante Spenta o senza Carta", "piped.prn"},
      {Program::kVatClose, "%/spool/out.txt", [&](const std::string& h) { mkdir(h + "/spool"); },
       "Stampante Spenta o senza Carta", "spool/out.txt"},
      {Program::kSetupCo, "%/spool/out.txt", [&](const std::string& h) { mkdir(h + "/spool"); },
       "Dispositivo non Collegato", "spool/out.txt"},
  };
  for (const Case& c : cases) {
    ScratchDir host;
    const std::string h = host.path().string();
    std::string destination = c.destination;
    // Replaces one mark per pass, as the row with its own PATH has two. It ends because the
    // scratch path put in holds no such mark itself.
    for (auto at = destination.find('%'); at != std::string::npos; at = destination.find('%'))
      destination.replace(at, 1, h);
    rt_.printer.destination = destination;
    rt_.trap = MakeErrorTrap(c.program);
    // The first poll comes with the box on screen: the screen is kept, the fault is mended and an
    // empty key is returned. Enter then asks for the retry.
    StepKeys& keys = Keys({{"", [&] { c.mend(h); }}, {std::string(key::kEnter)}});
    PrintInAttempts();
    ASSERT_FALSE(keys.seen.empty()) << destination;
    EXPECT_NE(BoxMessage(keys.seen.front()).find(c.message), std::string::npos)
        << destination << ": " << BoxMessage(keys.seen.front());
    // The exact content shows that the item was neither lost nor printed twice by the retry.
    EXPECT_EQ(ReadFile(host.path() / c.printed), "Totale") << destination;
  }
}

TEST_F(PrintFaultTest, BridgeFilesThatCannotBeWrittenReachTheErrorBox) {
  Printers("*Epson\r\n");
  rt_.block.printer_code = std::string(kBridgePrinterCode);
  rt_.trap = MakeErrorTrap(Program::kVatClose);
  // A directory of the same name makes opening the file fail, and removing it is the mending.
  std::filesystem::create_directories(Bridge("ZT_PRINT.WIN"));           // in the way of the print
  std::filesystem::create_directories(Bridge("ZT_PRINT.INI"));           // and of the request
  // The list comes up twice because the first fault is inside SelectPrinter, which the retry runs
  // again from its start. The second is in WriteRoute, so its retry shows no list.
  Keys({{std::string(key::kEnter)},                                      // the list
        {"", [&] { std::filesystem::remove(Bridge("ZT_PRINT.WIN")); }},  // the box
        {std::string(key::kEnter)},                                      // retried
        {std::string(key::kEnter)},                                      // the list again
        {"", [&] { std::filesystem::remove(Bridge("ZT_PRINT.INI")); }},  // the box
        {std::string(key::kEnter)}});                                    // retried
  PrintInAttempts();
  EXPECT_EQ(ReadFile(Bridge("ZT_PRINT.WIN")), "TXT000999Totale\r\n");
  EXPECT_EQ(ReadFile(Bridge("ZT_PRINT.INI")), "*DOS\r\nStampa Documenti ZANTRO\r\n 1 \r\n 73 \r\n");
  EXPECT_EQ(rt_.block.pending_input, "\r");  // one carriage return for all the retries
  EXPECT_EQ(BridgeActive(rt_), 0);
}

TEST_F(PrintFaultTest, EscInTheBoxOfAnUnwritableBridgeLeavesThePrintOnThePrinter) {
  Printers("*Epson\r\n");
  rt_.block.printer_code = std::string(kBridgePrinterCode);
  rt_.trap = MakeErrorTrap(Program::kVatClose);
  // Never removed in this test, so Esc is the way out of the box: Attempt returns false and the
  // flag stays 0, which sends the later steps to the printer channel.
  std::filesystem::create_directories(Bridge("ZT_PRINT.WIN"));
  Keys({{std::string(key::kEnter)}, {std::string(key::kEsc)}});
  std::int16_t flag = 0;
  int choice = 0;
  EXPECT_FALSE(Attempt(rt_, [&] { SelectPrinter(rt_, flag, "*DOS", choice); }));
  EXPECT_EQ(flag, 0);
  PrintItem(rt_, "Totale", 1, 0);
  WriteRoute(rt_, flag, "*DOS", "", choice, "");
  EXPECT_EQ(ReadFile(Host("printer.txt")), "Totale");
  EXPECT_FALSE(std::filesystem::exists(Bridge("ZT_PRINT.INI")));
}

TEST_F(PrintFaultTest, PrintLeftOpenIsSentByTheProgramExit) {
  rt_.printer.destination = "|cat > '" + Host("exit.prn") + "'";
  rt_.block.data_drive = "F";        // the program works on a company's drive
  Keys({{std::string(key::kEsc)}});  // the menu cannot be started here: give up
  // The body ends without WriteRoute, leaving the channel open. The piped command must still get
  // the whole print and finish by the time RunFrame returns.
  const ProgramEnded ended = RunFrame(rt_, Program::kVatClose, [](core::Runtime& rt) {
    std::int16_t flag = 0;
    int choice = 0;
    SelectPrinter(rt, flag, "*DOS", choice);
    PrintItem(rt, "Totale", 1, 0);
  });
  EXPECT_EQ(ReadFile(Host("exit.prn")), "Totale");
  EXPECT_EQ(ended.status, 1);  // the test launcher starts nothing
}

}  // namespace
}  // namespace suite::shared
