#include "suite/riroruz/riroruz.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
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

// The block's working date (month, day, year) as the user reads dates:
// "12-31-2003" -> "31/12/2003". A text of another form is shown as it is.
std::string ShownDate(std::string_view work_date) {
  if (work_date.size() != 10) return std::string(work_date);
  return std::string(work_date.substr(3, 2)) + "/" + std::string(work_date.substr(0, 2)) + "/" +
         std::string(work_date.substr(6, 4));
}

// `status`: the summary the status line holds, empty for none.
void DrawScreen(core::Runtime& rt, const MenuCompany* company, const std::string& status) {
  // The error box leaves its own colours selected.
  input::SetTextColour(rt.console, Colour(rt, handover::kNormalColour));
  input::SetBackColour(rt.console, Colour(rt, handover::kStartBackColour));
  shared::DrawTitleBar(rt, shared::Program::kRiroruz);
  rt.block.help_step = company == nullptr ? kStepCompanyList : kStepProgramList;
  screen::Screen& s = rt.console.screen;
  if (company != nullptr) {
    shared::DrawScreen(s, kCompanyScreen);
    s.PrintAt(kCompanyText.row, kCompanyText.EndColumn(), CodeAndName(*company));
    s.PrintAt(kWorkDateText.row, kWorkDateText.EndColumn(), ShownDate(rt.block.work_date));
  }
  input::StatusLine(rt.console, " " + kListKeys.Line(kListKeyGap), kListKeysRow);
  if (!status.empty()) {
    input::SetTextColour(rt.console, Colour(rt, handover::kPromptColour));
    input::StatusLine(rt.console, status, kStatusRow);
    input::SetTextColour(rt.console, Colour(rt, handover::kNormalColour));
  }
}

// `text` in lines of at most `width` characters, broken after a blank
// where there is one.
std::vector<std::string> Wrapped(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  while (text.size() > width) {
    std::size_t cut = text.rfind(' ', width);
    if (cut == std::string_view::npos || cut == 0) cut = width;
    lines.emplace_back(text.substr(0, cut));
    text.remove_prefix(cut);
    if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  lines.emplace_back(text);
  return lines;
}

// The summary the last program left, taken out of the block: it is shown
// once. What the status line holds; a summary too long for it is shown
// whole in a box, over the program list, and the line stays empty.
std::string TakeSummary(core::Runtime& rt, const MenuCompany* company) {
  std::string summary = std::move(rt.block.exit_summary);
  rt.block.exit_summary.clear();
  if (summary.size() <= static_cast<std::size_t>(kStatusWidth)) return summary;
  DrawScreen(rt, company, "");
  const std::vector<std::string> lines = Wrapped(summary, kSummaryBoxWidth);
  input::MessageBox(rt.console, lines, static_cast<int>(lines.size()), 0, 0, 0);
  return {};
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

// The company's place in the list, from 1; 0 when the configuration has
// no company of that code.
int CompanyIndex(const MenuConfig& config, const std::string& code) {
  for (std::size_t i = 0; i < config.companies.size(); ++i)
    if (config.companies[i].code == code) return static_cast<int>(i) + 1;
  return 0;
}

// True when the block comes back from a program of the suite (not from
// the menu itself, not a fresh session).
bool BackFromProgram(core::Runtime& rt) {
  const shared::ProgramTraits* ran = shared::FindProgram(shared::FrameStateOf(rt).started_by);
  return ran != nullptr && !ran->is_menu;
}

// The entry of the program that ran last. A program the list does not
// offer is found through the one that hands on to it (the telematic file
// through the form program).
int EntryIndex(core::Runtime& rt, const std::vector<MenuItem>& items) {
  std::string_view ran = shared::FrameStateOf(rt).started_by;
  const auto offered = [&](std::string_view name) {
    for (const MenuItem& item : items)
      if (item.program == name) return true;
    return false;
  };
  if (!offered(ran))
    for (const shared::ProgramTraits& row : shared::AllPrograms())
      if (row.hands_on_to == ran && offered(row.name)) ran = row.name;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const MenuItem& item = items[i];
    if (item.program == ran && (item.param.empty() || item.param == rt.block.next_program_param))
      return static_cast<int>(i) + 1;
  }
  return 1;
}

// The program chosen for a company; returns when the user goes back.
// `status` is the status line, emptied when a program is started.
void ProgramList(core::Runtime& rt, const MenuConfig& config, const MenuCompany& company,
                 const std::vector<MenuItem>& items, int& current, std::string& status) {
  std::vector<std::string> captions;
  for (const MenuItem& item : items) captions.emplace_back(item.caption);
  for (;;) {
    DrawScreen(rt, &company, status);
    const int chosen =
        input::ChoiceBox(rt.console, captions, static_cast<int>(captions.size()), current,
                         kProgramWidth, kListTop - 1, 0, 0, kProgramListTitle);
    if (chosen == 0) return;
    current = chosen;
    status.clear();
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
  block.exit_summary.clear();  // a program that says nothing leaves nothing
}

void RunMenu(core::Runtime& rt, const MenuConfig& config) {
  CopySettings(rt.block, config.settings);

  std::vector<std::string> names;
  for (const MenuCompany& c : config.companies) names.push_back(CodeAndName(c));
  const int returned_to = CompanyIndex(config, rt.block.company_code);
  int company_index = std::max(returned_to, 1);
  const std::vector<MenuItem> items = MenuItems();
  int entry_index = EntryIndex(rt, items);
  // Back from a program: its company's program list, at once.
  bool open_programs = returned_to > 0 && BackFromProgram(rt);
  std::string status = TakeSummary(
      rt, open_programs ? &config.companies[static_cast<std::size_t>(returned_to - 1)] : nullptr);

  for (;;) {
    if (!open_programs) {
      DrawScreen(rt, nullptr, status);
      const int chosen = input::ChoiceBox(rt.console, names, static_cast<int>(names.size()),
                                          company_index, 0, kListTop, 0, 0, kCompanyListTitle);
      if (chosen == 0) {
        if (ConfirmEnd(rt)) EndSuite(rt);
        continue;
      }
      company_index = chosen;
    }
    open_programs = false;
    const MenuCompany& company = config.companies[static_cast<std::size_t>(company_index - 1)];
    if (!shared::RunStatement(rt, [&] { CheckDrive(rt, company); })) continue;
    ProgramList(rt, config, company, items, entry_index, status);
  }
}

void RunRiroruz(core::Runtime& rt) { RunMenu(rt, ReadMenuConfig(MenuConfigPath())); }

int Main(int, char**) { return shared::RunProgram(shared::Program::kRiroruz, RunRiroruz); }

}  // namespace suite::riroruz
