#include "closing/vatclose.h"

#include "closing/vatclose_archives.h"
#include "closing/print_route.h"
#include "closing/pro_rata.h"
#include "closing/report_codes.h"
#include "ledger/archive_names.h"
#include "runtime/basic/text.h"
#include "runtime/error.h"
#include "runtime/input/console.h"
#include "runtime/input/keys.h"
#include "shared/error_trap.h"
#include "shared/frame.h"
#include "shared/program_main.h"

namespace suite::closing {
namespace {

constexpr int kCompanyNameItem = 2;

void Show(core::Runtime& rt, int row, int column, std::string_view text, bool prompt) {
  const handover::ColourName colour = prompt ? handover::kPromptColour : handover::kNormalColour;
  input::SetTextColour(rt.console, rt.block.colour[colour]);
  rt.console.screen.PrintAt(row, column, text);
  input::SetTextColour(rt.console, rt.block.colour[handover::kNormalColour]);
  input::ConsoleRefresh(rt.console);
}

// "D" or "P", whatever else is typed meanwhile.
char ClosingType(core::Runtime& rt) {
  Show(rt, kQuestionRow, kQuestionColumn, kQuestionText, false);
  for (;;) {
    const std::string key = basic::UpperCase(input::PollKey(rt.console));
    if (key == "D" || key == "P") return key[0];
  }
}

void WaitForEnter(core::Runtime& rt) {
  Show(rt, kDeviceRow, kDeviceColumn, kDeviceText, false);
  while (input::PollKey(rt.console) != input::key::kEnter) {
  }
}

}  // namespace

std::string ProRataChangeText(std::int16_t before, std::int16_t after) {
  return "Pro-rata: " + std::to_string(before) + " -> " + std::to_string(after);
}

ReportSetup SetupFrom(core::Runtime& rt, const ledger::AnnexSummary& summary) {
  const handover::SharedBlock& b = rt.block;
  ReportSetup s;
  s.work_date = b.work_date;
  s.company_name = b.company_data[kCompanyNameItem];
  s.line_start = b.print_ctl_line_start;
  s.title_on = b.print_ctl_title_on;
  s.title_off = b.print_ctl_title_off;
  s.rule_start = b.print_ctl_rule_start;
  s.printer_code = b.printer_code;
  shared::Attempt(rt, [&] {
    if (b.current_printer < 0 || b.current_printer >= handover::SharedBlock::kPrinters)
      Raise(kSubscriptRange, "CurrentPrinter " + std::to_string(b.current_printer));
    s.page_length = b.printer_page_length[static_cast<std::size_t>(b.current_printer)];
  });
  s.amount_format = b.amount_format;
  s.thousands = static_cast<char>(b.amount_separator1);
  s.decimals = static_cast<char>(b.amount_separator2);
  s.consumer_taxable = summary.consumer_taxable;
  s.consumer_vat = summary.consumer_vat;
  s.subject_taxable = summary.subject_taxable;
  s.subject_vat = summary.subject_vat;
  return s;
}

void RunVatClose(core::Runtime& rt) {
  // An archive given up in the box (locked, cut short, its index of
  // another file) would make a summary of zeros, or a pro-rata value from
  // part of the year: the closing goes back to the menu instead.
  const bool codes_open = OpenClosingArchive(rt, ledger::Archive::kVatCodes);
  shared::DrawTitleBar(rt, shared::Program::kVatClose);
  Show(rt, kReminderRow, kReminderColumn, kReminderText, true);

  if (!codes_open || !OpenClosingArchives(rt)) shared::ProgramExit(rt, kSuccessor);
  const ledger::AnnexSummary summary = ReadSummary(rt);
  const std::int16_t setting = ReadProRataSetting(rt);
  if (setting != 0) {
    const char type = ClosingType(rt);
    Show(rt, kReadingRow, kReadingColumn, kReadingText, true);
    if (type == 'D') {
      const FinalClosingResult closed = FinalClosing(rt, setting);
      Show(rt, kProRataRow, kProRataColumn,
           ProRataChangeText(setting, closed.written.value_or(setting)), false);
    }
  }

  WaitForEnter(rt);
  const PrintRoute route = BeginPrint(rt);
  if (route.ready) {
    const std::vector<ReportCode> codes = ReadReportCodes(rt);
    PrinterOutput out(rt);
    ClosingReport(out, SetupFrom(rt, summary), codes);
  }
  EndPrint(rt, route);
  shared::ProgramExit(rt, kSuccessor);
}

int VatCloseMain() { return shared::RunProgram(shared::Program::kVatClose, RunVatClose); }

}  // namespace suite::closing
