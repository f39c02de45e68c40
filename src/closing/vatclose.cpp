#include "closing/vatclose.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "closing/print_route.h"
#include "closing/pro_rata.h"
#include "closing/report_codes.h"
#include "closing/screen.h"
#include "closing/vatclose_archives.h"
#include "ledger/archive_names.h"
#include "ledger/table_hold.h"
#include "runtime/basic/text.h"
#include "runtime/error.h"
#include "runtime/input/console.h"
#include "shared/frame.h"
#include "shared/program_main.h"
#include "shared/program_table.h"
#include "shared/statements.h"

namespace suite::closing {
namespace {

constexpr int kCompanyNameItem = 2;

void Show(core::Runtime& rt, const shared::ScreenText& text, handover::ColourName colour) {
  input::SetTextColour(rt.console, rt.block.colour[colour]);
  shared::DrawScreen(rt.console.screen, std::span(&text, 1));
  input::SetTextColour(rt.console, rt.block.colour[handover::kNormalColour]);
  input::ConsoleRefresh(rt.console);
}

// The first key of `wanted` typed; every other key is passed over, and
// `passed_over`, when given, says on the status row what is wanted until
// one is typed.
ClosingKey AwaitKey(core::Runtime& rt, std::initializer_list<ClosingKey> wanted,
                    std::string_view passed_over = {}) {
  bool told = false;
  for (;;) {
    const std::string typed = input::PollKey(rt.console);
    if (typed.empty()) continue;
    const std::optional<ClosingKey> key = kKeys.ActionOf(basic::UpperCase(typed));
    if (key && std::ranges::find(wanted, *key) != wanted.end()) {
      if (told) {
        input::StatusLine(rt.console, "", kStatusRow);
        shared::ShowHelpKey(rt, shared::Program::kVatClose);
      }
      return *key;
    }
    if (!passed_over.empty() && !told) {
      input::StatusLine(rt.console, passed_over, kStatusRow);
      told = true;
    }
  }
}

std::string ProRataChangeText(std::int16_t before, std::int16_t after) {
  return std::string(kProRataChange.text) + std::to_string(before) + " -> " + std::to_string(after);
}

}  // namespace

int PageLengthOf(const handover::SharedBlock& block) {
  if (block.current_printer < 0 || block.current_printer >= handover::SharedBlock::kPrinters)
    Raise(kSubscriptRange, "CurrentPrinter " + std::to_string(block.current_printer));
  return block.printer_page_length[static_cast<std::size_t>(block.current_printer)];
}

ReportSetup SetupFrom(const handover::SharedBlock& block, const ledger::AnnexSummary& summary,
                      int page_length) {
  ReportSetup s;
  s.work_date = block.work_date;
  s.company_name = block.company_data[kCompanyNameItem];
  s.line_start = block.print_ctl_line_start;
  s.title_on = block.print_ctl_title_on;
  s.title_off = block.print_ctl_title_off;
  s.rule_start = block.print_ctl_rule_start;
  s.printer_code = block.printer_code;
  s.page_length = page_length;
  s.amount_format = block.amount_format;
  s.thousands = static_cast<char>(block.amount_separator1);
  s.decimals = static_cast<char>(block.amount_separator2);
  s.consumer_taxable = summary.consumer_taxable;
  s.consumer_vat = summary.consumer_vat;
  s.subject_taxable = summary.subject_taxable;
  s.subject_vat = summary.subject_vat;
  return s;
}

ReportSetup SetupFrom(core::Runtime& rt, const ledger::AnnexSummary& summary) {
  const int page_length =
      shared::RunStatement(rt, [&] { return PageLengthOf(rt.block); }).value_or(0);
  return SetupFrom(rt.block, summary, page_length);
}

void RunVatClose(core::Runtime& rt) {
  const std::string_view successor = shared::Successor(shared::Program::kVatClose);
  // An archive given up in the box (locked, cut short, its index of
  // another file) would make a summary of zeros, or a pro-rata value from
  // part of the year: the closing goes back to the menu instead.
  const shared::Result<> codes_open = OpenClosingArchive(rt, ledger::Archive::kVatCodes);
  shared::DrawTitleBar(rt, shared::Program::kVatClose);
  Show(rt, kReminder, handover::kPromptColour);

  if (!codes_open || !OpenClosingArchives(rt)) shared::ProgramExit(rt, successor);
  const ledger::AnnexSummary summary = ReadSummary(rt);
  const std::int16_t setting = ReadProRataSetting(rt);
  ClosingKey type = ClosingKey::kProvisional;
  std::string closing = "riepilogo annuale";  // what the menu is told, without the pro-rata rule
  if (setting != 0) {
    Show(rt, kQuestion, handover::kNormalColour);
    rt.block.help_step = kStepClosingType;
    type = AwaitKey(rt, {ClosingKey::kFinal, ClosingKey::kProvisional, ClosingKey::kLeave},
                    kQuestionKeysText);
    // Nothing is written before the answer: leaving is safe here.
    if (type == ClosingKey::kLeave) shared::ProgramExit(rt, successor);
    Show(rt, kReading, handover::kPromptColour);
    closing = "chiusura provvisoria";
  }
  // The pass and the summary read one version of the codes.
  const shared::Result<ledger::TableHold> held =
      ledger::TakeTableHold(rt, ledger::Archive::kVatCodes);
  if (!held) shared::ProgramExit(rt, successor);
  if (type == ClosingKey::kFinal) {
    const FinalClosingResult closed = FinalClosing(rt, setting);
    const std::string change = ProRataChangeText(setting, closed.written.value_or(setting));
    Show(rt, {kProRataChange.row, kProRataChange.column, change}, handover::kNormalColour);
    closing = "chiusura definitiva, pro-rata " +
              std::to_string(closed.written.value_or(setting));  // as the screen says
  }

  Show(rt, kDevicePrompt, handover::kNormalColour);
  rt.block.help_step = kStepDevice;
  AwaitKey(rt, {ClosingKey::kPrint});
  const PrintRoute route = BeginPrint(rt);
  std::vector<ReportCode> codes;
  ReportSetup setup;
  if (route.ready) {
    codes = ReadReportCodes(rt);
    ledger::ReleaseTableHold(rt, *held);
    PrinterOutput out(rt);
    setup = SetupFrom(rt, summary);
    ClosingReport(out, setup, codes);
  }
  EndPrint(rt, route);
  // The CSV copy once the print is out, so a box for the export folder
  // never holds the print back.
  if (route.ready)
    shared::ExportReport(
        rt, shared::ExportFileName(kSummaryExportName, rt.block.company_code, rt.block.work_date),
        SummaryRows(setup, codes));
  rt.block.SetExitSummary(closing + (route.ready ? "" : ", riepilogo non stampato"));
  shared::ProgramExit(rt, successor);
}

int Main(int, char**) { return shared::RunProgram(shared::Program::kVatClose, RunVatClose); }

}  // namespace suite::closing
