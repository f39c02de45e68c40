#include "tables/table_printing.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/basic/text.h"
#include "runtime/error.h"
#include "shared/printer/channel.h"
#include "shared/printer/page_advance.h"
#include "shared/printer/printed_line.h"
#include "shared/printer/routing.h"
#include "shared/statements.h"

namespace suite::tables {
namespace {

constexpr std::string_view kTarget = "*DOS";
constexpr int kCompanyNameItem = 2;
constexpr int kHeaderLines = 6;  // what the page-break rule counts per page
constexpr int kDateColumn = 5;
constexpr int kHeadingColumn = 11;

// Characters `from` (from 1) to `from + count - 1` of a text, as far as it
// goes.
std::string_view Part(std::string_view text, std::size_t from, std::size_t count) {
  if (from > text.size()) return {};
  return text.substr(from - 1, count);
}

// WorkDate "MM-DD-YYYY" as "DD/MM/YYYY".
std::string PrintedDate(std::string_view work_date) {
  return std::string(Part(work_date, 4, 2)) + "/" + std::string(Part(work_date, 1, 2)) + "/" +
         std::string(Part(work_date, 7, 4));
}

using Line = shared::PrintedLine;

// A cell's text at its column; an empty cell adds nothing, not even the
// blanks before it.
void PutCell(Line& line, int column, std::string_view text) {
  if (!text.empty()) line.At(column, text);
}

class Printout {
 public:
  Printout(core::Runtime& rt, const TableGrid& grid) : rt_(rt), grid_(grid), d_(grid.description) {}

  void Run() {
    std::int16_t bridge = 0;
    int choice = 0;
    // Given up, the printout goes where the selection left it.
    static_cast<void>(
        shared::RunStatement(rt_, [&] { shared::SelectPrinter(rt_, bridge, kTarget, choice); }));
    ReadPrinter();
    narrow_ = !d_.print_heading.empty() && width_ < kNarrowPrintWidth;

    PageHeader();
    const int columns = grid_.ColumnCount();
    const int last_row = (grid_.used_cells + columns - 1) / columns;
    for (int row = 1; row <= last_row && !given_up_; ++row) {
      PrintLine(RowLine(row));
      if (page_length_ > 0 && ((row - 1) + kHeaderLines * pages_) % page_length_ == 0) {
        Advance(3, 1);
        PageHeader();
      }
    }
    Advance(page_length_,
            last_row + (page_length_ > 0 ? kHeaderLines % page_length_ : kHeaderLines));
    if (narrow_) Print(rt_.block.print_ctl_line_start);
    static_cast<void>(shared::RunStatement(
        rt_, [&] { shared::WriteRoute(rt_, bridge, kTarget, "", choice, ""); }));
    const std::string name = d_.export_name.empty() ? ExportNameOf("") : d_.export_name;
    shared::ExportReport(rt_,
                         shared::ExportFileName(name, rt_.block.company_code, rt_.block.work_date),
                         TableRows(grid_));
  }

 private:
  void ReadPrinter() {
    const handover::SharedBlock& b = rt_.block;
    // Given up, page length and width 0: no page breaks, wide print.
    static_cast<void>(shared::RunStatement(rt_, [&] {
      if (b.current_printer < 0 || b.current_printer >= handover::SharedBlock::kPrinters)
        Raise(kSubscriptRange, "CurrentPrinter " + std::to_string(b.current_printer));
      const auto printer = static_cast<std::size_t>(b.current_printer);
      page_length_ = b.printer_page_length[printer];
      width_ = b.printer_width[printer];
    }));
  }

  std::string RowLine(int row) const {
    const auto place = static_cast<std::size_t>((row - 1) % d_.rows_per_page);
    Line line;
    if (place < d_.row_labels.size()) PutCell(line, 1, d_.row_labels[place]);
    for (int c = 1; c <= grid_.ColumnCount(); ++c) {
      const TableColumn& column = d_.columns[static_cast<std::size_t>(c - 1)];
      PutCell(line, column.position + column.print_shift,
              basic::WithoutTrailingBlanks(grid_.At(row, c)));
    }
    return line.Text();
  }

  void PageHeader() {
    const handover::SharedBlock& b = rt_.block;
    PrintLine("");
    PrintLine(Line()
                  .At(kDateColumn, PrintedDate(b.work_date) + "   -   STAMPA TABELLE   -  " +
                                       b.company_data[kCompanyNameItem])
                  .Text());
    PrintLine("");
    PrintLine("");
    Line heading;
    heading.Control(b.print_ctl_title_on);
    if (!d_.print_heading.empty()) {
      if (narrow_) heading.Control(b.print_ctl_rule_start);
      PrintLine(heading.Control(d_.print_heading).Text());
      heading = Line();
    } else {
      PutCell(heading, kHeadingColumn, d_.heading);
    }
    PrintLine(heading.Control(b.print_ctl_title_off).Text());
    PrintLine("");
    ++pages_;
  }

  // The print statements; after Esc in the error box the rest is skipped.
  void Print(std::string_view text) {
    Statement([&] { rt_.files.Print(shared::kPrinterChannel, text); });
  }
  void PrintLine(std::string_view text) {
    Statement([&] { rt_.files.PrintLine(shared::kPrinterChannel, text); });
  }
  void Advance(int page_length, int lines_used) {
    Statement([&] { shared::PageAdvance(rt_.files, page_length, lines_used); });
  }
  template <typename F>
  void Statement(F&& statement) {
    if (!given_up_ && !shared::RunStatement(rt_, statement)) given_up_ = true;
  }

  core::Runtime& rt_;
  const TableGrid& grid_;
  const TableDescription& d_;
  int page_length_ = 0;
  int width_ = 0;
  bool narrow_ = false;
  int pages_ = 0;
  bool given_up_ = false;
};

}  // namespace

void PrintTable(core::Runtime& rt, const TableGrid& grid) { Printout(rt, grid).Run(); }

std::string ExportNameOf(std::string_view caption) {
  constexpr std::string_view kVerb = "Modifica ";
  if (caption.starts_with(kVerb)) caption.remove_prefix(kVerb.size());
  std::string name;
  for (const char c : caption) {
    if (c == ' ')
      name += '-';
    else if (c >= 'A' && c <= 'Z')
      name += static_cast<char>(c - 'A' + 'a');
    else
      name += c;
  }
  return name.empty() ? std::string("tabella") : name;
}

std::vector<shared::CsvRow> TableRows(const TableGrid& grid) {
  const TableDescription& d = grid.description;
  const int columns = grid.ColumnCount();
  std::vector<shared::CsvRow> rows(1, shared::CsvRow{"riga"});
  for (int c = 1; c <= columns; ++c) rows[0].push_back("colonna " + std::to_string(c));
  const int last_row = (grid.used_cells + columns - 1) / columns;
  for (int row = 1; row <= last_row; ++row) {
    const auto place = static_cast<std::size_t>((row - 1) % d.rows_per_page);
    std::string_view label;
    if (place < d.row_labels.size()) label = d.row_labels[place];
    const std::size_t first = label.find_first_not_of(' ');
    label = first == std::string_view::npos ? std::string_view()
                                            : basic::WithoutTrailingBlanks(label.substr(first));
    shared::CsvRow r{std::string(label)};
    for (int c = 1; c <= columns; ++c)
      r.emplace_back(basic::WithoutTrailingBlanks(grid.At(row, c)));
    rows.push_back(std::move(r));
  }
  return rows;
}

}  // namespace suite::tables
