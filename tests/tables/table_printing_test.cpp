// Table printing on Ctrl+S: the page header, the heading, one line per row
// with its label and cells at their screen columns, the page breaks, the
// payment terms' own heading and narrow print; the print read back line
// by line from the printer channel's file, the table left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ledger/vat_code.h"
#include "runtime/basic/codec.h"
#include "tables/setupco_fixture.h"

namespace suite::tables {
namespace {

const std::string kVatHeading =
    "  Tipo   % IVA    Ind    Descrizione tipo IVA     S/P/C/D/I/T  All.";
const std::string kPaymentHeading =
    "            Cod. Tipo FM  Da - A  Rate  Escl. Sh. Scad  Mezzo Pagamento               %Sc.";

class TablePrintingTest : public SetupCoTest {
 protected:
  // The printer: a file, page length and width of printer 1, and control
  // texts that show where they go.
  ProgramOutcome Print(std::string_view table, std::string_view keys, int page_length = 66,
                       int width = 80) {
    return RunTable(table, keys, [&](core::Runtime& rt) {
      rt.printer.destination = (Scratch() / "print.txt").string();
      rt.block.current_printer = 1;
      rt.block.printer_page_length[1] = static_cast<std::int16_t>(page_length);
      rt.block.printer_width[1] = static_cast<std::int16_t>(width);
      rt.block.company_data[2] = "DEMO S.R.L.";
      rt.block.print_ctl_title_on = "<ON>";
      rt.block.print_ctl_title_off = "<OFF>";
      rt.block.print_ctl_rule_start = "<NARROW>";
      rt.block.print_ctl_line_start = "<END>";
    });
  }
  std::string Printed() const { return testkit::ReadFile(Scratch() / "print.txt"); }

  void VatCodes(int count) {
    company.vat_codes.clear();
    for (int i = 0; i < count; ++i)
      company.vat_codes.push_back(company::VatCode(Code(i), 10, 0, "X", ' ', '1'));
  }
  static std::string Code(int i) {
    return std::string(1, static_cast<char>('A' + i / 10)) + std::to_string(i % 10);
  }
};

// Lines as printed: CR LF after each.
std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

std::vector<std::string> Header(const std::string& heading_line) {
  return {"", "    31/12/2003   -   STAMPA TABELLE   -  DEMO S.R.L.", "", "", heading_line, ""};
}
std::vector<std::string> ScreenHeader(const std::string& heading) {
  return Header("<ON>" + std::string(10, ' ') + heading + "<OFF>");
}

std::string VatRow(const std::string& code) {
  return Line({{1, "Codice"}, {16, code}, {22, "10"}, {30, "0"}, {38, "X"}, {77, "1"}});
}

TEST_F(TablePrintingTest, ThirtyVatCodesWithoutTheLegends) {
  VatCodes(30);
  Write();
  const std::string before = FileBytes("TABIVA.SYS");
  const ProgramOutcome o = Print("2", "<Ctrl+S><Esc>");
  std::vector<std::string> lines = ScreenHeader(kVatHeading);
  for (int i = 0; i < 30; ++i) lines.push_back(VatRow(Code(i)));
  EXPECT_EQ(Printed(), Lines(lines) + "\f");
  EXPECT_EQ(o.beeps, 0);
  EXPECT_EQ(FileBytes("TABIVA.SYS"), before);
}

TEST_F(TablePrintingTest, UsedCells20InASixColumnTablePrintsFourRows) {
  VatCodes(3);
  Write();
  Print("2", "<Down><Down><Down>z<Enter><Ctrl+S><Esc>");
  std::vector<std::string> lines = ScreenHeader(kVatHeading);
  for (int i = 0; i < 3; ++i) lines.push_back(VatRow(Code(i)));
  lines.push_back(Line({{1, "Codice"}, {16, "Z"}}));
  EXPECT_EQ(Printed(), Lines(lines) + "\f");
}

TEST_F(TablePrintingTest, TwoPrintoutsInARowAreTheSameAndEditingGoesOnInTheSameField) {
  VatCodes(14);
  Write();
  const std::string before = FileBytes("TABIVA.SYS");
  const ProgramOutcome o = Print("2", "<PgDn><Ctrl+S><Ctrl+S><Snap AFTER>Y9<Enter><Esc>");
  std::vector<std::string> lines = ScreenHeader(kVatHeading);
  for (int i = 0; i < 14; ++i) lines.push_back(VatRow(Code(i)));
  const std::string one = Lines(lines) + "\f";
  EXPECT_EQ(Printed(), one + one);
  EXPECT_EQ(o.beeps, 0);
  EXPECT_NE(SnapText("AFTER").find(" Pag.    2"), std::string::npos) << SnapText("AFTER");
  std::string expected = before;
  expected.replace(13 * ledger::VatCodeRecord::kLength, 2, "Y9");
  EXPECT_EQ(FileBytes("TABIVA.SYS"), expected);
}

TEST_F(TablePrintingTest, FirstBaseAccountTablePrintsTheHiddenSecondTableRows) {
  Write();
  std::string bytes;
  for (int record = 1; record <= 43; ++record)
    bytes += basic::FitText("C" + std::to_string(record), 10);
  SetFile("TCONTI01.SYS", bytes);
  Print("5", "<Ctrl+S><Esc>");
  std::vector<std::string> lines =
      ScreenHeader(std::string(27, ' ') + "Conto Iniziale     Conto Finale");
  const char* const labels[] = {"Clienti", "Fornitori", "Enasarco"};
  lines.push_back(Line({{1, "Clienti"}, {42, "C1"}, {60, "C21"}}));
  lines.push_back(Line({{1, "Fornitori"}, {42, "C2"}, {60, "C22"}}));
  EXPECT_EQ(Printed().substr(0, Lines(lines).size()), Lines(lines));
  // After the twenty rows: records 41 to 43 in the hidden cells, labelled
  // with the first table's names. The loader's UsedCells is the running
  // cell number, 45, one past the last record: its row prints the label.
  std::vector<std::string> hidden;
  for (int i = 0; i < 3; ++i)
    hidden.push_back(Line({{1, labels[i]}, {60, "C" + std::to_string(41 + i)}}));
  hidden.push_back("Erario C/Iva");
  EXPECT_TRUE(Printed().ends_with(Lines(hidden) + "\f")) << Printed();
  EXPECT_EQ(FileBytes("TCONTI01.SYS"), bytes);
}

std::string PaymentRecord(const std::string& code) {
  std::string b(50, ' ');
  basic::PutText(b, 0, 2, code);
  basic::PutText(b, 2, 1, "1");
  for (std::size_t offset : {4u, 6u, 8u}) basic::PutInt16(b, offset, 0);
  for (std::size_t offset : {10u, 11u, 12u, 48u}) basic::PutByte(b, offset, 0);
  basic::PutInt16(b, 8, 2);
  basic::PutText(b, 14, 30, "RIMESSA DIRETTA");
  basic::PutText(b, 44, 4, "2.5");
  return b;
}

// Page length 20: the page-break rule ends the first page after row 15 and
// the second after row 29; the payment means at column 65 on every page,
// the discount pushed on after it.
TEST_F(TablePrintingTest, PaymentTermsOverSeveralPagesInNarrowPrint) {
  Write();
  std::string bytes;
  for (int i = 0; i < 30; ++i) bytes += PaymentRecord(Code(i));
  SetFile("TABPAG.SYS", bytes);
  const ProgramOutcome o = Print("1", "<Ctrl+S><Esc>", 20, 80);
  const auto row = [&](int i) {
    return Line({{1, "Pagamento"},
                 {14, Code(i)},
                 {19, "1"},
                 {23, "0"},
                 {29, "0"},
                 {33, "0"},
                 {37, "2"},
                 {41, "0"},
                 {44, "0"},
                 {47, "0"},
                 {65, "RIMESSA DIRETTA 2.5"}});
  };
  const std::vector<std::string> header = Header("<ON><NARROW>" + kPaymentHeading);
  std::vector<std::string> page = header;
  page.insert(page.begin() + 5, "<OFF>");
  std::string expected;
  const int breaks[] = {0, 15, 29, 30};
  for (int p = 0; p < 3; ++p) {
    std::vector<std::string> lines = page;
    for (int i = breaks[p]; i < breaks[p + 1]; ++i) lines.push_back(row(i));
    expected += Lines(lines) + "\f";
  }
  EXPECT_EQ(Printed(), expected + "<END>");
  EXPECT_EQ(o.beeps, 0);
  EXPECT_EQ(FileBytes("TABPAG.SYS"), bytes);
}

TEST_F(TablePrintingTest, PaymentTermsOnAWidePrinterWithoutNarrowPrint) {
  Write();
  SetFile("TABPAG.SYS", PaymentRecord("01"));
  Print("1", "<Ctrl+S><Esc>", 66, 132);
  std::vector<std::string> lines = Header("<ON>" + kPaymentHeading);
  lines.insert(lines.begin() + 5, "<OFF>");
  EXPECT_EQ(Printed().substr(0, Lines(lines).size()), Lines(lines));
  EXPECT_TRUE(Printed().ends_with("\f")) << Printed();
}

}  // namespace
}  // namespace suite::tables

namespace suite::tables {
namespace {

// The printout's CSV copy beside the print: the table's rows, a line each,
// label and cells as the grid holds them (an empty cell empty).
class TableExportTest : public TablePrintingTest {
 protected:
  ProgramOutcome PrintTo(const std::filesystem::path& folder, std::string_view keys) {
    return RunTable("2", keys, [&](core::Runtime& rt) {
      rt.printer.destination = (Scratch() / "print.txt").string();
      rt.block.current_printer = 1;
      rt.block.printer_page_length[1] = 66;
      rt.export_folder = folder.string();
    });
  }
};

TEST_F(TableExportTest, TheCsvCopyHoldsTheTablesRows) {
  VatCodes(2);
  company.vat_codes.push_back(company::VatCode("Q1", 4, 50, "ALIM., \"BASE\"", 'D', '2'));
  Write();
  const std::filesystem::path folder = Scratch() / "export";
  std::filesystem::create_directories(folder);
  const std::string before = FileBytes("TABIVA.SYS");
  const ProgramOutcome o = PrintTo(folder, "<Ctrl+S><Esc>");
  EXPECT_EQ(testkit::ReadFile(folder / "tabella-iva_01_2003.csv"),
            "riga,colonna 1,colonna 2,colonna 3,colonna 4,colonna 5,colonna 6\r\n"
            "Codice,A0,10,0,X,,1\r\n"
            "Codice,A1,10,0,X,,1\r\n"
            "Codice,Q1,4,50,\"ALIM., \"\"BASE\"\"\",D,2\r\n");
  EXPECT_NE(Printed().find("Q1    4       50      ALIM., \"BASE\""), std::string::npos)
      << Printed();  // the print as ever beside it
  EXPECT_EQ(o.keys_left, 0u);
  EXPECT_EQ(FileBytes("TABIVA.SYS"), before);
}

// A folder that cannot be written: the box, Esc gives the copy up, the
// print is whole and the editor goes on.
TEST_F(TableExportTest, AnExportFolderThatCannotBeWrittenCostsOnlyTheCopy) {
  VatCodes(3);
  Write();
  PrintTo({}, "<Ctrl+S><Esc>");
  const std::string full_print = Printed();
  std::filesystem::remove(Scratch() / "print.txt");
  const std::filesystem::path missing = Scratch() / "missing";
  const ProgramOutcome o = PrintTo(missing, "<Ctrl+S><Snap box><Esc><Snap after><Esc>");
  EXPECT_NE(SnapText("box").find("Percorso non Trovato"), std::string::npos) << SnapText("box");
  EXPECT_EQ(SnapText("after").find("Percorso non Trovato"), std::string::npos);
  EXPECT_EQ(Printed(), full_print);
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_EQ(o.keys_left, 0u);
}

}  // namespace
}  // namespace suite::tables
