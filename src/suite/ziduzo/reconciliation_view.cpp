/*
 * Turns a reconciliation into text for three uses: the cells of the screen, the lines of the print
 * and the rows of the CSV. The functions keep no state and draw or print nothing themselves. They
 * share the label and cause tables of screen.h, so a figure carries the same label in all three,
 * and a lookup that finds nothing gives empty text rather than failing. Rounding to whole units is
 * done while formatting, and the reconciliation itself stays as it was.
 */
#include "suite/ziduzo/reconciliation_view.h"

#include <cstdlib>

#include "runtime/basic/amount.h"
#include "runtime/basic/amount_text.h"
#include "runtime/basic/text.h"

namespace suite::ziduzo {
namespace {

using ledger::ReconciledFigure;

// Points into the constant table, so the result stays valid; null for a cause without a row, which
// the callers turn into empty text.
const CauseName* FindCause(ledger::Cause cause) {
  for (const CauseName& c : kCauseNames)
    if (c.cause == cause) return &c;
  return nullptr;
}

char DecimalMark(char thousands) { return thousands == ',' ? '.' : ','; }

// Any blanks around the formatted number go, because Right measures the text against the cells.
std::string Whole(basic::Amount a, char thousands) {
  return std::string(basic::WithoutOuterBlanks(
      basic::FormatAmount(basic::RoundAmount(a, "1"), 0, thousands, DecimalMark(thousands))));
}

std::string Cents(basic::Amount a, char thousands) {
  return std::string(
      basic::WithoutOuterBlanks(basic::FormatAmount(a, 1, thousands, DecimalMark(thousands))));
}

// `text` right-aligned in `cells`; "*" in every cell when it does not fit.
std::string Right(const std::string& text, int cells) {
  const auto n = static_cast<std::size_t>(cells);
  if (text.size() > n) return std::string(n, '*');
  return std::string(n - text.size(), ' ') + text;
}

std::string Left(std::string_view text, int cells) {
  // Adding `cells` blanks before the cut gives the full width for short and long texts alike:
  // "pro-rata" in 16 cells gets 8 blanks.
  return basic::LeftText(std::string(text) + std::string(static_cast<std::size_t>(cells), ' '),
                         cells);
}

// A print line with `text` put at `column` (from 1), blank-padded.
void Put(std::string& line, int column, const std::string& text) {
  const auto at = static_cast<std::size_t>(column - 1);
  // The line must reach `at` first, since replace throws when the position lies past the end.
  if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
  line.replace(at, text.size(), text);
}

// The print's columns: where each amount ends, and its cells.
constexpr int kPrintLabel = 2;
constexpr int kPrintCauseName = 6;
struct PrintColumn {
  std::string_view heading;
  int end;  // the last column
  int cells;
};
// The three columns adjoin: 22 to 39, 40 to 59 and 60 to 79. Labels have columns 2 to 21, which
// the longest figure label, 20 characters, fills.
constexpr PrintColumn kPrintCommunication{"Comunicazione", 39, 18};
constexpr PrintColumn kPrintBooks{"Contabilit\x85", 59, 20};
constexpr PrintColumn kPrintDifference{"Differenza", 79, 20};

void PutRight(std::string& line, const PrintColumn& c, const std::string& text) {
  Put(line, c.end - c.cells + 1, Right(text, c.cells));
}

std::string Trimmed(std::string line) {
  // For a line of blanks the search gives npos, and npos + 1 is 0, so everything is erased.
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

}  // namespace

std::string_view FigureLabel(ledger::Total total) {
  const FormField* f = FindFormField(static_cast<int>(total));
  return f == nullptr ? std::string_view() : f->label.text;
}

std::string_view CauseText(ledger::Cause cause) {
  const CauseName* c = FindCause(cause);
  return c == nullptr ? std::string_view() : c->name;
}

std::vector<std::string> FindingLines(const ledger::Reconciliation& r) {
  std::vector<std::string> lines;
  if (r.annex_older) lines.emplace_back(kAnnexOlder);
  if (r.communication_older) lines.emplace_back(kCommunicationOlder);
  if (r.communication_differs) lines.emplace_back(kCommunicationDiffers);
  if (r.later_record > 0)
    lines.push_back(std::string(kLaterRecord) + std::to_string(r.later_record));
  if (lines.empty()) lines.emplace_back(kAllCurrent);
  return lines;
}

std::string ReconcileStatus(const ledger::Reconciliation& r) {
  const int n = r.UnexplainedCount();
  if (n == 0) return std::string(kAllExplained);
  if (n == 1) return std::string(kOneUnexplained);
  return std::to_string(n) + std::string(kSomeUnexplained);
}

std::string CauseCell(const ReconciledFigure& f) {
  if (f.causes.empty()) return {};
  const ledger::CauseAmount* main = &f.causes.front();
  // Compares magnitudes, so -500 outranks 300.
  for (const ledger::CauseAmount& c : f.causes)
    if (std::llabs(c.amount.units()) > std::llabs(main->amount.units())) main = &c;
  const CauseName* name = FindCause(main->cause);
  std::string text(name == nullptr ? std::string_view() : name->screen);
  // The longest screen names, such as "anno precedente", have 15 characters, so with the mark they
  // just fill the column's 16 cells.
  if (f.causes.size() > 1) text += kMoreCauses;
  return text;
}

std::string ReconcileCell(const ReconciledFigure& f, const ReconcileColumn& c, char thousands) {
  switch (c.value) {
    case ReconcileValue::kLabel:
      return Left(FigureLabel(f.total), c.cells);
    case ReconcileValue::kCommunication:
      return Right(Whole(f.communication, thousands), c.cells);
    case ReconcileValue::kBooks:
      return Right(Cents(f.books, thousands), c.cells);
    case ReconcileValue::kDifference:
      return Right(Cents(f.difference, thousands), c.cells);
    case ReconcileValue::kCause:
      return Left(CauseCell(f), c.cells);
  }
  return {};
}

std::vector<std::string> ReconcilePrintLines(const ledger::Reconciliation& r,
                                             const ReconcileHeading& heading, char thousands) {
  std::vector<std::string> lines;
  lines.push_back("QUADRATURA COMUNICAZIONE ANNUALE DATI IVA - ANNO " + heading.year + "   " +
                  std::string(kRecordNumberText.text) + std::to_string(heading.record_number));
  lines.push_back(std::string(kCompanyText.text) + heading.company);
  lines.emplace_back();
  for (const std::string& finding : FindingLines(r)) lines.push_back(finding);
  lines.emplace_back();
  std::string head;
  Put(head, kPrintLabel, "Cifra");
  for (const PrintColumn* c : {&kPrintCommunication, &kPrintBooks, &kPrintDifference})
    PutRight(head, *c, std::string(c->heading));
  lines.push_back(head);
  for (const ReconciledFigure& f : r.figures) {
    std::string row;
    Put(row, kPrintLabel, std::string(FigureLabel(f.total)));
    PutRight(row, kPrintCommunication, Whole(f.communication, thousands));
    PutRight(row, kPrintBooks, Cents(f.books, thousands));
    PutRight(row, kPrintDifference, Cents(f.difference, thousands));
    lines.push_back(Trimmed(row));
    // Puts the amount in the difference column, so causes and remainder line up under the
    // difference they break down.
    const auto under = [&](std::string_view name, basic::Amount amount) {
      std::string line;
      Put(line, kPrintCauseName, std::string(name));
      PutRight(line, kPrintDifference, Cents(amount, thousands));
      lines.push_back(Trimmed(line));
    };
    for (const ledger::CauseAmount& c : f.causes) under(CauseText(c.cause), c.amount);
    if (!f.Agrees()) under(kUnexplainedName, f.unexplained);
  }
  lines.emplace_back();
  lines.push_back(ReconcileStatus(r));
  return lines;
}

std::vector<shared::CsvRow> ReconcileRows(const ledger::Reconciliation& r) {
  std::vector<shared::CsvRow> rows;
  shared::CsvRow header = {"cifra", "comunicazione", "contabilit\x85", "differenza"};
  // The rows below walk kCauseNames in the same order, which keeps each amount under its heading:
  // 4 + 7 + 1 = 12 columns.
  for (const CauseName& c : kCauseNames) header.emplace_back(c.name);
  header.emplace_back(kUnexplainedName);
  rows.push_back(header);
  for (const ReconciledFigure& f : r.figures) {
    shared::CsvRow row = {std::string(FigureLabel(f.total)), shared::CsvAmount(f.communication),
                          shared::CsvAmount(f.books), shared::CsvAmount(f.difference)};
    for (const CauseName& name : kCauseNames) {
      // Entries with the same cause are added up; a cause the figure lacks stays zero.
      basic::Amount amount;
      for (const ledger::CauseAmount& c : f.causes)
        if (c.cause == name.cause) amount += c.amount;
      row.push_back(shared::CsvAmount(amount));
    }
    // Written for agreeing figures too, so rows keep the header's width, where the print leaves
    // the line out.
    row.push_back(shared::CsvAmount(f.unexplained));
    rows.push_back(row);
  }
  return rows;
}

}  // namespace suite::ziduzo
