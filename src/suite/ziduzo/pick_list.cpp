#include "suite/ziduzo/pick_list.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/communication_record.h"
#include "runtime/basic/text.h"
#include "runtime/index/command_text.h"
#include "runtime/input/choice_box.h"
#include "runtime/input/console.h"
#include "runtime/input/input_field.h"
#include "shared/archive/archive_library.h"
#include "shared/colour.h"
#include "shared/screen_table.h"
#include "shared/statements.h"
#include "suite/ziduzo/form_values.h"
#include "suite/ziduzo/screen.h"
#include "suite/ziduzo/screen_lines.h"
#include "suite/ziduzo/ziduzo_archives.h"

namespace suite::ziduzo {
namespace {

using ledger::CommunicationRecord;

constexpr char kMarkLeft = '\x10';   // 16, the current line's left mark
constexpr char kMarkRight = '\x11';  // 17, its right mark

void Tell(core::Runtime& rt, std::vector<std::string> lines) {
  input::MessageBox(rt.console, lines, static_cast<int>(lines.size()), 0, 0, 0);
}

bool IsYear(std::string_view text) {
  return text.size() == 4 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

constexpr int LineWidth() { return kListRight - kListLeft + 1; }

class CommunicationList {
 public:
  CommunicationList(core::Runtime& rt, const std::vector<CommunicationRecord>& records)
      : rt_(rt), records_(records) {}

  // The record chosen, 0 for the menu.
  std::int64_t Run() {
    Draw();
    std::string start;
    for (;;) {
      ShowKeyLine(rt_, kStartKeys.Line(kListKeyGap));
      std::string typed;
      SelectValueColours(rt_, true);
      input::InputField(rt_.console, typed, kStartYearText.EndColumn(), kStartYearText.row,
                        kStartYearCells, "N", start);
      SelectNormalColours(rt_);
      if (!typed.empty() && static_cast<unsigned char>(typed[0]) < ' ') {
        if (kStartKeys.ActionOf(typed) == StartAction::kLeave) return 0;
        continue;  // another key that leaves the field: the field again
      }
      const std::string year(basic::WithoutOuterBlanks(typed));
      if (!year.empty() && !IsYear(year)) {
        ShowStatus(rt_,
                   "Anno \"" + year + "\" non valido: quattro cifre (2003), o vuoto per tutte");
        continue;
      }
      start = year;
      const std::vector<std::int64_t> listed = Listed(year);
      if (listed.empty()) {
        ShowStatus(rt_, "Nessuna comunicazione dell'anno " + year + " o precedenti");
        continue;
      }
      ShowStatus(rt_, "");
      if (const std::int64_t chosen = Browse(listed)) return chosen;
      ClearLines();
    }
  }

 private:
  void Draw() {
    SelectNormalColours(rt_);
    screen::Screen& s = rt_.console.screen;
    shared::DrawScreen(s, kListScreen);
    s.PrintAt(kListCompanyText.row, kListCompanyText.EndColumn(),
              basic::LeftText(rt_.block.company_code + " " +
                                  std::string(basic::LeftText(rt_.block.company_data[2], 60)),
                              kListRight - kListCompanyText.EndColumn() + 1));
    SelectValueColours(rt_, true);
    s.PrintAt(kStartYearText.row, kStartYearText.EndColumn(),
              std::string(static_cast<std::size_t>(kStartYearCells), ' '));
    SelectNormalColours(rt_);
    for (const ListColumn& c : kListColumns) shared::DrawScreen(s, std::span(&c.heading, 1));
    s.PrintAt(kHeadingRow + 1, kListLeft,
              std::string(static_cast<std::size_t>(LineWidth()), kListRule));
    ClearLines();
  }

  void ClearLines() {
    SelectNormalColours(rt_);
    for (int i = 0; i < kListLines; ++i)
      rt_.console.screen.PrintAt(kFirstListRow + i, kListLeft,
                                 std::string(static_cast<std::size_t>(LineWidth()), ' '));
    rt_.console.screen.PrintAt(kPageText.row, kPageText.column,
                               std::string(kPageText.text.size() + 3, ' '));
  }

  // The records from the start year back (every one for an empty year),
  // in key order.
  std::vector<std::int64_t> Listed(const std::string& year) {
    std::vector<std::int64_t> listed;
    shared::IndexScan scan{.channel = kListSlot};
    if (!year.empty()) scan.from = YearKey(year);
    shared::ScanIndex(rt_, scan, [&](std::int64_t rec) { listed.push_back(rec); });
    return listed;
  }

  char Thousands() const {
    const int code = rt_.block.amount_separator1;
    return code > 0 && code < 256 ? static_cast<char>(code) : '.';
  }

  std::string ValueOf(const ListColumn& c, std::int64_t rec) const {
    const CommunicationRecord& r = records_[static_cast<std::size_t>(rec - 1)];
    const auto amount = [&](int field) {
      return ShownValue(r, *FindFormField(field), Thousands());
    };
    switch (c.value) {
      case ListValue::kNumber:
        return basic::RightText(std::string(5, ' ') + std::to_string(rec), c.cells);
      case ListValue::kYear:
        return std::string(r.Year());
      case ListValue::kTransmitted:
        return r.IsTransmitted() ? "SI" : "NO";
      case ListValue::kActiveTotal:
        return amount(static_cast<int>(ledger::Total::kActiveTotal));
      case ListValue::kVatDue:
        return amount(static_cast<int>(ledger::Total::kVatDue));
      case ListValue::kVatDeducted:
        return amount(static_cast<int>(ledger::Total::kVatDeducted));
    }
    return {};
  }

  // The cells of a line, columns kListLeft..kListRight.
  std::string LineText(std::int64_t rec) const {
    std::string line(static_cast<std::size_t>(LineWidth()), ' ');
    for (const ListColumn& c : kListColumns) {
      const std::string value = ValueOf(c, rec);
      line.replace(static_cast<std::size_t>(ValueColumn(c) - kListLeft), value.size(), value);
    }
    return line;
  }

  void PaintLine(int line, std::int64_t rec, bool current) {
    std::string text = LineText(rec);
    if (current) {
      text.front() = kMarkLeft;
      text.back() = kMarkRight;
      input::SetTextColour(rt_.console, shared::Colour(rt_, handover::kWindowColour));
      input::SetBackColour(rt_.console, shared::Colour(rt_, handover::kNormalColour));
    } else {
      SelectNormalColours(rt_);
    }
    rt_.console.screen.PrintAt(kFirstListRow + line, kListLeft, text);
    SelectNormalColours(rt_);
  }

  // The lines of page `page` (from 0) of `listed`.
  std::span<const std::int64_t> Page(const std::vector<std::int64_t>& listed, int page) const {
    const std::size_t first = static_cast<std::size_t>(page) * kListLines;
    return std::span(listed).subspan(first,
                                     std::min<std::size_t>(kListLines, listed.size() - first));
  }

  void ShowPage(std::span<const std::int64_t> lines, int page) {
    ClearLines();
    for (std::size_t i = 0; i < lines.size(); ++i) PaintLine(static_cast<int>(i), lines[i], false);
    rt_.console.screen.PrintAt(
        kPageText.row, kPageText.column,
        std::string(kPageText.text) + basic::RightText("   " + std::to_string(page + 1), 3));
  }

  // The record chosen on the lines, 0 back to the start key.
  std::int64_t Browse(const std::vector<std::int64_t>& listed) {
    ShowKeyLine(rt_, kBrowseKeys.Line(kListKeyGap));
    const int pages = static_cast<int>((listed.size() + kListLines - 1) / kListLines);
    int page = 0;
    int current = 0;
    std::span<const std::int64_t> lines = Page(listed, page);
    ShowPage(lines, page);
    for (;;) {
      PaintLine(current, lines[static_cast<std::size_t>(current)], true);
      const std::optional<BrowseAction> action = kBrowseKeys.ActionOf(input::WaitKey(rt_.console));
      if (!action) continue;
      const int count = static_cast<int>(lines.size());
      const int was = current;
      switch (*action) {
        case BrowseAction::kOpen:
          return lines[static_cast<std::size_t>(current)];
        case BrowseAction::kBack:
          return 0;
        case BrowseAction::kUp:
          current = current > 0 ? current - 1 : count - 1;
          break;
        case BrowseAction::kDown:
          current = current < count - 1 ? current + 1 : 0;
          break;
        case BrowseAction::kPageUp:
        case BrowseAction::kPageDown: {
          const int next = page + (*action == BrowseAction::kPageDown ? 1 : -1);
          if (next < 0 || next >= pages) break;
          page = next;
          current = 0;
          lines = Page(listed, page);
          ShowPage(lines, page);
          continue;
        }
      }
      if (current != was) PaintLine(was, lines[static_cast<std::size_t>(was)], false);
    }
  }

  core::Runtime& rt_;
  const std::vector<CommunicationRecord>& records_;
};

}  // namespace

Request ParseParam(std::string_view param) {
  if (param.find_first_not_of(' ') == std::string_view::npos) return {};
  const std::string_view prefix = ledger::kCommunicationHandOverPrefix;
  if (param.substr(0, prefix.size()) != prefix) return {Request::kBad, 0};
  std::string_view rest = param.substr(prefix.size());
  const size_t start = rest.find_first_not_of(' ');
  if (start == std::string_view::npos) return {Request::kBad, 0};
  rest = rest.substr(start);
  std::int64_t n = 0;
  for (const char c : rest) {
    if (c < '0' || c > '9' || n > 99999999) return {Request::kBad, 0};
    n = n * 10 + (c - '0');
  }
  if (n < 1) return {Request::kBad, 0};
  return {Request::kRecord, n};
}

std::int64_t ChooseCommunication(core::Runtime& rt) {
  const Request request = ParseParam(rt.block.next_program_param);
  if (request.kind == Request::kBad) {
    Tell(rt, {"Parametro non Valido", rt.block.next_program_param});
  } else if (request.kind == Request::kRecord) {
    const std::optional<std::int64_t> count = CountRecords(rt);
    if (!count) return 0;
    if (request.record <= *count) return request.record;
    Tell(rt, {"Comunicazione N. " + std::to_string(request.record) + " non Presente",
              "Comunicazioni in archivio: " + std::to_string(*count)});
  }
  return PickCommunication(rt);
}

std::int64_t PickCommunication(core::Runtime& rt) {
  const std::optional<std::vector<CommunicationRecord>> records = ReadCommunications(rt);
  if (!records) return 0;
  if (records->empty()) {
    Tell(rt, {"Nessuna Comunicazione", "per l'Azienda " + rt.block.company_code});
    return 0;
  }
  archive::ArchiveLibrary library(rt);
  const shared::Result<int> built = BuildListIndex(rt, library, *records);
  std::int64_t chosen = 0;
  if (built && *built != 0)
    Tell(rt, {"Indice non Creato", ListIndexName(rt) + ": stato " + std::to_string(*built)});
  else if (built)
    chosen = CommunicationList(rt, *records).Run();
  float number = 0;
  core::DbCommand(rt, index::CloseAll(), number);
  return chosen;
}

}  // namespace suite::ziduzo
