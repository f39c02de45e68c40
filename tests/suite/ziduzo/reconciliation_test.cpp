// The reconciliation screen, its print and its CSV copy, from reconciliations
// made up here: where every figure and finding stands, in which colour,
// what the status line counts, and what F4 writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/frame_fixture.h"
#include "common/host_files.h"
#include "common/program_harness.h"
#include "common/python_csv.h"
#include "ledger/reconciliation.h"
#include "runtime/basic/amount.h"
#include "suite/mkcompany/company.h"
#include "suite/ziduzo/reconciliation_screen.h"
#include "suite/ziduzo/reconciliation_view.h"
#include "suite/ziduzo/screen.h"
#include "suite/ziduzo/ziduzo.h"

namespace suite::ziduzo {
namespace {

using basic::Amount;
using ledger::Cause;
using ledger::Reconciliation;
using ledger::Total;

// Figures are passed as text with a decimal point, so "21172942.63" never goes through a binary
// floating-point literal on its way into an Amount.
Amount Money(const char* text) { return Amount::FromText(text); }

// Every figure agreeing: 1000, 2000, ... in both.
Reconciliation Agreeing() {
  // Figure i takes the i-th total of the ledger's own table, so an index used with SetFigure later
  // means the same figure everywhere in these tests. Causes stay empty and the difference stays as
  // the ledger type starts it; the tests expect 0,00 there and no unexplained count.
  Reconciliation r;
  r.record_number = 2;
  for (std::size_t i = 0; i < ledger::kTotals.size(); ++i) {
    ledger::ReconciledFigure& f = r.figures[i];
    f.total = ledger::kTotals[i];
    // The value depends on the position, so a figure drawn on the wrong row shows the wrong
    // number: index 1 gives 2000 and index 13 gives 14000. The cast comes before the
    // multiplication to keep the product in signed 64 bits.
    f.communication = f.books = Amount::FromWhole(1000 * static_cast<std::int64_t>(i + 1));
  }
  return r;
}

// Figure `i` with these values; the difference and what is left of it
// worked out as the ledger does.
void SetFigure(Reconciliation& r, std::size_t i, const char* communication, const char* books,
               std::vector<ledger::CauseAmount> causes) {
  // Only the amounts and causes are replaced. The figure's total is kept, so `r` should come from
  // Agreeing, which sets it.
  ledger::ReconciledFigure& f = r.figures[i];
  f.communication = Money(communication);
  f.books = Money(books);
  f.difference = f.communication - f.books;
  f.causes = std::move(causes);
  f.unexplained = f.difference;
  // What the causes do not cover remains. For the fifth figure of Mixed, 3867615 - 3970000 is
  // -102385; taking away -102000 leaves -385, and taking away -385 leaves 0, so it counts as
  // explained. The loop reads f.causes because the parameter has been moved from.
  for (const ledger::CauseAmount& c : f.causes) f.unexplained -= c.amount;
}

// Rounding on the first figure, two causes on the fifth, a flat-rate one
// on the ninth, a negative rounding on the eleventh, an amount too wide
// for its cells on the thirteenth, and the twelfth not explained.
Reconciliation Mixed() {
  // Starting from Agreeing keeps the untouched figures at their round values, so the same
  // reconciliation also shows lines without a difference. Just one figure, the twelfth, ends with
  // something unexplained (526057 - 526000 = 57), which is why the tests that use Mixed expect "1
  // differenza non spiegata".
  Reconciliation r = Agreeing();
  SetFigure(r, 0, "21172943", "21172942.63", {{Cause::kRounding, Money("0.37")}});
  SetFigure(r, 4, "3867615", "3970000",
            {{Cause::kProRata, Money("-102000")}, {Cause::kPreviousYear, Money("-385")}});
  SetFigure(r, 8, "44853", "43853", {{Cause::kFlatRate, Money("1000")}});
  SetFigure(r, 10, "3173139", "3173139.4", {{Cause::kRounding, Money("-0.4")}});
  SetFigure(r, 11, "526057", "526000", {});
  // Both sides are equal, so the difference is 0 and the cells' width is the one thing out of the
  // ordinary about this figure.
  SetFigure(r, 12, "123456789012345", "123456789012345", {});
  return r;
}

// Drives the reconciliation view directly with a made-up Reconciliation inside the program's
// frame, so no ledger files have to produce the differences under test. The form's way into the
// same screen, by F6, is tested with the form program.
class ReconcileTest : public testkit::ProgramTest {
 protected:
  // The colours must differ from one another, or the attribute checks below could not tell the
  // error colour from the normal one. The point is the separator of the thousands in the expected
  // cells.
  ReconcileTest() : ProgramTest(shared::Program::kZiduzo, RunZiduzo, "reconcile_test") {
    block.company_data[2] = "DEMO S.R.L.";
    block.workstation_no = 1;
    block.amount_separator1 = '.';
    testkit::DistinctColours(block);
  }

  // The layouts folder has to be set before the company is written, because the F1 test reads the
  // help text from what ends up on the scratch drive.
  void SetUp() override {
    company::Company c = company::BaseCompany("01", 2003);
    c.layouts = SUITE_SOURCE_DIR "/layouts";  // the help file among them
    Write(c, testkit::DriveContents::kWithPathFileAndLayouts);
  }

  // The screen shown for `r` until the keys leave it, as Esc left it.
  screen::Screen Show(std::string_view keys, const Reconciliation& r,
                      const std::function<void(core::Runtime&)>& prepare = {}) {
    // Builds a runtime by hand instead of going through the harness's Run, because the view is
    // called with its own data. The block and chain settings go in first and `prepare` last, so a
    // test can still change the printer or the export folder before the frame starts.
    core::Runtime rt({{'F', Drive()}}, keys, SnapDir().string());
    rt.block = block;
    rt.chain.no_chain = true;
    rt.chain.block_path = BlockPath();
    // Calling an empty std::function throws, and the default argument is an empty one.
    if (prepare) prepare(rt);
    screen::Screen shown;
    // The frame's exit status is dropped, since these tests judge the screen, the snapshots and
    // the written files.
    static_cast<void>(shared::RunFrame(rt, shared::Program::kZiduzo, [&](core::Runtime& run) {
      ShowReconciliation(run, {r.record_number, "2003", "01 DEMO S.R.L."}, r);
      // Copied inside the frame, right after the view returns, so whatever the frame does to the
      // screen on its way out cannot reach the copy. If the view did not return normally, `shown`
      // would still be the blank screen it started as.
      shown = run.console.screen;
    }));
    return shown;
  }

  // The texts checked here stand on the start background, so the foreground colour alone decides
  // whether two attributes differ.
  unsigned char Attr(handover::ColourName text) const {
    return screen::Attribute(block.colour[text], block.colour[handover::kStartBackColour]);
  }

  std::filesystem::path PrintPath() const { return Scratch() / "print.txt"; }
  // The folder is taken and captured by value because the returned function runs later, inside
  // Show, when the argument's own string may be gone. It also captures the fixture for PrintPath,
  // so it must be used within the test that made it.
  std::function<void(core::Runtime&)> Printer(std::string export_folder = {}) const {
    return [this, export_folder](core::Runtime& rt) {
      rt.printer.destination = PrintPath().string();
      rt.export_folder = export_folder;
    };
  }
};

TEST_F(ReconcileTest, EachFigureStandsUnderItsHeadingsAndTheUnexplainedOneIsInTheErrorColour) {
  // Esc is the one key given: the screen is drawn, left at once, and the copy holds what was
  // drawn.
  const screen::Screen s = Show("<Esc>", Mixed());
  // Screen cells hold code page bytes, where \x85 is the accented a; snapshots turn the same
  // letter into UTF-8. Padding with 80 blanks and cutting to 80 makes the comparison cover the
  // blank rest of the row too.
  EXPECT_EQ(testkit::CellsAt(s, 4, 1, 80),
            basic::LeftText(" Quadratura con la contabilit\x85 - Comunicazione N. 2  Anno 2003" +
                                std::string(80, ' '),
                            80));
  EXPECT_EQ(testkit::CellsAt(s, 9, 1, 69),
            " Cifra               Comunicazione     Contabilit\x85   Differenza Causa");
  struct Row {
    int row;
    std::string text;  // columns 1..80
    bool unexplained;
  };
  // A figure's row is 10 plus its index: the fifth, index 4, is on row 14. The communication is
  // shown in whole units and the books with two decimals, so 3173139 against 3173139,40 gives
  // -0,40. Row 14 has two causes and shows the larger one followed by a plus.
  const Row rows[] = {
      {10, " Operazioni attive      21.172.943   21.172.942,63         0,37 arrotondamento  ",
       false},
      {11, "  di cui non imponib.        2.000        2.000,00         0,00                 ",
       false},
      {14, " Operazioni passive      3.867.615    3.970.000,00  -102.385,00 pro-rata+       ",
       false},
      {18, " Oro/argento imponib.       44.853       43.853,00     1.000,00 forfettario     ",
       false},
      {20, " Iva esigibile           3.173.139    3.173.139,40        -0,40 arrotondamento  ",
       false},
      {21, " Iva detratta              526.057      526.000,00        57,00                 ",
       true},
      // Too wide for the cells: stars in all of them.
      {22, " Rottami imponibile  *****************************         0,00                 ",
       false},
      {23, " Rottami imposta            14.000       14.000,00         0,00                 ",
       false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.row);
    EXPECT_EQ(testkit::CellsAt(s, r.row, 1, 80), r.text);
    // An explained difference keeps the ordinary colours, as on row 10 with its rounding. On the
    // unexplained row label and values share the error colour, so the two expected attributes are
    // the same there.
    const unsigned char label =
        r.unexplained ? Attr(kUnexplainedColour) : Attr(handover::kNormalColour);
    const unsigned char value = r.unexplained ? Attr(kUnexplainedColour) : Attr(kValueColour);
    EXPECT_EQ(s.At(r.row, 2).attr, label) << "the label";
    // The last cell of a right-aligned column holds a digit or a star in these rows, so the
    // attribute is read where the value really stands.
    EXPECT_EQ(s.At(r.row, 34).attr, value) << "the communication's last cell";
    EXPECT_EQ(s.At(r.row, 63).attr, value) << "the difference's last cell";
  }
  EXPECT_EQ(testkit::CellsAt(s, 24, 1, 80),
            basic::LeftText("  F4 Stampa   Esc Modulo   F1 Aiuto" + std::string(80, ' '), 80));
  EXPECT_EQ(testkit::CellsAt(s, 25, 1, 25), "1 differenza non spiegata");
}

TEST_F(ReconcileTest, TheFindingsStandAboveTheFiguresOneALine) {
  struct Case {
    bool annex, communication, differs;
    std::int64_t later;
    std::vector<std::string> lines;
  };
  // The findings keep a fixed order: annex, communication, difference, later record. A later
  // record of 0 means there is none; another number is appended to its text. The first case has
  // nothing to report and gets the line saying so.
  const Case cases[] = {
      {false, false, false, 0, {std::string(kAllCurrent)}},
      {true, true, false, 0, {std::string(kAnnexOlder), std::string(kCommunicationOlder)}},
      {false,
       false,
       true,
       7,
       {std::string(kCommunicationDiffers), std::string(kLaterRecord) + "7"}},
      {true,
       true,
       true,
       3,
       {std::string(kAnnexOlder), std::string(kCommunicationOlder),
        std::string(kCommunicationDiffers), std::string(kLaterRecord) + "3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.annex << c.communication << c.differs << c.later);
    Reconciliation r = Agreeing();
    r.annex_older = c.annex;
    r.communication_older = c.communication;
    r.communication_differs = c.differs;
    r.later_record = c.later;
    EXPECT_EQ(FindingLines(r), c.lines);
    const screen::Screen s = Show("<Esc>", r);
    // The loop runs over the whole findings area, not just the lines expected, so a row without a
    // finding must be blank.
    for (int i = 0; i < kFindingRows; ++i) {
      const std::string line =
          i < static_cast<int>(c.lines.size()) ? c.lines[static_cast<std::size_t>(i)] : "";
      // The text starts in column 2 of 80, which leaves 79 cells; a longer line would be cut on
      // the screen.
      EXPECT_LE(line.size(), 79u);
      EXPECT_EQ(testkit::CellsAt(s, kFirstFindingRow + i, 2, 79),
                basic::LeftText(line + std::string(79, ' '), 79));
    }
    // The colour follows the content: the line saying that everything is current is in the normal
    // colour, a real finding in the same colour as an unexplained figure.
    EXPECT_EQ(s.At(kFirstFindingRow, 2).attr, c.lines.front() == kAllCurrent
                                                  ? Attr(handover::kNormalColour)
                                                  : Attr(kUnexplainedColour));
  }
}

TEST_F(ReconcileTest, F1ShowsTheReconciliationsOwnHelp) {
  // The first Esc closes the help and the second leaves the reconciliation. The snapshot is taken
  // between F1 and the first Esc, while the help is up.
  Show("<F1><Snap HELP><Esc><Esc>", Agreeing());
  EXPECT_NE(SnapText("HELP").find("La quadratura della comunicazione con la contabilit\xc3\xa0"),
            std::string::npos)
      << SnapText("HELP");
}

TEST(ReconcileStatus, CountsTheFiguresNoCauseExplains) {
  struct Case {
    std::vector<std::size_t> unexplained;  // figures left with 1 unexplained
    std::string status;
  };
  // Zero, one and several have different wordings. The indexes leave out 1, which the loop below
  // uses for its explained rounding.
  const Case cases[] = {
      {{}, "Tutte le cifre concordano o sono spiegate"},
      {{3}, "1 differenza non spiegata"},
      {{0, 5, 13}, "3 differenze non spiegate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    Reconciliation r = Agreeing();
    // A rounding explained is no unexplained difference.
    SetFigure(r, 1, "2000", "1999.6", {{Cause::kRounding, Money("0.4")}});
    // 10 against 9 leaves 1, and without causes that 1 stays unexplained.
    for (std::size_t i : c.unexplained) SetFigure(r, i, "10", "9", {});
    EXPECT_EQ(r.UnexplainedCount(), static_cast<int>(c.unexplained.size()));
    EXPECT_EQ(ReconcileStatus(r), c.status);
  }
}

TEST(ReconcileCauses, TheScreenNamesTheMainCauseAndMarksMore) {
  struct Case {
    std::vector<ledger::CauseAmount> causes;
    std::string cell;
  };
  // The main cause is the largest one regardless of sign: between 0.5 of rounding and -300 of the
  // next year, -300 wins, where a signed comparison would choose the rounding. With 7 and -7 the
  // sizes are equal and the first stays.
  const Case cases[] = {
      {{}, ""},
      {{{Cause::kDeferred, Money("5")}}, "Iva differita"},
      {{{Cause::kFlatRate, Money("5")}}, "forfettario"},
      {{{Cause::kRegisterD, Money("5")}}, "registro D"},
      {{{Cause::kRounding, Money("0.5")}, {Cause::kNextYear, Money("-300")}}, "anno successivo+"},
      {{{Cause::kProRata, Money("7")}, {Cause::kPreviousYear, Money("-7")}}, "pro-rata+"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    ledger::ReconciledFigure f;
    f.causes = c.causes;
    EXPECT_EQ(CauseCell(f), c.cell);
    // The cause column runs from column 65 to 80, which is 16 cells. "anno successivo+" fills it
    // exactly.
    EXPECT_LE(CauseCell(f).size(), 16u);
  }
  // Checks the whole table, so a cause added later must also leave room for the mark of further
  // causes. The print has more space and uses the longer name, as with "regime forfettario", whose
  // 18 characters would not fit the screen.
  for (const CauseName& c : kCauseNames) {
    EXPECT_LE(c.screen.size() + kMoreCauses.size(), 16u) << c.name;
    EXPECT_EQ(CauseText(c.cause), c.name);
  }
  EXPECT_EQ(CauseText(Cause::kFlatRate), "regime forfettario");
}

TEST_F(ReconcileTest, F4PrintsTheFindingsTheFiguresAndEachCauseWithItsAmount) {
  Reconciliation r = Mixed();
  r.communication_older = true;
  Show("<F4><Snap PRINTED><Esc>", r, Printer());
  // Snapshot rows count from 0, so index 24 is the status line, row 25.
  EXPECT_EQ(Snap("PRINTED").at(24), "Stampa Eseguita - 1 differenza non spiegata");
  const std::string text = testkit::ReadFile(PrintPath());
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\f');
  // Each entry is one unbroken stretch of the print, so a line slipping in between a figure and
  // its causes breaks the match. A figure's causes follow it with their own amounts, and what no
  // cause covers is printed last as "non spiegata", 57,00 here. \x97 is the accented u in the
  // printer's code page.
  const std::string expected[] = {
      "QUADRATURA COMUNICAZIONE ANNUALE DATI IVA - ANNO 2003   Comunicazione N. 2\r\n"
      "Azienda 01 DEMO S.R.L.\r\n\r\n"
      "Comunicazione pi\x97 vecchia della prima nota\r\n\r\n"
      " Cifra                    Comunicazione         Contabilit\x85          Differenza\r\n"
      " Operazioni attive           21.172.943       21.172.942,63                0,37\r\n"
      "     arrotondamento                                                        0,37\r\n"
      "  di cui non imponib.             2.000            2.000,00                0,00\r\n",
      " Operazioni passive           3.867.615        3.970.000,00         -102.385,00\r\n"
      "     pro-rata                                                       -102.000,00\r\n"
      "     anno precedente                                                    -385,00\r\n",
      " Oro/argento imponib.            44.853           43.853,00            1.000,00\r\n"
      "     regime forfettario                                                1.000,00\r\n",
      " Iva detratta                   526.057          526.000,00               57,00\r\n"
      "     non spiegata                                                         57,00\r\n"
      " Rottami imponibile  **************************************                0,00\r\n",
      " Rottami imposta                 14.000           14.000,00                0,00\r\n"
      "\r\n1 differenza non spiegata\r\n\f",
  };
  for (const std::string& lines : expected)
    EXPECT_NE(text.find(lines), std::string::npos) << lines << "\n" << text;
}

TEST_F(ReconcileTest, TheCsvCopyHasAColumnPerCauseAndReadsBackWithPython) {
  const std::string python = testkit::PythonPath();
  if (python.empty()) GTEST_SKIP() << "python3 is not installed: the CSV is not read back";
  const std::filesystem::path folder = Scratch() / "export";
  // The folder has to be there before F4, since the export does not create it, as the last test of
  // this file shows.
  std::filesystem::create_directories(folder);
  Show("<F4><Esc>", Mixed(), Printer(folder.string()));
  const auto rows =
      testkit::ReadCsvWithPython(python, folder / "quadratura_01_2003.csv", Scratch());
  // One heading and 14 figures. This has to stop the test on failure, because the rows are indexed
  // below.
  ASSERT_EQ(rows.size(), 15u);
  using Cells = std::vector<std::string>;
  EXPECT_EQ(rows[0], (Cells{"cifra", "comunicazione", "contabilità", "differenza", "arrotondamento",
                            "pro-rata", "regime forfettario", "Iva differita", "anno precedente",
                            "anno successivo", "registro D", "non spiegata"}));
  struct Case {
    std::size_t row;
    Cells cells;
  };
  // The file carries plain numbers: no points between thousands, a point before decimals and no
  // trailing zeros, so 21172942.63 but 2000. Row 0 is the heading, so figure i is on row i + 1.
  // The blank in front of " di cui non imponib." is part of the label and must survive.
  const Case cases[] = {
      {1,
       {"Operazioni attive", "21172943", "21172942.63", "0.37", "0.37", "0", "0", "0", "0", "0",
        "0", "0"}},
      {2, {" di cui non imponib.", "2000", "2000", "0", "0", "0", "0", "0", "0", "0", "0", "0"}},
      {5,
       {"Operazioni passive", "3867615", "3970000", "-102385", "0", "-102000", "0", "0", "-385",
        "0", "0", "0"}},
      {9,
       {"Oro/argento imponib.", "44853", "43853", "1000", "0", "0", "1000", "0", "0", "0", "0",
        "0"}},
      {12, {"Iva detratta", "526057", "526000", "57", "0", "0", "0", "0", "0", "0", "0", "57"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(rows[c.row], c.cells);
  }
}

TEST_F(ReconcileTest, AnExportFolderThatCannotBeWrittenIsTheBoxAndThePrintGoesOut) {
  const std::filesystem::path missing = Scratch() / "missing";
  // Enter on the box tries the export again and meets the same box, as the folder is still
  // missing; Esc gives up the copy and lets the print finish. The last Esc leaves the screen.
  Show("<F4><Snap BOX><Enter><Snap AGAIN><Esc><Snap AFTER><Esc>", Mixed(),
       Printer(missing.string()));
  EXPECT_NE(SnapText("BOX").find("Percorso non Trovato"), std::string::npos) << SnapText("BOX");
  EXPECT_EQ(SnapText("AGAIN"), SnapText("BOX")) << "Enter tried again";
  EXPECT_EQ(Snap("AFTER").at(24), "Stampa Eseguita - 1 differenza non spiegata");
  EXPECT_NE(testkit::ReadFile(PrintPath()).find("QUADRATURA COMUNICAZIONE"), std::string::npos);
  // The failed export must not have created the folder, not even on the second attempt.
  EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
}  // namespace suite::ziduzo
