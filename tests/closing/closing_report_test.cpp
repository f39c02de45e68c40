// The annual VAT summary as the printer gets it, line by line.
#include "closing/closing_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace suite::closing {
namespace {

using basic::Amount;

Amount Money(const char* text) { return Amount::FromText(text); }

// `text` right-aligned in `width` columns.
std::string Right(std::string_view text, std::size_t width) {
  return std::string(width - text.size(), ' ') + std::string(text);
}

// A line built from items at their columns, counting from 1.
std::string Cols(std::initializer_list<std::pair<int, std::string>> items) {
  std::string line;
  for (const auto& [column, text] : items) {
    line.resize(static_cast<std::size_t>(column - 1), ' ');
    line += text;
  }
  return line;
}

// The six amounts at 18, 36, ... 108, each as the last 18 characters.
std::string SixAt(std::initializer_list<const char*> amounts) {
  std::string line;
  int column = 18;
  for (const char* a : amounts) {
    line.resize(static_cast<std::size_t>(column - 1), ' ');
    line += Right(a, 18);
    column += 18;
  }
  return line;
}

// The report's bytes as lines without their CR LF; a form feed stays at
// the start of the line after it.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
    lines.push_back(text.substr(from, at - from));
  lines.push_back(text.substr(from));
  return lines;
}

ReportCode Code(const char* code, float rate, float nd, const char* description, char regime,
                SixAmounts amounts) {
  ReportCode c;
  c.vat_code = code;
  c.vat_rate = rate;
  c.non_deductible_pct = nd;
  c.vat_description = std::string(description) + std::string(28 - std::strlen(description), ' ');
  c.special_regime = regime;
  c.amounts = amounts;
  return c;
}

SixAmounts Six(const char* pa, const char* pv, const char* st, const char* sv, const char* rt,
               const char* rv) {
  return {Money(pa), Money(pv), Money(st), Money(sv), Money(rt), Money(rv)};
}

ReportSetup Sample(int page_length = 66) {
  ReportSetup s;
  s.work_date = "12-31-2003";
  s.company_name = "ROSSI & C. S.N.C.";
  s.line_start = "{L}";
  s.title_on = "{T}";
  s.title_off = "{t}";
  s.rule_start = "{R}";
  s.printer_code = "{P}";
  s.page_length = page_length;
  s.amount_format = 1;
  s.consumer_taxable = Money("4000");
  s.consumer_vat = Money("800");
  s.subject_taxable = Money("3500");
  s.subject_vat = Money("700");
  return s;
}

std::vector<std::string> Report(const ReportSetup& setup, const std::vector<ReportCode>& codes) {
  TextOutput out;
  ClosingReport(out, setup, codes);
  return Lines(out.Text());
}

const std::string kRule125 = std::string(125, '-');
const std::string kRule112 = std::string(112, '-');

std::vector<std::string> SixColumnHeading() {
  return {
      "{R}" + kRule125,
      Cols({{28, "Acquisti"},
            {46, "Acquisti"},
            {65, "Vendite"},
            {83, "Vendite"},
            {95, "Corrispettivi"},
            {113, "Corrispettivi"}}),
      Cols({{1, "Codice"},
            {9, "Aliquota"},
            {26, "Imponibile"},
            {47, "Imposta"},
            {62, "Imponibile"},
            {83, "Imposta"},
            {98, "Imponibile"},
            {119, "Imposta"}}),
      kRule125,
  };
}

std::string SixRules() {
  return Cols({{19, std::string(17, '-')},
               {37, std::string(17, '-')},
               {55, std::string(17, '-')},
               {73, std::string(17, '-')},
               {91, std::string(17, '-')},
               {109, std::string(17, '-')}});
}

std::vector<std::string> ClosingBlock() {
  return {"", "",
          Cols({{1, "Cessioni di Beni e Servizi a Consumatori Finali"},
                {60, "Imponibile:" + Right("4.000,00", 19)},
                {99, "Imposta:" + Right("800,00", 19)}}),
          "",
          Cols({{1, "Cessioni di Beni e Servizi a Soggetti Iva"},
                {60, "Imponibile:" + Right("3.500,00", 19)},
                {99, "Imposta:" + Right("700,00", 19)}})};
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& lines) {
  to.insert(to.end(), lines.begin(), lines.end());
}

void ExpectLines(const std::vector<std::string>& got, const std::vector<std::string>& want) {
  for (std::size_t i = 0; i < std::max(got.size(), want.size()); ++i)
    EXPECT_EQ(i < got.size() ? got[i] : "<none>", i < want.size() ? want[i] : "<none>")
        << "line " << i + 1;
}

TEST(ClosingReport, FourGroupsWithTheirTotalsAndTheClosingBlock) {
  const std::vector<ReportCode> codes = {
      Code("20", 20, 0, "ORDINARIA 20%", ' ', Six("1000", "200", "5000", "1000", "2500", "500")),
      Code("ES", 0, 0, "ESENTE ART.10", ' ', Six("300", "9", "700", "9", "0", "9")),
      Code("DF", 20, 0, "DIFFERITA", 'd', Six("0", "0", "100", "20", "0", "0")),
      Code("4 ", 4, 0, "ALIQUOTA 4%", ' ', Six("100", "4", "0", "0", "0", "0")),
      Code("IN", 20, 100, "INDETRAIBILE", ' ', Six("50", "10", "0", "0", "0", "0")),
      Code("Z9", 10, 0, "MAI USATA", ' ', Six("0", "0", "0", "0", "0", "0")),
      Code("NG", -1, 0, "NEGATIVA", ' ', Six("7", "7", "7", "7", "7", "7")),
  };
  std::vector<std::string> want = {"{L}31/12/03          ROSSI & C. S.N.C.", "",
                                   "{T}DICHIARAZIONE IVA ANNUALE{t}"};
  Append(want, SixColumnHeading());
  Append(want,
         {
             // The code row, written out once in full.
             "    20     20.00           1.000,00            200,00          5.000,00         "
             " 1.000,00          2.500,00            500,00",
             Cols({{5, "4 "}, {12, " 4.00"}}) +
                 SixAt({"100,00", "4,00", "0,00", "0,00", "0,00", "0,00"}).substr(16),
             SixRules(),
             SixAt({"1.100,00", "204,00", "5.000,00", "1.000,00", "2.500,00", "500,00"}),
             "",
             "",
             "{L}" + Cols({{17, "I.V.A. (Vendite - Acquisti) =" + Right("1.296,00", 19)}}),
             "",
             "",
             "",
             "{L}{T}IVA AD ESIGIBILITA' DIFFERITA{t}",
         });
  Append(want, SixColumnHeading());
  Append(
      want,
      {
          Cols({{5, "DF"}, {12, "20.00"}}) +
              SixAt({"0,00", "0,00", "100,00", "20,00", "0,00", "0,00"}).substr(16),
          SixRules(),
          SixAt({"0,00", "0,00", "100,00", "20,00", "0,00", "0,00"}),
          "",
          "",
          "",
          "{T}IVA ESENTE{t}",
          "{R}" + kRule112,
          Cols({{1, "Codice"},
                {10, "Esenzione"},
                {67, "Acquisti"},
                {87, "Vendite"},
                {100, "Corrispettivi"}}),
          kRule112,
          Cols({{5, "ES"},
                {10, std::string("ESENTE ART.10") + std::string(17, ' ')},
                {56, Right("300,00", 19)},
                {75, Right("700,00", 19)},
                {94, Right("0,00", 19)}}),
          Cols(
              {{57, std::string(18, '-')}, {76, std::string(18, '-')}, {95, std::string(18, '-')}}),
          Cols({{56, Right("300,00", 19)}, {75, Right("700,00", 19)}, {94, Right("0,00", 19)}}),
          "",
          "",
          "",
          "{L}{T}IVA INDEDUCIBILE{t}",
      });
  Append(want, SixColumnHeading());
  Append(want, {
                   Cols({{5, "IN"}, {12, "20.00"}}) +
                       SixAt({"50,00", "10,00", "0,00", "0,00", "0,00", "0,00"}).substr(16),
                   SixRules(),
                   SixAt({"50,00", "10,00", "0,00", "0,00", "0,00", "0,00"}),
                   "",
               });
  Append(want, ClosingBlock());
  want.push_back("{P}\f");
  ExpectLines(Report(Sample(), codes), want);
}

TEST(ClosingReport, AnAllZeroOnlyCodeStillPrintsTheHeadingAndZeroTotals) {
  const std::vector<std::string> lines =
      Report(Sample(), {Code("20", 20, 0, "ORDINARIA", ' ', Six("0", "0", "0", "0", "0", "0"))});
  std::vector<std::string> want = {"{L}31/12/03          ROSSI & C. S.N.C.", "",
                                   "{T}DICHIARAZIONE IVA ANNUALE{t}"};
  Append(want, SixColumnHeading());
  Append(want,
         {SixRules(), SixAt({"0,00", "0,00", "0,00", "0,00", "0,00", "0,00"}), "", "",
          "{L}" + Cols({{17, "I.V.A. (Vendite - Acquisti) =" + Right("0,00", 19)}}), "", "", ""});
  // No exempt code: no "IVA ESENTE" section and no blank lines of its own.
  Append(want, ClosingBlock());
  want.push_back("{P}\f");
  ExpectLines(lines, want);
}

TEST(ClosingReport, WithoutCodesOnlyTheClosingBlockIsPrinted) {
  std::vector<std::string> want = ClosingBlock();
  want.push_back("{P}\f");
  ExpectLines(Report(Sample(), {}), want);
}

// With page length 72 the page ends after the row that brings LinesUsed to
// 67; when that row is group 4's last code, its totals come first.
TEST(ClosingReport, PageLength72BreaksAfterLine67WithGroup4Totals) {
  std::vector<ReportCode> codes;
  for (int i = 0; i < 62; ++i) {  // 5 heading lines + 62 rows = 67
    const std::string code = std::to_string(10 + i);
    codes.push_back(Code(code.c_str(), 20, 50, "IND 50", ' ', Six("1", "0", "0", "0", "0", "0")));
  }
  const std::vector<std::string> lines = Report(Sample(72), codes);
  ASSERT_EQ(lines.size(), 5u + 62u + 3u + 5u + 1u);
  EXPECT_EQ(lines[0], "{L}{T}IVA INDEDUCIBILE{t}");
  EXPECT_EQ(lines[5], Cols({{5, "10"}, {12, "20.00"}}) +
                          SixAt({"1,00", "0,00", "0,00", "0,00", "0,00", "0,00"}).substr(16));
  EXPECT_EQ(lines[66].substr(0, 6), "    71");
  EXPECT_EQ(lines[67], SixRules());
  EXPECT_EQ(lines[68], SixAt({"62,00", "0,00", "0,00", "0,00", "0,00", "0,00"}));
  EXPECT_EQ(lines[69], "");
  // The page ends there; the closing block opens the next page.
  EXPECT_EQ(lines[70], "\f");
  EXPECT_EQ(lines[71], "");
  EXPECT_EQ(lines[72].substr(0, 20), "Cessioni di Beni e S");
  EXPECT_EQ(lines.back(), "{P}\f");
}

// A break that is not at the group's last code: the next code prints the
// whole page heading again, and the totals come once, at the end.
TEST(ClosingReport, ABreakInsideGroup1RepeatsThePageHeading) {
  std::vector<ReportCode> codes;
  for (int i = 0; i < 10; ++i) {  // 7 + 8 rows = 15 = page length 20 - 5
    const std::string code = std::to_string(10 + i);
    codes.push_back(Code(code.c_str(), 20, 0, "ORD", ' ', Six("0", "0", "1", "0", "0", "0")));
  }
  const std::vector<std::string> lines = Report(Sample(20), codes);
  std::vector<std::size_t> headings, totals;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find("ROSSI & C.") != std::string::npos) headings.push_back(i);
    if (lines[i].find("I.V.A. (Vendite - Acquisti)") != std::string::npos) totals.push_back(i);
  }
  ASSERT_EQ(headings, (std::vector<std::size_t>{0, 15}));
  EXPECT_EQ(lines[15], "\f{L}31/12/03          ROSSI & C. S.N.C.");
  EXPECT_EQ(lines[14].substr(0, 6), "    17");  // the eighth row ends page 1
  EXPECT_EQ(lines[22].substr(0, 6), "    18");
  ASSERT_EQ(totals.size(), 1u);
  EXPECT_EQ(lines[totals[0] - 3],
            SixAt({"0,00", "0,00", "10,00", "0,00", "0,00", "0,00"}));  // all ten rows
  // 7 + 2 rows + 5 + 3 = 17 lines: 20 - 17 + 1 = 4 lines left, enough for
  // the next group but not for the closing block, which opens a new page.
  EXPECT_EQ(lines[totals[0] + 3], "");
  EXPECT_EQ(lines[totals[0] + 4], "\f");
  EXPECT_EQ(lines[totals[0] + 6].substr(0, 20), "Cessioni di Beni e S");
}

TEST(ClosingReport, TheVatBalanceTakesGroup1Alone) {
  const std::vector<std::string> lines =
      Report(Sample(), {Code("20", 20, 0, "ORD", ' ', Six("0", "30", "0", "100", "0", "50")),
                        Code("DF", 20, 0, "DIFF", 'D', Six("0", "1000", "0", "2000", "0", "0")),
                        Code("IN", 20, 40, "IND", ' ', Six("0", "500", "0", "0", "0", "0"))});
  EXPECT_EQ(lines[12], "{L}" + Cols({{17, "I.V.A. (Vendite - Acquisti) =" + Right("120,00", 19)}}));
}

TEST(ClosingReport, LongAmountsAreCutTo18InSixColumnsOnly) {
  ReportSetup setup = Sample();
  setup.consumer_taxable = Money("1234567890123.45");
  const std::vector<std::string> lines = Report(
      setup, {Code("20", 20, 0, "ORD", ' ', Six("1234567890123.45", "0", "0", "0", "0", "0")),
              Code("ES", 0, 0, "ES", ' ', Six("1234567890123.45", "0", "-5", "0", "0", "0"))});
  EXPECT_EQ(lines[7].substr(17, 18), "234.567.890.123,45");
  const std::size_t exempt = 20;
  ASSERT_EQ(lines[exempt - 1], kRule112);
  // Printed whole; the next item follows after one blank.
  EXPECT_EQ(lines[exempt], Cols({{5, "ES"},
                                 {10, std::string("ES") + std::string(28, ' ')},
                                 {56, "1.234.567.890.123,45 "},
                                 {77, Right("-5,00", 19)},
                                 {97, Right("0,00", 19)}}));
  EXPECT_NE(lines[exempt + 8].find("Imponibile:1.234.567.890.123,45"), std::string::npos);
}

struct RateCase {
  float rate;
  const char* text;
};

TEST(ClosingReport, RatesPrintWithTheirPicture) {
  for (const RateCase& c : {RateCase{4, " 4.00"}, RateCase{22.5f, "22.50"}, RateCase{20, "20.00"},
                            RateCase{0.5f, " 0.50"}, RateCase{4.125f, " 4.13"},
                            RateCase{99.999f, "%100.00"}, RateCase{100, "%100.00"}})
    EXPECT_EQ(RateText(c.rate), c.text) << c.rate;
}

struct GroupCase {
  float rate, nd;
  char regime;
  ReportGroup group;
};

TEST(ClosingReport, GroupsByRateShareAndRegime) {
  for (const GroupCase& c :
       {GroupCase{20, 0, ' ', ReportGroup::kOrdinary},
        GroupCase{20, 0, 'P', ReportGroup::kOrdinary},
        GroupCase{20, 0, 'D', ReportGroup::kDeferred},
        GroupCase{20, 0, 'd', ReportGroup::kDeferred}, GroupCase{0, 0, 'D', ReportGroup::kExempt},
        GroupCase{0, 100, ' ', ReportGroup::kExempt},
        GroupCase{20, 50, 'D', ReportGroup::kNonDeductible},
        GroupCase{-4, 0, ' ', ReportGroup::kNone}}) {
    ReportCode code;
    code.vat_rate = c.rate;
    code.non_deductible_pct = c.nd;
    code.special_regime = c.regime;
    EXPECT_EQ(GroupOf(code), c.group) << c.rate << " " << c.nd << " " << c.regime;
  }
}

}  // namespace
}  // namespace suite::closing
