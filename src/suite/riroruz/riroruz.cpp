#include "suite/riroruz/riroruz.h"

#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "runtime/error.h"
#include "runtime/input/choice_box.h"
#include "runtime/input/console.h"
#include "shared/colour.h"
#include "shared/frame.h"
#include "shared/program_main.h"
#include "shared/statements.h"
#include "suite/riroruz/screen.h"

namespace suite::riroruz {
namespace {

using shared::Colour;

// The suite-wide values of the configuration (the menu shows itself in
// their colours too).
void CopySettings(handover::SharedBlock& block, const handover::SharedBlock& s) {
  block.work_date = s.work_date;
  block.workstation_no = s.workstation_no;
  block.arc_fix_flag = s.arc_fix_flag;
  block.printer_code = s.printer_code;
  block.current_printer = s.current_printer;
  block.printer_width = s.printer_width;
  block.printer_page_length = s.printer_page_length;
  block.colour = s.colour;
  block.currency = s.currency;
  block.amount_format = s.amount_format;
  block.amount_separator1 = s.amount_separator1;
  block.amount_separator2 = s.amount_separator2;
  block.print_ctl_line_start = s.print_ctl_line_start;
  block.print_ctl_title_on = s.print_ctl_title_on;
  block.print_ctl_title_off = s.print_ctl_title_off;
  block.print_ctl_rule_start = s.print_ctl_rule_start;
}

// "01  ALFA SRL".
std::string CodeAndName(const MenuCompany& company) {
  return company.code + std::string(kCodeNameGap) + company.company_data[2];
}

void DrawScreen(core::Runtime& rt, const MenuCompany* company) {
  // The error box leaves its own colours selected.
  input::SetTextColour(rt.console, Colour(rt, handover::kNormalColour));
  input::SetBackColour(rt.console, Colour(rt, handover::kStartBackColour));
  shared::DrawTitleBar(rt, shared::Program::kRiroruz);
  rt.block.help_step = company == nullptr ? kStepCompanyList : kStepProgramList;
  screen::Screen& s = rt.console.screen;
  if (company != nullptr) {
    shared::DrawScreen(s, kCompanyScreen);
    s.PrintAt(kCompanyText.row, kCompanyText.EndColumn(), CodeAndName(*company));
    s.PrintAt(kWorkDateText.row, kWorkDateText.EndColumn(), rt.block.work_date);
  }
  input::StatusLine(rt.console, " " + kListKeys.Line(kListKeyGap), kListKeysRow);
}

// "Confermi (S/N) " until S or N (Esc counts as N); true for S.
bool ConfirmEnd(core::Runtime& rt) {
  const std::vector<std::string> lines(std::begin(kEndQuestion), std::end(kEndQuestion));
  rt.block.help_step = kStepEndQuestion;
  for (;;) {
    const std::optional<EndAnswer> answer = kEndAnswers.ActionOf(
        input::MessageBox(rt.console, lines, static_cast<int>(lines.size()), 0, 0, 0));
    if (answer) return *answer == EndAnswer::kEnd;
    input::RejectBeep(rt.console);
  }
}

[[noreturn]] void EndSuite(core::Runtime& rt) {
  rt.console.screen.Clear();
  input::ConsoleRefresh(rt.console);
  throw shared::ProgramEnded{0, {}};
}

// Raises 71 while the company's drive cannot be used.
void CheckDrive(const core::Runtime& rt, const MenuCompany& company) {
  const char letter = company.data_drive[0];
  if (!rt.drives.IsMapped(letter))
    Raise(kDiskNotReady, std::string("drive ") + letter + " not mapped");
  std::error_code ec;
  if (!std::filesystem::is_directory(rt.drives.HostRoot(letter), ec))
    Raise(kDiskNotReady, rt.drives.HostRoot(letter).string());
}

int CompanyIndex(const MenuConfig& config, const std::string& code) {
  for (std::size_t i = 0; i < config.companies.size(); ++i)
    if (config.companies[i].code == code) return static_cast<int>(i) + 1;
  return 1;
}

int EntryIndex(core::Runtime& rt, const std::vector<MenuItem>& items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    const MenuItem& item = items[i];
    if (item.program == shared::FrameStateOf(rt).started_by &&
        (item.param.empty() || item.param == rt.block.next_program_param))
      return static_cast<int>(i) + 1;
  }
  return 1;
}

// The program chosen for a company; returns when the user goes back.
void ProgramList(core::Runtime& rt, const MenuConfig& config, const MenuCompany& company,
                 const std::vector<MenuItem>& items, int& current) {
  std::vector<std::string> captions;
  for (const MenuItem& item : items) captions.emplace_back(item.caption);
  for (;;) {
    DrawScreen(rt, &company);
    const int chosen =
        input::ChoiceBox(rt.console, captions, static_cast<int>(captions.size()), current,
                         kProgramWidth, kListTop - 1, 0, 0, kProgramListTitle);
    if (chosen == 0) return;
    current = chosen;
    const MenuItem& item = items[static_cast<std::size_t>(chosen - 1)];
    FillBlock(rt.block, config, company, item);
    shared::HandOver(rt, item.program);  // back here only when the user gave up
  }
}

}  // namespace

std::vector<MenuItem> MenuItems() {
  std::vector<MenuItem> items;
  for (const shared::ProgramTraits& row : shared::AllPrograms())
    for (const shared::MenuEntry& entry : row.menu_entries)
      items.push_back(MenuItem{entry.caption, row.name, entry.param});
  return items;
}

void FillBlock(handover::SharedBlock& block, const MenuConfig& config, const MenuCompany& company,
               const MenuItem& item) {
  CopySettings(block, config.settings);
  block.data_drive = company.data_drive;
  block.company_code = company.code;
  block.company_data = company.company_data;
  block.next_program_param = std::string(item.param);
}

void RunMenu(core::Runtime& rt, const MenuConfig& config) {
  CopySettings(rt.block, config.settings);

  std::vector<std::string> names;
  for (const MenuCompany& c : config.companies) names.push_back(CodeAndName(c));
  int company_index = CompanyIndex(config, rt.block.company_code);
  const std::vector<MenuItem> items = MenuItems();
  int entry_index = EntryIndex(rt, items);

  for (;;) {
    DrawScreen(rt, nullptr);
    const int chosen = input::ChoiceBox(rt.console, names, static_cast<int>(names.size()),
                                        company_index, 0, kListTop, 0, 0, kCompanyListTitle);
    if (chosen == 0) {
      if (ConfirmEnd(rt)) EndSuite(rt);
      continue;
    }
    company_index = chosen;
    const MenuCompany& company = config.companies[static_cast<std::size_t>(chosen - 1)];
    if (!shared::RunStatement(rt, [&] { CheckDrive(rt, company); })) continue;
    ProgramList(rt, config, company, items, entry_index);
  }
}

void RunRiroruz(core::Runtime& rt) { RunMenu(rt, ReadMenuConfig(MenuConfigPath())); }

int Main(int, char**) { return shared::RunProgram(shared::Program::kRiroruz, RunRiroruz); }

}  // namespace suite::riroruz
