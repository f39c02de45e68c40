#include "closing/closing_report.h"

#include <cstdint>
#include <cstdlib>

#include "runtime/basic/amount_text.h"
#include "runtime/basic/text.h"
#include "shared/printer/printed_line.h"

namespace suite::closing {
namespace {

constexpr int kPageHeadingLines = 7;
constexpr int kBottomMargin = 5;  // lines kept free at the foot of a page
constexpr int kLinesBeforeNextGroup = 4;
constexpr int kLinesBeforeClosing = 7;
constexpr int kClosingLines = 5;
constexpr int kBlankLinesAfterGroup = 3;

using Line = shared::PrintedLine;

bool AllZero(const ReportCode& code, ReportGroup group) {
  for (int c = 0; c < 6; ++c) {
    const bool taxable = c % 2 == 0;
    if ((taxable || group != ReportGroup::kExempt) && code.amounts[c] != basic::Amount())
      return false;
  }
  return true;
}

class Report {
 public:
  Report(ReportOutput& out, const ReportSetup& setup, const std::vector<ReportCode>& codes)
      : out_(out), s_(setup), codes_(codes) {}

  void Run() {
    for (int g = 1; g <= 4; ++g) Group(static_cast<ReportGroup>(g));
    if (s_.page_length - lines_used_ + 1 < kLinesBeforeClosing)
      PageBreak();
    else
      heading_flag_ = true;
    ClosingBlock();
    lines_used_ += kClosingLines;
    out_.Print(s_.printer_code);
    PageBreak();
  }

 private:
  void Group(ReportGroup g) {
    SixAmounts totals{};
    for (std::size_t i = 0; i < codes_.size(); ++i) {
      const ReportCode& code = codes_[i];
      if (GroupOf(code) != g) continue;
      if (heading_flag_) {
        Heading(g);
        heading_flag_ = false;
        lines_used_ =
            g == ReportGroup::kOrdinary ? kPageHeadingLines : lines_used_ + HeadingLines(g);
      }
      if (AllZero(code, g)) continue;
      CodeRow(g, code);
      for (int c = 0; c < 6; ++c) totals[c] += code.amounts[c];
      ++lines_used_;
      if (lines_used_ == s_.page_length - kBottomMargin) {
        if (!LaterCodeOf(g, i)) Totals(g, totals);
        PageBreak();
      }
    }
    if (heading_flag_) return;
    Totals(g, totals);
    lines_used_ += TotalsLines(g);
    if (g == ReportGroup::kNonDeductible) return;
    for (int n = 0; n < kBlankLinesAfterGroup; ++n) out_.PrintLine("");
    lines_used_ += kBlankLinesAfterGroup;
    if (s_.page_length - lines_used_ + 1 < kLinesBeforeNextGroup)
      PageBreak();
    else
      heading_flag_ = true;
  }

  bool LaterCodeOf(ReportGroup g, std::size_t i) const {
    for (std::size_t j = i + 1; j < codes_.size(); ++j)
      if (GroupOf(codes_[j]) == g) return true;
    return false;
  }

  void PageBreak() {
    out_.PageAdvance(s_.page_length + 1, lines_used_);
    heading_flag_ = true;
    lines_used_ = 0;
  }

  static int HeadingLines(ReportGroup g) { return g == ReportGroup::kExempt ? 4 : 5; }
  static int TotalsLines(ReportGroup g) {
    switch (g) {
      case ReportGroup::kOrdinary:
        return 5;
      case ReportGroup::kNonDeductible:
        return 3;
      default:
        return 2;
    }
  }

  void Heading(ReportGroup g) {
    switch (g) {
      case ReportGroup::kOrdinary:
        out_.PrintLine(Line()
                           .Control(s_.line_start)
                           .Then(ReportDate(s_.work_date))
                           .Then(std::string(10, ' '))
                           .Then(s_.company_name)
                           .Text());
        out_.PrintLine("");
        out_.PrintLine(Line()
                           .Control(s_.title_on)
                           .Then("DICHIARAZIONE IVA ANNUALE")
                           .Control(s_.title_off)
                           .Text());
        SixColumnHeading();
        break;
      case ReportGroup::kDeferred:
      case ReportGroup::kNonDeductible:
        out_.PrintLine(Line()
                           .Control(s_.line_start)
                           .Control(s_.title_on)
                           .Then(g == ReportGroup::kDeferred ? "IVA AD ESIGIBILITA' DIFFERITA"
                                                             : "IVA INDEDUCIBILE")
                           .Control(s_.title_off)
                           .Text());
        SixColumnHeading();
        break;
      case ReportGroup::kExempt:
        out_.PrintLine(Line().Control(s_.title_on).Then("IVA ESENTE").Control(s_.title_off).Text());
        out_.PrintLine(Line().Control(s_.rule_start).Then(std::string(112, '-')).Text());
        out_.PrintLine(Line()
                           .At(1, "Codice")
                           .At(10, "Esenzione")
                           .At(67, "Acquisti")
                           .At(87, "Vendite")
                           .At(100, "Corrispettivi")
                           .Text());
        out_.PrintLine(std::string(112, '-'));
        break;
      case ReportGroup::kNone:
        break;
    }
  }

  void SixColumnHeading() {
    out_.PrintLine(Line().Control(s_.rule_start).Then(std::string(125, '-')).Text());
    out_.PrintLine(Line()
                       .At(28, "Acquisti")
                       .At(46, "Acquisti")
                       .At(65, "Vendite")
                       .At(83, "Vendite")
                       .At(95, "Corrispettivi")
                       .At(113, "Corrispettivi")
                       .Text());
    out_.PrintLine(Line()
                       .At(1, "Codice")
                       .At(9, "Aliquota")
                       .At(26, "Imponibile")
                       .At(47, "Imposta")
                       .At(62, "Imponibile")
                       .At(83, "Imposta")
                       .At(98, "Imponibile")
                       .At(119, "Imposta")
                       .Text());
    out_.PrintLine(std::string(125, '-'));
  }

  void CodeRow(ReportGroup g, const ReportCode& code) {
    Line line;
    line.At(5, code.vat_code);
    if (g == ReportGroup::kExempt) {
      line.At(10, code.vat_description + "  ")
          .At(56, PlainAmountText(code.amounts[kPurchasesTaxable], s_))
          .At(75, PlainAmountText(code.amounts[kSalesTaxable], s_))
          .At(94, PlainAmountText(code.amounts[kReceiptsTaxable], s_));
    } else {
      line.At(12, RateText(code.vat_rate));
      SixAmountsAt(line, code.amounts);
    }
    out_.PrintLine(line.Text());
  }

  void SixAmountsAt(Line& line, const SixAmounts& amounts) {
    for (int c = 0; c < 6; ++c) line.At(18 + 18 * c, AmountText18(amounts[c], s_));
  }

  void RuleAndTotals(const SixAmounts& totals) {
    Line rule;
    for (int c = 0; c < 6; ++c) rule.At(19 + 18 * c, std::string(17, '-'));
    out_.PrintLine(rule.Text());
    Line line;
    SixAmountsAt(line, totals);
    out_.PrintLine(line.Text());
  }

  void Totals(ReportGroup g, const SixAmounts& totals) {
    switch (g) {
      case ReportGroup::kOrdinary: {
        RuleAndTotals(totals);
        out_.PrintLine("");
        out_.PrintLine("");
        const basic::Amount balance =
            totals[kSalesVat] + totals[kReceiptsVat] - totals[kPurchasesVat];
        out_.PrintLine(Line()
                           .Control(s_.line_start)
                           .At(17, "I.V.A. (Vendite - Acquisti) =")
                           .Then(PlainAmountText(balance, s_))
                           .Text());
        break;
      }
      case ReportGroup::kDeferred:
        RuleAndTotals(totals);
        break;
      case ReportGroup::kExempt: {
        Line rule;
        for (int column : {57, 76, 95}) rule.At(column, std::string(18, '-'));
        out_.PrintLine(rule.Text());
        out_.PrintLine(Line()
                           .At(56, PlainAmountText(totals[kPurchasesTaxable], s_))
                           .At(75, PlainAmountText(totals[kSalesTaxable], s_))
                           .At(94, PlainAmountText(totals[kReceiptsTaxable], s_))
                           .Text());
        break;
      }
      case ReportGroup::kNonDeductible:
        RuleAndTotals(totals);
        out_.PrintLine("");
        break;
      case ReportGroup::kNone:
        break;
    }
  }

  void ClosingBlock() {
    out_.PrintLine("");
    out_.PrintLine("");
    ClosingLine("Cessioni di Beni e Servizi a Consumatori Finali", s_.consumer_taxable,
                s_.consumer_vat);
    out_.PrintLine("");
    ClosingLine("Cessioni di Beni e Servizi a Soggetti Iva", s_.subject_taxable, s_.subject_vat);
  }

  void ClosingLine(std::string_view title, basic::Amount taxable, basic::Amount vat) {
    out_.PrintLine(Line()
                       .Then(title)
                       .At(60, "Imponibile:")
                       .Then(PlainAmountText(taxable, s_))
                       .At(99, "Imposta:")
                       .Then(PlainAmountText(vat, s_))
                       .Text());
  }

  ReportOutput& out_;
  const ReportSetup& s_;
  const std::vector<ReportCode>& codes_;
  bool heading_flag_ = true;  // HeadingFlag "S"
  int lines_used_ = 0;        // LinesUsed
};

}  // namespace

ReportGroup GroupOf(const ReportCode& code) {
  if (code.vat_rate < 0.0f) return ReportGroup::kNone;
  if (code.vat_rate == 0.0f) return ReportGroup::kExempt;
  if (code.non_deductible_pct != 0.0f) return ReportGroup::kNonDeductible;
  const char regime = basic::UpperCase(std::string(1, code.special_regime))[0];
  return regime == 'D' ? ReportGroup::kDeferred : ReportGroup::kOrdinary;
}

std::string PlainAmountText(basic::Amount amount, const ReportSetup& setup) {
  return basic::FormatAmount(amount, setup.amount_format, setup.thousands, setup.decimals);
}

std::string AmountText18(basic::Amount amount, const ReportSetup& setup) {
  return basic::RightText(PlainAmountText(amount, setup), 18);
}

std::string RateText(float rate) {
  // The rate as BASIC shows the single, then to the hundredth, halves away
  // from zero.
  const std::int64_t units = basic::Amount::FromSingle(rate).units();
  const std::int64_t hundredths = (units + (units < 0 ? -50 : 50)) / 100;
  const std::int64_t whole = std::llabs(hundredths) / 100;
  const std::int64_t cents = std::llabs(hundredths) % 100;
  std::string text = (hundredths < 0 ? "-" : "") + std::to_string(whole) + "." +
                     (cents < 10 ? "0" : "") + std::to_string(cents);
  if (text.size() > 5) return "%" + text;
  return std::string(5 - text.size(), ' ') + text;
}

std::string ReportDate(std::string_view work_date) {
  // Characters 4-5 (the day), "/", characters 1-2 (the month), "/", the
  // last two (the year); a short work date gives what it has.
  const std::string_view day = work_date.size() >= 5 ? work_date.substr(3, 2) : "";
  return std::string(day) + "/" + basic::LeftText(work_date, 2) + "/" +
         basic::RightText(work_date, 2);
}

void ClosingReport(ReportOutput& out, const ReportSetup& setup,
                   const std::vector<ReportCode>& codes) {
  Report(out, setup, codes).Run();
}

std::vector<shared::CsvRow> SummaryRows(const ReportSetup& setup,
                                        const std::vector<ReportCode>& codes) {
  std::vector<shared::CsvRow> rows{{"tipo", "gruppo", "codice", "aliquota", "descrizione",
                                    "acquisti imponibile", "acquisti imposta", "vendite imponibile",
                                    "vendite imposta", "corrispettivi imponibile",
                                    "corrispettivi imposta", "saldo"}};
  auto amounts_of = [](const SixAmounts& amounts, bool exempt) {
    std::vector<std::string> out;
    for (int c = 0; c < 6; ++c)
      out.push_back(exempt && c % 2 == 1 ? std::string() : shared::CsvAmount(amounts[c]));
    return out;
  };
  auto row = [&](std::string kind, std::string group, std::string code, std::string rate,
                 std::string description, std::vector<std::string> amounts, std::string balance) {
    shared::CsvRow r{std::move(kind), std::move(group), std::move(code), std::move(rate),
                     std::move(description)};
    r.insert(r.end(), amounts.begin(), amounts.end());
    r.push_back(std::move(balance));
    rows.push_back(std::move(r));
  };
  auto trimmed = [](std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos
               ? std::string()
               : std::string(basic::WithoutTrailingBlanks(text.substr(first)));
  };
  for (int g = 1; g <= 4; ++g) {
    const auto group = static_cast<ReportGroup>(g);
    const bool exempt = group == ReportGroup::kExempt;
    SixAmounts totals{};
    bool any = false;
    for (const ReportCode& code : codes) {
      if (GroupOf(code) != group) continue;
      any = true;
      if (AllZero(code, group)) continue;
      for (int c = 0; c < 6; ++c) totals[c] += code.amounts[c];
      std::string rate = exempt ? std::string() : trimmed(RateText(code.vat_rate));
      if (!rate.empty() && rate[0] == '%') rate.erase(0, 1);
      row("codice", std::to_string(g), trimmed(code.vat_code), rate, trimmed(code.vat_description),
          amounts_of(code.amounts, exempt), "");
    }
    if (!any) continue;
    row("totale", std::to_string(g), "", "", "", amounts_of(totals, exempt), "");
    if (group == ReportGroup::kOrdinary)
      row("saldo", "1", "", "", "I.V.A. (Vendite - Acquisti)", std::vector<std::string>(6),
          shared::CsvAmount(totals[kSalesVat] + totals[kReceiptsVat] - totals[kPurchasesVat]));
  }
  auto closing = [&](std::string kind, std::string_view title, basic::Amount taxable,
                     basic::Amount vat) {
    std::vector<std::string> amounts(6);
    amounts[kSalesTaxable] = shared::CsvAmount(taxable);
    amounts[kSalesVat] = shared::CsvAmount(vat);
    row(std::move(kind), "", "", "", std::string(title), std::move(amounts), "");
  };
  closing("finali", "Cessioni di Beni e Servizi a Consumatori Finali", setup.consumer_taxable,
          setup.consumer_vat);
  closing("soggetti", "Cessioni di Beni e Servizi a Soggetti Iva", setup.subject_taxable,
          setup.subject_vat);
  return rows;
}

}  // namespace suite::closing
