// The closing as the user meets it: the dialogue, the pro-rata pass of a
// final closing, record 14, the summary on the printer channel, and the
// failures on the way.
#include "closing/vatclose.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "closing/screen.h"
#include "common/child_process.h"
#include "common/frame_fixture.h"
#include "common/host_files.h"
#include "common/program_harness.h"
#include "common/python_csv.h"
#include "ledger/records.h"
#include "runtime/basic/codec.h"
#include "runtime/dos/files.h"
#include "runtime/input/script_keys.h"
#include "suite/mkcompany/company.h"
#include "suite/mkcompany/company_writer.h"
#include "suite/mkcompany/random_company.h"

namespace suite::closing {
namespace {

using basic::Amount;

Amount Money(const char* text) { return Amount::FromText(text); }

// One VAT line of a test entry. It carries no VAT amount: Entry passes an empty Amount for that,
// so the tests drive the pass by taxable amounts alone.
struct Line {
  const char* code;
  const char* taxable;
};

using Outcome = testkit::ProgramOutcome;

// The company of the fixtures: four codes, two of them pro-rata ("pq" with
// its regime in lower case), no journal, settings 0.
company::Company FixtureCompany() {
  company::Company c = company::BaseCompany("01", 2003);
  // The order matters: a code's place here is its record number in the progressive files. Record 2
  // of PROGV belongs to "PR" and record 3 to "10", which the summary tests rely on.
  c.vat_codes = {
      company::VatCode("20", 20, 0, "ORDINARIA"),
      company::VatCode("PR", 0, 0, "ESENTE PRO-RATA", 'P', '2'),
      company::VatCode("10", 10, 0, "RIDOTTA"),
      company::VatCode("pq", 20, 0, "PRO-RATA MINUSCOLA", 'p'),
  };
  return c;
}

class VatCloseTest : public testkit::ProgramTest {
 public:
  VatCloseTest() : ProgramTest(shared::Program::kVatClose, RunVatClose, "vatclose_test") {
    block.company_data[2] = "DEMO S.R.L.";
    block.current_printer = 1;
    block.printer_page_length[1] = 66;
    block.amount_format = 1;
    block.amount_separator1 = '.';
    block.amount_separator2 = ',';
    testkit::DistinctColours(block);
  }

  // Public because the journal functions of ClosingCase are free functions and lambdas that get
  // the fixture from outside. With `negative` the entry is a credit note and its lines lower the
  // totals.
  void Entry(const char* date, const char* register_code, std::vector<Line> lines,
             bool negative = false) {
    company::EntryFields f;
    f.date = date;
    f.register_code = register_code;
    for (const Line& l : lines) f.lines.push_back({l.code, Money(l.taxable), Amount()});
    f.negative = negative;
    // Filed under 2003 whatever the date says, so an entry dated 31/12/02 lands in the same
    // journal and the pass itself has to leave it out by date.
    company.journals[2003].push_back(company::MakeEntry(f));
  }

 protected:
  // The company as the test filled it, on a drive made afresh when a test
  // removed it.
  void Write() {
    std::filesystem::create_directories(Drive());
    ProgramTest::Write(company);
  }

  // Record `record` of a progressive file, written in place.
  void SetProgressive(const char* stem, int record, const char* taxable, const char* vat) {
    ledger::VatProgressive p;
    p.prog_taxable = Money(taxable);
    p.prog_vat = Money(vat);
    PutRecord(std::string(stem) + "01.SYS", ledger::VatProgressive::kLength, record,
              [&](std::span<char> r) { p.Encode(r); });
  }

  void PutRecord(const std::string& file, int length, int record,
                 const std::function<void(std::span<char>)>& encode) {
    std::string bytes = FileBytes(file);
    const std::size_t at = static_cast<std::size_t>((record - 1) * length);
    if (bytes.size() < at + static_cast<std::size_t>(length)) bytes.resize(at + length, '\0');
    std::string r(static_cast<std::size_t>(length), '\0');
    encode(r);
    bytes.replace(at, static_cast<std::size_t>(length), r);
    testkit::WriteFile(Drive() / file, bytes);
  }

  std::int16_t Setting() const {
    const std::string bytes = FileBytes("POINT01.SYS");
    return basic::GetInt16(std::string_view(bytes).substr(26, 2), 0);
  }

  // A run with the printer channel open on F:PRINT.TXT, as the menu leaves
  // it; `prepare` may change the runtime after that.
  Outcome Run(std::string_view keys, const std::function<void(core::Runtime&)>& prepare = {}) {
    return ProgramTest::Run(keys, {}, [&](core::Runtime& rt) {
      rt.files.Open(6, "F:PRINT.TXT", dos::OpenOptions{.mode = dos::OpenMode::kAppend});
      if (prepare) prepare(rt);
    });
  }

  // The screen of <Snap NAME> as one text, its rows a line each.
  std::string SnapText(std::string_view name) const {
    return testkit::ReadFile(SnapDir() / (std::string(name) + ".txt"));
  }
  std::string Print() const { return FileBytes("PRINT.TXT"); }

  company::Company company = FixtureCompany();
};

bool Has(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

TEST_F(VatCloseTest, SettingZeroAsksNothingAndLeavesTheSettingsFile) {
  Entry("10/03/03", "V1", {{"PR", "1000"}});
  Write();
  SetProgressive("PROGV", 1, "5000", "1000");
  const std::string settings = FileBytes("POINT01.SYS");
  const Outcome o = Run("<Snap ask><Enter>");
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(o.keys_left, 0u);
  EXPECT_TRUE(testkit::Shows(o.screen, 2, "C H I U S U R A   I V A   A N N U A L E"));
  EXPECT_EQ(
      testkit::ColumnOf(o.screen, 8, "Assicuratevi di aver eseguito l'Aggiornamento Davuzare"), 13);
  EXPECT_EQ(o.screen.At(8, 13).attr, screen::Attribute(11, 1));  // PromptColour
  EXPECT_EQ(testkit::ColumnOf(o.screen, 23, "Seleziona Dispositivo di Stampa...Premi Enter"), 17);
  EXPECT_FALSE(testkit::Shows(o.screen, 10, "chiusura"));
  EXPECT_FALSE(testkit::Shows(o.screen, 20, "Lettura dati"));
  EXPECT_EQ(FileBytes("POINT01.SYS"), settings);
  EXPECT_EQ(o.block.exit_summary, "VATCLOSE: riepilogo annuale");
  // The summary waited for Enter at the device prompt.
  EXPECT_TRUE(Has(SnapText("ask"), "Seleziona Dispositivo di Stampa"));
  const std::string print = Print();
  EXPECT_TRUE(Has(print, "31/12/03          DEMO S.R.L.\r\n\r\nDICHIARAZIONE IVA ANNUALE\r\n"));
  EXPECT_TRUE(Has(print,
                  "    20     20.00               0,00              0,00          5.000,00"
                  "          1.000,00              0,00              0,00\r\n"));
  EXPECT_EQ(print.back(), '\f');
}

// Esc at the closing type goes back to the menu: no pass, no print, record
// 14 as it was. A key the question does not take says which it does.
TEST_F(VatCloseTest, EscAtTheClosingTypeLeavesWithNothingWrittenOrPrinted) {
  company.pro_rata_setting = 80;
  Entry("10/01/03", "V1", {{"20", "750000"}, {"PR", "250000"}});
  Write();
  const std::string settings = FileBytes("POINT01.SYS");
  const Outcome o = Run("<Snap asked>x<Snap stray><Esc>");
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(o.keys_left, 0u);
  EXPECT_EQ(FileBytes("POINT01.SYS"), settings);
  EXPECT_EQ(Print(), "");
  EXPECT_FALSE(testkit::Shows(o.screen, 20, "Lettura dati"));
  EXPECT_FALSE(Has(SnapText("asked"), std::string(kQuestionKeysText)));
  EXPECT_TRUE(Has(SnapText("stray"), std::string(kQuestionKeysText)));
  // Taken, the answer clears it and the help key is back.
  const Outcome provisional = Run("x<Snap stray>p<Snap taken><Enter>");
  EXPECT_EQ(provisional.output, "CHAIN RIRORUZ\n");
  EXPECT_TRUE(Has(SnapText("stray"), std::string(kQuestionKeysText)));
  EXPECT_FALSE(Has(SnapText("taken"), std::string(kQuestionKeysText)));
  EXPECT_FALSE(Has(SnapText("stray"), " F1 Aiuto"));
  EXPECT_TRUE(Has(SnapText("taken"), " F1 Aiuto"));
}

struct ClosingCase {
  const char* name;
  std::int16_t setting;
  void (*journal)(VatCloseTest&);
  std::int16_t after;  // record 14 after a final closing
};
// GoogleTest finds this by argument lookup and shows the case's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const ClosingCase& c, std::ostream* os) { *os << c.name; }

class FinalClosing : public VatCloseTest, public ::testing::WithParamInterface<ClosingCase> {};

// The journal of the example: sales and receipts of 1 000 000, of which
// 250 000 on "P" codes; around it what the pass leaves out.
void Example(VatCloseTest& t) {
  VatCloseTest& f = t;
  f.Entry("31/12/02", "V1", {{"PR", "777777"}});  // before 1 January
  // The counted entries add up to 700 000 + 150 000 + 150 000 = 1 000 000, with 200 000 + 50 000
  // on "P" codes: 1 000 000 / (250 000 / 100) = 400. One stray entry would show: the one of 2002
  // would make it 172, A1 160 and D1 165. The lower-case "c1" and "pq" must count like capitals.
  f.Entry("10/01/03", "V1", {{"20", "500000"}, {"PR", "200000"}});
  f.Entry("15/02/03", "c1", {{"20", "100000"}, {"pq", "50000"}});
  f.Entry("16/02/03", "V2", {{"10", "150000"}});
  f.Entry("20/02/03", "A1", {{"PR", "999999"}});  // purchases play no part
  f.Entry("21/02/03", "D1", {{"PR", "888888"}});
}

// 1 000 000 of 1 001 000 off "P" codes, 99.9 %: rounded up to 100.
void TinyProRataShare(VatCloseTest& t) {
  t.Entry("10/01/03", "V1", {{"20", "1000000"}, {"PR", "1000"}});
}

// 5 000 of 1 000 000 off "P" codes, 0.5 %: rounded down to 0, which is
// nothing deductible, 999.
void ProRataSalesAlmostAll(VatCloseTest& t) {
  t.Entry("10/01/03", "V1", {{"20", "5000"}, {"PR", "995000"}});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FinalClosing,
    ::testing::Values(ClosingCase{"Example", 80, Example, 75},  // 750 000 / 1 000 000
                      ClosingCase{"NoProRataLine", 80,
                                  [](VatCloseTest& f) {
                                    f.Entry("10/01/03", "V1", {{"20", "1000"}});
                                  },
                                  0},
                      ClosingCase{"NoEntryAtAll", 80, [](VatCloseTest&) {}, 0},
                      ClosingCase{"SalesNotAboveProRata", 80,
                                  [](VatCloseTest& f) {
                                    f.Entry("10/01/03", "V1", {{"PR", "100000"}});
                                    f.Entry("11/01/03", "V1", {{"20", "99950"}}, true);
                                  },
                                  999},
                      ClosingCase{"CreditNoteOnAProRataCode", 80,
                                  [](VatCloseTest& f) {
                                    Example(f);
                                    f.Entry("01/03/03", "V1", {{"PR", "50000"}}, true);
                                  },
                                  79},  // 750 000 / 950 000 = 78.9
                      ClosingCase{"NegativeSettingCountsActivityOne", -40,
                                  [](VatCloseTest& f) {
                                    f.Entry("10/01/03", "V1", {{"20", "300000"}, {"PR", "100000"}});
                                    f.Entry("11/01/03", "V2", {{"20", "5000000"}});
                                    f.Entry("12/01/03", "C3", {{"PR", "5000000"}});
                                  },
                                  -75},
                      ClosingCase{"ATinyProRataShareIsAHundred", 80, TinyProRataShare, 100},
                      ClosingCase{"ProRataSalesAlmostAll", 80, ProRataSalesAlmostAll, 999},
                      ClosingCase{"NegativeSettingKeptWhenActivityOneHasNothing", -40,
                                  [](VatCloseTest& f) {
                                    f.Entry("10/01/03", "V2", {{"PR", "1000"}});
                                  },
                                  -40},
                      ClosingCase{"NegativeSettingWithoutProRataLines", -40,
                                  [](VatCloseTest& f) {
                                    f.Entry("10/01/03", "V1", {{"20", "1000"}});
                                  },
                                  0}),
    [](const ::testing::TestParamInfo<ClosingCase>& p) { return std::string(p.param.name); });

TEST_P(FinalClosing, WritesTheNewValueOnDAndKeepsTheSettingOnP) {
  for (const char* answer : {"P", "d"}) {
    const bool final_closing = std::string(answer) == "d";
    company = FixtureCompany();
    company.pro_rata_setting = GetParam().setting;
    GetParam().journal(*this);
    Write();
    const Outcome o = Run(std::string("x") + answer + "<Snap asked><Enter>");
    EXPECT_EQ(o.output, "CHAIN RIRORUZ\n") << answer;
    EXPECT_EQ(o.keys_left, 0u) << answer;
    EXPECT_EQ(o.block.last_error_text, "") << answer;
    const std::string asked = SnapText("asked");
    EXPECT_TRUE(Has(asked, "                   chiusura (D)efinitiva o (P)rovvisoria ?")) << answer;
    EXPECT_TRUE(Has(asked, "                   Lettura dati in corso, Attendere...")) << answer;
    EXPECT_EQ(o.screen.At(20, 20).attr, screen::Attribute(11, 1)) << answer;
    EXPECT_EQ(Setting(), final_closing ? GetParam().after : GetParam().setting) << answer;
    EXPECT_EQ(o.block.exit_summary, final_closing ? "VATCLOSE: chiusura definitiva, pro-rata " +
                                                        std::to_string(GetParam().after)
                                                  : std::string("VATCLOSE: chiusura provvisoria"))
        << answer;
    // The final closing shows the setting before and after, with the
    // device prompt.
    const std::string shown = "Pro-rata: " + std::to_string(GetParam().setting) + " -> " +
                              std::to_string(GetParam().after);
    EXPECT_EQ(Has(asked, "\n                   " + shown + "\n"), final_closing) << answer << "\n"
                                                                                 << asked;
    EXPECT_EQ(testkit::ColumnOf(o.screen, 21, "Pro-rata:"), final_closing ? 20 : 0) << answer;
    // A final closing has shown every text of the screen, each at its place.
    if (final_closing) {
      for (const shared::ScreenText& t : kScreen)
        EXPECT_EQ(testkit::ColumnOf(o.screen, t.row, t.text), t.column) << t.text;
    }
    EXPECT_TRUE(Has(asked, "Seleziona Dispositivo di Stampa...Premi Enter")) << answer;
    EXPECT_TRUE(Has(Print(), "DICHIARAZIONE IVA ANNUALE")) << answer;
    std::filesystem::remove_all(Drive());
  }
}

TEST_F(VatCloseTest, AMissingCodeIsReportedAndItsLinePassedOver) {
  company.pro_rata_setting = 40;
  Entry("10/01/03", "V1", {{"20", "600000"}, {"zz", "5000000"}, {"PR", "200000"}});
  Entry("11/01/03", "C1", {{"  ", "7000000"}, {"20", "200000"}});  // no code: nothing to look up
  Write();
  // Esc at once, or a retry that finds the code missing again and then Esc.
  for (const char* answer : {"<Esc>", "<Enter><Snap again><Esc>"}) {
    const Outcome o = Run(std::string("D<Snap box>") + answer + "<Enter>");
    EXPECT_EQ(o.keys_left, 0u) << answer;
    const std::string box = SnapText("box");
    EXPECT_TRUE(Has(box, "    Codice Iva Mancante in Tabella")) << answer;
    EXPECT_TRUE(Has(box, "<Enter> Ritenta ... <Esc> Continua")) << answer;
    if (std::string(answer) != "<Esc>") {
      EXPECT_TRUE(Has(SnapText("again"), "Codice Iva Mancante"));
    }
    EXPECT_EQ(o.block.last_error_text, "Segnalato/a Codice Iva Mancante in Tabella") << answer;
    EXPECT_EQ(Setting(), 80) << answer;  // 800 000 / 1 000 000
  }
}

TEST_F(VatCloseTest, TheSummaryComesFromTheProgressivesAndTheSummaryRecord) {
  Write();
  SetProgressive("PROGA", 1, "1000", "200");
  SetProgressive("PROGV", 2, "700", "0");  // the exempt code "PR"
  SetProgressive("PROGV", 3, "2000", "200");
  // PROGC is shorter than the table: its missing records read as zeros.
  testkit::WriteFile(Drive() / "PROGC01.SYS", "");
  // Written into the emptied file, so PROGC now ends after record 1 and the codes 2 to 4 lie
  // beyond its end.
  SetProgressive("PROGC", 1, "500", "100");
  ledger::AnnexSummary summary;
  summary.consumer_taxable = Money("1234.5");
  summary.subject_vat = Money("99");
  PutRecord("IMPAL01.SYS", ledger::AnnexSummary::kLength, 1,
            [&](std::span<char> r) { summary.Encode(r); });
  Run("<Enter>");
  const std::string print = Print();
  EXPECT_TRUE(Has(print,
                  "    20     20.00           1.000,00            200,00              0,00"
                  "              0,00            500,00            100,00\r\n"));
  EXPECT_TRUE(Has(print,
                  "    10     10.00               0,00              0,00          2.000,00"
                  "            200,00              0,00              0,00\r\n"));
  // The third pair counts with the sales: VAT of 200 from PROGV plus 100 from PROGC, less 200 from
  // PROGA, gives 100.
  EXPECT_TRUE(Has(print, "                I.V.A. (Vendite - Acquisti) =             100,00\r\n"));
  EXPECT_TRUE(Has(print, "    PR   ESENTE PRO-RATA"));
  EXPECT_TRUE(Has(print, "Imponibile:           1.234,50"));
  EXPECT_TRUE(Has(print, "Imposta:              99,00\r\n"));
}

// Another workstation that takes the lock of record 14 as the question
// comes up, while "D" is answered, and lets go of it `hold` polls later;
// the screen is kept as it stood then. Enter answers the device prompt.
class LockingKeys : public testkit::ClockKeys {
 public:
  LockingKeys(const screen::Screen& screen, dos::FileTable& other, int hold,
              screen::Screen& at_release)
      : ClockKeys(screen, {}, 36000.0, 0.05, 5000),
        screen_(screen),
        other_(other),
        hold_(hold),
        at_release_(at_release) {}
  std::string Poll() override {
    ClockKeys::Poll();
    seen.clear();
    if (locked_at_ == 0 && testkit::Shows(screen_, 10, "(P)rovvisoria")) {
      other_.LockRecord(1, 14, 14);
      locked_at_ = polls;
      return "D";
    }
    if (locked_at_ != 0 && polls == locked_at_ + hold_) {
      at_release_ = screen_;
      other_.UnlockRecord(1, 14, 14);
    }
    if (testkit::Shows(screen_, 23, "Premi Enter")) return "\r";
    return {};
  }

 private:
  const screen::Screen& screen_;
  dos::FileTable& other_;
  int hold_;
  screen::Screen& at_release_;
  // 0 means the lock has not been taken yet; afterwards it is the poll at which it was.
  int locked_at_ = 0;
};

TEST_F(VatCloseTest, ALockedSettingWaitsInTheErrorBoxUntilItIsFree) {
  company.pro_rata_setting = 80;
  Entry("10/01/03", "V1", {{"20", "750000"}, {"PR", "250000"}});
  Write();
  dos::Drives drives;
  drives.Map('F', Drive());
  dos::FileTable other(drives);
  other.Open(1, "F:POINT01.SYS",
             dos::OpenOptions{.mode = dos::OpenMode::kRandom, .record_length = 2});

  screen::Screen at_release;
  const Outcome o = Run("", [&](core::Runtime& rt) {
    rt.UseKeys(std::make_unique<LockingKeys>(rt.console.screen, other, 150, at_release));
  });
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_TRUE(testkit::Shows(at_release, 11, "Accesso Impedito ... Attendere"));
  EXPECT_EQ(o.block.last_error_text, "Segnalato/a Accesso Impedito ... Attendere");
  EXPECT_EQ(Setting(), 75);
  EXPECT_TRUE(testkit::Shows(o.screen, 21, "Pro-rata: 80 -> 75"));
  other.Close(1);
}

// The demo company applies the pro-rata rule and posts exempt sales to a
// "P" code: a provisional closing keeps its setting, a final one measures it.
TEST_F(VatCloseTest, TheDemoCompanyShowsThePassAtWork) {
  std::filesystem::create_directories(Drive());
  {
    core::Runtime rt({{'F', Drive()}}, "");
    company::GeneratorOptions options;
    options.entries = 400;
    company::WriteRandomCompany(company::DriveAccess{rt.drives, rt.files, rt.index, 'F'}, options);
  }
  EXPECT_EQ(Setting(), company::kDemoProRataSetting);
  Run("P<Enter>");
  EXPECT_EQ(Setting(), company::kDemoProRataSetting);
  const Outcome o = Run("D<Snap pass><Enter>");
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(o.block.last_error_text, "");  // every code of its lines is in the table
  // Exempt sales are under a tenth of the year's sales and receipts: a
  // percentage of VAT deducted in the nineties.
  const std::int16_t after = Setting();
  EXPECT_GE(after, 90);
  EXPECT_LE(after, 100);
  EXPECT_TRUE(Has(SnapText("pass"), "Pro-rata: 80 -> " + std::to_string(after)))
      << SnapText("pass");
}

// The summary through SUITE_PRINTER: piped into the README's PDF script, and
// the PDF read back as a user would see it.
TEST_F(VatCloseTest, TheSummaryPipedToThePdfScriptReadsBackFromThePdf) {
  Write();
  SetProgressive("PROGV", 1, "5000", "1000");
  const std::filesystem::path pdf = Scratch() / "riepilogo.pdf";
  const Outcome o = Run("<Enter>", [&](core::Runtime& rt) {
    rt.files.Close(6);  // the printer channel, as a real start leaves it
    rt.block.company_data[2] = "CAFF\x8a DEMO S.R.L.";
    rt.printer.destination = "|'" SUITE_SOURCE_DIR "/scripts/print-pdf.sh' '" + pdf.string() + "'";
  });
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(o.block.last_error_text, "");
  testkit::ChildCommand command;
  command.program = "/usr/bin/pdftotext";
  command.arguments = {"-layout", pdf.string(), "-"};
  command.environment = testkit::EnvironmentWithout({});
  command.out = Scratch() / "pdftotext.out";
  const testkit::ChildResult text = testkit::RunChild(command);
  ASSERT_EQ(text.status, 0) << text.out;
  EXPECT_TRUE(Has(text.out, "DICHIARAZIONE IVA ANNUALE"));
  EXPECT_TRUE(Has(text.out, "CAFF\xc3\xa8 DEMO S.R.L."));
  // The code row; the PDF's text layout may widen the gaps between columns.
  const std::size_t row = text.out.find("\n    20     20.00 ");
  ASSERT_NE(row, std::string::npos);
  const std::string line = text.out.substr(row + 1, text.out.find('\n', row + 1) - row - 1);
  EXPECT_TRUE(Has(line, " 5.000,00 ")) << line;
  EXPECT_TRUE(Has(line, " 1.000,00 ")) << line;
}

// With the print bridge as the current printer the summary goes to the
// bridge's file and the request names the printer chosen in its list.
TEST_F(VatCloseTest, OnTheBridgeTheSummaryGoesToItsFileWithTheRequest) {
  Write();
  SetProgressive("PROGV", 1, "5000", "1000");
  const std::filesystem::path bridge = Scratch() / "c" / "PRBRIDGE";
  std::filesystem::create_directories(bridge);
  testkit::WriteFile(bridge / "PRINTERS.WIN", "HP\r\n*Epson\r\nPDF\r\n");
  const Outcome o = Run("<Enter><Down><Enter>", [&](core::Runtime& rt) {
    rt.files.Close(6);
    rt.drives.Map('C', Scratch() / "c");
    rt.block.printer_code = "#18#";
  });
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(o.keys_left, 0u);
  const std::string print = testkit::ReadFile(bridge / "ZT_PRINT.WIN");
  EXPECT_TRUE(Has(print, "DICHIARAZIONE IVA ANNUALE"));
  EXPECT_EQ(testkit::ReadFile(bridge / "ZT_PRINT.INI"),
            "*DOS\r\nStampa Documenti ZANTRO\r\n 3 \r\n 67 \r\n");
}

// A VAT-lines file cut inside its last record is named in the box when the
// archives are opened, before anything is read or computed; while the box
// is up nothing is written.
TEST_F(VatCloseTest, AVatLinesFileCutInsideARecordIsNamedAtTheStart) {
  company.pro_rata_setting = 80;
  Entry("10/01/03", "V1", {{"20", "750000"}, {"PR", "250000"}});
  Write();
  const std::filesystem::path lines = Drive() / "MVI301.DAT";
  std::filesystem::resize_file(lines, std::filesystem::file_size(lines) - 5);
  const std::string setting_before = FileBytes("POINT01.SYS");
  const std::string lines_before = testkit::ReadFile(lines);
  EXPECT_THROW(Run("<Snap box>"), input::KeyScriptExhausted);  // with the box up
  EXPECT_TRUE(Has(SnapText("box"), "MVI301.DAT Incompleto: Usare ARCFIX"));
  EXPECT_EQ(FileBytes("POINT01.SYS"), setting_before);
  EXPECT_EQ(testkit::ReadFile(lines), lines_before);
  // Esc gives the archive up: back to the menu, nothing asked, nothing printed.
  const Outcome o = Run("<Esc>");
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(o.keys_left, 0u);
  EXPECT_FALSE(Has(Print(), "DICHIARAZIONE"));
  EXPECT_EQ(FileBytes("POINT01.SYS"), setting_before);
  EXPECT_EQ(testkit::ReadFile(lines), lines_before);
}

}  // namespace
}  // namespace suite::closing

namespace suite::closing {
namespace {

// The summary's CSV copy: a company with a code of every group, one whose
// description needs quoting and one with a code page 437 letter.
class SummaryExportTest : public VatCloseTest {
 protected:
  SummaryExportTest() {
    company.vat_codes = {
        company::VatCode("20", 20, 0, "ORDINARIA"),
        company::VatCode("PR", 0, 0, "ESENTE PI\x9A, \"ART. 10\"", 'P', '2'),
        company::VatCode("10", 10, 0, "RIDOTTA"),
        company::VatCode("ND", 20, 50, "INDEDUCIBILE"),
        company::VatCode("DF", 10, 0, "DIFFERITA", 'D'),
    };
  }
  void FillProgressives() {
    SetProgressive("PROGA", 1, "1000", "200");
    SetProgressive("PROGC", 1, "500", "100");
    SetProgressive("PROGV", 2, "700.5", "0");
    SetProgressive("PROGA", 2, "300", "0");
    SetProgressive("PROGV", 3, "2000", "200");
    SetProgressive("PROGA", 4, "400", "80");
    SetProgressive("PROGV", 5, "150", "15");
    ledger::AnnexSummary summary;
    summary.consumer_taxable = Money("1234.5");
    summary.subject_vat = Money("99");
    PutRecord("IMPAL01.SYS", ledger::AnnexSummary::kLength, 1,
              [&](std::span<char> r) { summary.Encode(r); });
  }
  std::filesystem::path ExportDir() const { return Scratch() / "export"; }
  std::filesystem::path CsvPath() const { return ExportDir() / "riepilogo-iva_01_2003.csv"; }
};

// A printed amount ("1.234,50") as the CSV writes it ("1234.5").
std::string PlainNumber(std::string printed) {
  std::string out;
  for (const char c : printed)
    if (c != '.' && c != ' ') out += c == ',' ? '.' : c;
  return shared::CsvAmount(basic::Amount::FromText(out));
}

std::vector<std::string> Numbers(const std::string& line) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while ((at = line.find_first_of("-0123456789", at)) != std::string::npos) {
    const std::size_t end = line.find(' ', at);
    out.push_back(PlainNumber(line.substr(at, end - at)));
    at = end;
  }
  return out;
}

TEST_F(SummaryExportTest, TheCsvReadsBackWithPythonAndItsTotalsAreThePrintedOnes) {
  const std::string python = testkit::PythonPath();
  if (python.empty()) GTEST_SKIP() << "python3 is not installed: the CSV is not read back";
  Write();
  FillProgressives();
  std::filesystem::create_directories(ExportDir());
  Run("<Enter>", [&](core::Runtime& rt) { rt.export_folder = ExportDir().string(); });
  const std::string raw = testkit::ReadFile(CsvPath());
  ASSERT_FALSE(raw.empty());
  EXPECT_EQ(raw.substr(raw.size() - 2), "\r\n");
  EXPECT_EQ(raw.find("\n"), raw.find("\r\n") + 1);  // every line end is CR LF

  const auto rows = testkit::ReadCsvWithPython(python, CsvPath(), Scratch());
  ASSERT_EQ(rows.size(), 13u);
  using Row = std::vector<std::string>;
  EXPECT_EQ(rows[0],
            (Row{"tipo", "gruppo", "codice", "aliquota", "descrizione", "acquisti imponibile",
                 "acquisti imposta", "vendite imponibile", "vendite imposta",
                 "corrispettivi imponibile", "corrispettivi imposta", "saldo"}));
  EXPECT_EQ(rows[2], (Row{"codice", "1", "20", "20.00", "ORDINARIA", "1000", "200", "0", "0", "500",
                          "100", ""}));
  EXPECT_EQ(rows[1],
            (Row{"codice", "1", "10", "10.00", "RIDOTTA", "0", "0", "2000", "200", "0", "0", ""}));
  EXPECT_EQ(rows[5],
            (Row{"codice", "2", "DF", "10.00", "DIFFERITA", "0", "0", "150", "15", "0", "0", ""}));
  EXPECT_EQ(rows[7], (Row{"codice", "3", "PR", "", "ESENTE PI\xC3\x9C, \"ART. 10\"", "300", "",
                          "700.5", "", "0", "", ""}));
  EXPECT_EQ(rows[11], (Row{"finali", "", "", "", "Cessioni di Beni e Servizi a Consumatori Finali",
                           "", "", "1234.5", "0", "", "", ""}));

  // The totals and the balance as printed, against the CSV's.
  std::vector<Row> printed_totals;
  std::string printed_balance;
  const std::string print = Print();
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = print.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(print.substr(at, end - at));
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].starts_with(std::string(18, ' ') + std::string(17, '-')) ||
        lines[i].starts_with(std::string(56, ' ') + std::string(18, '-')))
      printed_totals.push_back(Numbers(lines[i + 1]));
    const std::size_t balance = lines[i].find("I.V.A. (Vendite - Acquisti) =");
    if (balance != std::string::npos) printed_balance = Numbers(lines[i].substr(balance + 30))[0];
  }
  std::vector<Row> csv_totals;
  std::string csv_balance;
  for (const Row& row : rows) {
    if (row[0] == "saldo") csv_balance = row[11];
    if (row[0] != "totale") continue;
    Row amounts;
    for (std::size_t c = 5; c < 11; ++c)
      if (!row[c].empty()) amounts.push_back(row[c]);
    csv_totals.push_back(amounts);
  }
  ASSERT_EQ(printed_totals.size(), 4u);
  EXPECT_EQ(csv_totals, printed_totals);
  EXPECT_EQ(csv_balance, printed_balance);
  EXPECT_EQ(csv_balance, "100");
}

TEST_F(SummaryExportTest, AnExportFolderThatCannotBeWrittenIsTheBoxAndThePrintGoesOut) {
  Write();
  FillProgressives();
  Run("<Enter>");
  const std::string full_print = Print();
  ASSERT_FALSE(full_print.empty());
  std::filesystem::remove(Drive() / "PRINT.TXT");
  const std::string before = FileBytes("TABIVA.SYS") + FileBytes("PROGA01.SYS");

  // Enter in the box tries again, Esc gives the copy up.
  const Outcome o = Run("<Enter><Snap box><Enter><Snap again><Esc>", [&](core::Runtime& rt) {
    rt.export_folder = (Scratch() / "missing").string();
  });
  EXPECT_TRUE(Has(SnapText("box"), "Percorso non Trovato")) << SnapText("box");  // 76
  EXPECT_EQ(SnapText("again"), SnapText("box"));
  EXPECT_EQ(o.keys_left, 0u);
  EXPECT_EQ(Print(), full_print);
  EXPECT_FALSE(std::filesystem::exists(Scratch() / "missing"));
  EXPECT_EQ(FileBytes("TABIVA.SYS") + FileBytes("PROGA01.SYS"), before);
  EXPECT_EQ(o.output, "CHAIN " + std::string(shared::Successor(shared::Program::kVatClose)) + "\n");
}

}  // namespace
}  // namespace suite::closing
