/*
 * Moves file 6 between the printer channel and a print file in the bridge directory, and lays out
 * print items to suit whichever it is. SelectPrinter leaves its decision in two places: the
 * caller's flag, which WriteRoute obeys, and BridgeActive, which PrintItem reads. The caller
 * therefore hands the flag and the choice on to WriteRoute unchanged. The printer list and the
 * request are opened through Opened, so their file number is freed when a statement fails.
 */
#include "shared/printer/routing.h"

#include <algorithm>
#include <array>
#include <span>

#include "runtime/basic/numbers.h"
#include "runtime/dos/closing_guard.h"
#include "runtime/error.h"
#include "runtime/input/choice_box.h"
#include "runtime/input/console.h"
#include "shared/environment.h"
#include "shared/printer/channel.h"

namespace suite::shared {
namespace {

constexpr std::array<std::string_view, 6> kBridgeTargets = {"*DOS", "*WIN",      "*DOC",
                                                            "*XLS", "*XLS_OPEN", "*CLP"};
constexpr std::array<std::string_view, 4> kTargetsWithoutList = {"*DOC", "*XLS", "*XLS_OPEN",
                                                                 "*CLP"};
constexpr std::string_view kListTitle = "Seleziona Stampante";
constexpr std::string_view kWindowTitle = "Stampa Documenti ZANTRO";
constexpr int kListWidth = 30, kListTop = 10, kListRows = 5, kListLeft = 20;

bool OneOf(std::string_view text, std::span<const std::string_view> set) {
  return std::find(set.begin(), set.end(), text) != set.end();
}

// PRINT #n of a number: its STR$ and a blank.
std::string NumberItem(std::int64_t value) { return basic::IntegerText(value) + " "; }

// RIGHT$(STR$(value + 999), 3).
std::string ThreeDigits(int value) {
  // Widening before the addition keeps a large int from overflowing. Only three digits survive, so
  // 1001 becomes 2000 and gives "000", the same as 1.
  const std::string text = basic::IntegerText(static_cast<std::int64_t>(value) + 999);
  return text.substr(text.size() > 3 ? text.size() - 3 : 0);
}

// A file of the table closed again however the statement ends.
class Opened {
 public:
  Opened(core::Runtime& rt, const std::string& name, dos::OpenMode mode)
      : number_(rt.files.FreeFile()), guard_(rt.files, number_) {
    // The guard is already a complete member here, so when Open throws its destructor still runs.
    // It is built from number_, which must stay declared before it.
    rt.files.Open(number_, name, dos::OpenOptions{.mode = mode});
  }
  int number() const { return number_; }
  // Closes now, so that a failure of the close is the statement's.
  void Close() { guard_.Close(); }

 private:
  int number_;
  dos::ClosingGuard guard_;
};

}  // namespace

// The printer routing's own library variable, kept in the Runtime's module
// states and cleared at every program start.
struct PrinterState {
  std::int16_t bridge_active = 0;
};

std::int16_t& BridgeActive(core::Runtime& rt) {
  return rt.modules.Of<PrinterState>().bridge_active;
}

std::string BridgeDirectory(const core::Runtime& rt) {
  std::string dir = VariableValue(rt.chain.variables, kBridgeVariable);
  if (dir.empty()) return std::string(kDefaultBridgeDirectory);
  const char last = dir.back();
  // "D:\PONTE" becomes "D:\PONTE\", while "D:" stays as it is and so means that drive's current
  // directory.
  if (last != '\\' && last != '/' && last != ':') dir += '\\';
  return dir;
}

bool IsBridgeTarget(std::string_view target) { return OneOf(target, kBridgeTargets); }

PrinterList ReadPrinterList(core::Runtime& rt) {
  const std::string name = BridgeDirectory(rt) + std::string(kPrinterListFile);
  std::vector<std::string> lines;
  {
    Opened list(rt, name, dos::OpenMode::kInput);
    while (!rt.files.Eof(list.number())) lines.push_back(rt.files.LineInput(list.number()));
    list.Close();
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  // Only blank lines at the end were dropped. One between two printers stays as an empty name, so
  // a printer's number is its line number in the file.
  if (lines.empty()) Raise(kFileNotFound, name + " lists no printer");
  if (lines.size() > static_cast<std::size_t>(kMaxPrinters)) lines.resize(kMaxPrinters);

  PrinterList list;
  for (std::string& line : lines) {
    if (!line.empty() && line[0] == '*') {
      line.erase(0, 1);
      // The name is not in the list yet, hence the plus one: a mark on the third line finds two
      // names and gives 3. Later marks lose their "*" too but do not move the default.
      if (list.default_number == 0) list.default_number = static_cast<int>(list.names.size()) + 1;
    }
    list.names.push_back(std::move(line));
  }
  return list;
}

void SelectPrinter(core::Runtime& rt, std::int16_t& bridge_flag, std::string_view target,
                   int& choice) {
  bridge_flag = 0;
  OpenPrinterChannel(rt);
  if (target == "*DOS" && rt.block.printer_code != kBridgePrinterCode) return;

  const PrinterList list = ReadPrinterList(rt);
  int chosen = std::max(list.default_number, 1);
  if (!OneOf(target, kTargetsWithoutList)) {
    const int count = static_cast<int>(list.names.size());
    chosen = input::ChoiceBox(rt.console, list.names, count, chosen, kListWidth, kListTop,
                              kListRows, kListLeft, kListTitle);
    if (chosen == 0) return;
  }

  // From here choice is changed even if the open below fails. bridge_flag is still 0 then, so
  // WriteRoute would only close file 6.
  choice = chosen;
  rt.files.Close(kPrinterChannel);
  const bool bridge = IsBridgeTarget(target);
  const std::string file =
      BridgeDirectory(rt) + std::string(bridge ? kBridgePrintFile : kOtherPrintFile);
  try {
    rt.files.Open(kPrinterChannel, file, dos::OpenOptions{.mode = dos::OpenMode::kOutput});
  } catch (const RuntimeError&) {
    OpenPrinterChannel(rt);
    throw;
  }
  bridge_flag = bridge ? -1 : 0;
  BridgeActive(rt) = bridge_flag;
}

void WriteRoute(core::Runtime& rt, std::int16_t bridge_flag, std::string_view target,
                std::string_view file_name, int choice, std::string_view extra) {
  // The print file has to be complete before a request announces it. If this close fails, no
  // request is written and BridgeActive keeps its value.
  rt.files.Close(kPrinterChannel);
  if (bridge_flag == 0) return;

  // The lines are put together before the request file is opened, so a CurrentPrinter out of range
  // fails without touching a request already there.
  std::vector<std::string> lines = {
      std::string(target),
      file_name.empty() ? std::string(kWindowTitle) : "FILE:" + FullName(rt, file_name),
      NumberItem(choice)};
  if (!extra.empty()) {
    lines.emplace_back(extra);
  } else if (target == "*DOS") {
    const std::int16_t printer = rt.block.current_printer;
    if (printer < 0 || printer >= handover::SharedBlock::kPrinters)
      Raise(kSubscriptRange, "CurrentPrinter " + std::to_string(printer));
    lines.push_back(
        NumberItem(rt.block.printer_page_length[static_cast<std::size_t>(printer)] + 1));
  }
  Opened request(rt, BridgeDirectory(rt) + std::string(kRequestFile), dos::OpenMode::kOutput);
  for (const std::string& line : lines) rt.files.PrintLine(request.number(), line);
  request.Close();

  BridgeActive(rt) = 0;
  rt.block.pending_input.insert(0, 1, '\r');
  input::ConsoleRefresh(rt.console);
}

// On the bridge, "TOTALE" at column 12 with second 0 becomes the line "TXT011999TOTALE". On the
// printer the same call only pads and prints, and second is ignored.
void PrintItem(core::Runtime& rt, std::string_view text, int column, int second) {
  if (BridgeActive(rt) != 0) {
    rt.files.PrintLine(kPrinterChannel,
                       "TXT" + ThreeDigits(column) + ThreeDigits(second) + std::string(text));
    return;
  }
  const std::int64_t at = std::max(column, 1);
  std::int64_t now = rt.files.Column(kPrinterChannel);
  std::string out;
  // With at = 12, a line standing at column 5 gets 7 blanks, and one at column 20 gets a line end
  // and 11 blanks. Setting now back to 1 also keeps at - now from going negative, which the cast
  // would turn into a huge count.
  if (now > at) {
    out = "\r\n";
    now = 1;
  }
  out.append(static_cast<std::size_t>(at - now), ' ');
  out += text;
  rt.files.Print(kPrinterChannel, out);
}

std::string FullName(const core::Runtime& rt, std::string_view name) {
  const std::size_t star = name.find('*');
  if (star == std::string_view::npos) return std::string(name);
  std::string dir = rt.drives.CurrentDirectoryText();
  // A root such as "C:\" already ends with the separator. In "C:\DATI", "*LISTA.TXT" becomes
  // "C:\DATI\LISTA.TXT".
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  std::string full(name);
  full.replace(star, 1, dir);
  return full;
}

}  // namespace suite::shared
