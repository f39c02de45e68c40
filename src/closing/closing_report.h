// ClosingReport: the annual VAT summary, "DICHIARAZIONE IVA ANNUALE".
//
// The codes of TABIVA in the order of its index, each with the six
// progressive amounts of its record, are printed in four groups:
//
// | group | condition on the code                                   | row      |
// |-------|---------------------------------------------------------|----------|
// | 1     | VatRate > 0, NonDeductiblePct = 0, SpecialRegime not D  | six      |
// | 2     | VatRate > 0, NonDeductiblePct = 0, SpecialRegime D      | six      |
// | 3     | VatRate = 0                                             | three    |
// | 4     | VatRate > 0, NonDeductiblePct not 0                     | six      |
// (SpecialRegime in upper case). A negative rate belongs to no group. A
// code whose amounts (six, or the three taxable ones in group 3) are all
// zero prints no row and adds nothing, but it still brings its group's
// heading out.
//
// Page rule. LinesUsed counts the lines of the page and HeadingFlag says
// whether the next code of a group prints the heading first. The heading
// sets LinesUsed to 7 (group 1, the page heading with date and company) or
// adds 5, 4, 5 (groups 2, 3, 4). After a code row, when LinesUsed reaches
// the page length minus 5, the page ends (PageAdvance with the page length
// plus 1 and LinesUsed; HeadingFlag "S", LinesUsed 0), the group's totals
// going out first when no later code of the table belongs to the group.
// After a group's codes, if its heading was printed and not broken off:
// its totals (group 1 with the VAT balance, sales VAT + receipts VAT -
// purchases VAT of group 1 alone), and for groups 1 to 3 three empty
// lines, then a page break when fewer than 4 lines are left (page length
// - LinesUsed + 1 < 4). After group 4 a page break when fewer than 7 are
// left; then the consumer and subject figures of the summary record,
// PrinterCode without a line end, and the final page break.
//
// Columns count from 1 on the printed line. The printer control texts of
// the shared block are sent as they are and take no column on paper, so an
// item at column c starts at column c whatever control text began the
// line. An item whose column the line has already passed (an amount longer
// than its column in the exempt section or the closing block) follows
// after one blank, so two numbers never run together.
//
// Amount texts: AmountText18 is the last 18 characters of FormatAmount with
// AmountFormat and the characters of AmountSeparator1 (thousands) and
// AmountSeparator2 (decimals); the plain text is FormatAmount whole. The
// rate is printed with the picture "##.##" (4 as " 4.00", 22.5 as "22.50";
// a rate of 100 or more does not fit the picture and comes out as "%"
// followed by its digits, as PRINT USING did).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/basic/amount.h"
#include "shared/printer/report_export.h"

namespace suite::closing {

enum class ReportGroup { kNone = 0, kOrdinary = 1, kDeferred = 2, kExempt = 3, kNonDeductible = 4 };

// The six amounts of a code row, in printing order.
enum AmountColumn {
  kPurchasesTaxable,
  kPurchasesVat,
  kSalesTaxable,
  kSalesVat,
  kReceiptsTaxable,
  kReceiptsVat,
};
using SixAmounts = std::array<basic::Amount, 6>;

struct ReportCode {
  std::string vat_code;  // 2, as stored
  float vat_rate = 0.0f;
  float non_deductible_pct = 0.0f;
  std::string vat_description;  // 28, as stored
  char special_regime = ' ';
  SixAmounts amounts{};  // PROGA, PROGV, PROGC of the code's record
};

ReportGroup GroupOf(const ReportCode& code);

// What the report takes from the shared block and the summary record.
struct ReportSetup {
  std::string work_date;                                    // "MM/DD/YYYY"
  std::string company_name;                                 // CompanyData item 2
  std::string line_start, title_on, title_off, rule_start;  // PrintCtl... texts
  std::string printer_code;
  int page_length = 0;  // PrinterPageLength(CurrentPrinter)
  int amount_format = 0;
  char thousands = '.';
  char decimals = ',';
  basic::Amount consumer_taxable, consumer_vat, subject_taxable, subject_vat;
};

// Where the report goes: file 6 in the program, a text in the tests.
class ReportOutput {
 public:
  virtual ~ReportOutput() = default;
  virtual void Print(std::string_view text) = 0;      // without a line end
  virtual void PrintLine(std::string_view text) = 0;  // and CR LF
  virtual void PageAdvance(int page_length, int lines_used) = 0;
};

// The report's bytes as the printer gets them: lines ending in CR LF,
// page ends as a form feed (shared/printer/page_advance.h).
class TextOutput final : public ReportOutput {
 public:
  void Print(std::string_view text) override { text_ += text; }
  void PrintLine(std::string_view text) override {
    text_ += text;
    text_ += "\r\n";
  }
  void PageAdvance(int, int) override { text_ += '\f'; }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

std::string AmountText18(basic::Amount amount, const ReportSetup& setup);
std::string PlainAmountText(basic::Amount amount, const ReportSetup& setup);
std::string RateText(float rate);

// WorkDate "MM/DD/YYYY" as "DD/MM/YY".
std::string ReportDate(std::string_view work_date);

void ClosingReport(ReportOutput& out, const ReportSetup& setup,
                   const std::vector<ReportCode>& codes);

// The summary's CSV copy (shared/printer/report_export.h), file
// kSummaryExportName: a header row, then what the print shows, with the
// amounts exact (CsvAmount) and texts without their padding. Columns:
// tipo, gruppo, codice, aliquota, descrizione, the six amounts of
// AmountColumn (acquisti/vendite/corrispettivi imponibile and imposta),
// saldo. Rows: "codice" for every printed code row (group 3 without the
// tax columns); "totale" for every group that has a code, after its codes;
// "saldo" after group 1's total (the balance in saldo); "finali" and
// "soggetti", the consumer and subject figures in the sales columns.
inline constexpr std::string_view kSummaryExportName = "riepilogo-iva";
std::vector<shared::CsvRow> SummaryRows(const ReportSetup& setup,
                                        const std::vector<ReportCode>& codes);

}  // namespace suite::closing
