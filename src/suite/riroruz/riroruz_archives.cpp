#include "suite/riroruz/riroruz_archives.h"

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "runtime/basic/date.h"
#include "runtime/basic/limited_read.h"
#include "runtime/handover/block_file.h"

namespace suite::riroruz {
namespace {

constexpr std::string_view kSuiteNames[] = {
    "WorkDate",         "WorkstationNo",     "ArcFixFlag",        "PrinterCode",
    "CurrentPrinter",   "PrinterWidth",      "PrinterPageLength", "Colour",
    "CurrencyRate",     "CurrencyRounding",  "CurrencyDecimals",  "AmountFormat",
    "AmountSeparator1", "AmountSeparator2",  "PrintCtlLineStart", "PrintCtlTitleOn",
    "PrintCtlTitleOff", "PrintCtlRuleStart",
};
constexpr std::string_view kCompanyNames[] = {"DataDrive", "CompanyData"};

// Colours 1..7 when the file gives none: white text on blue, a yellow title;
// windows (the selection list, the rebuild box) black with white lines and
// red texts, the current line black on white; the error box red with a
// white frame, black message and yellow prompt. Every text stands on a
// background of another base colour, so it reads on 8-colour terminals
// too, and none relies on the terminal's own foreground or background, so
// a light or dark theme changes nothing.
constexpr std::int16_t kDefaultColours[8] = {0, 14, 15, 14, 4, 0, 1, 1};

struct Line {
  int number;  // in the file, from 1
  std::string text;
};

// One section as read: its lines, and the names (with index) it gives.
struct Section {
  int line = 0;      // of its heading; 0 for the lines before any heading
  std::string code;  // company code; empty for [suite]
  std::vector<Line> lines;
  std::set<std::pair<std::string, int>> given;  // (name, index or -1)
};

class Reader {
 public:
  explicit Reader(std::string source) : source_(std::move(source)) {}

  [[noreturn]] void Fail(int line, const std::string& message) const {
    std::string where = "file di configurazione del menu " + source_;
    if (line > 0) where += ", riga " + std::to_string(line);
    throw MenuConfigError(where + ": " + message);
  }

  // The block the section's lines describe, in the block file's forms.
  handover::SharedBlock Parse(const Section& section) const {
    std::string text;
    for (const Line& l : section.lines) text += l.text + "\n";
    try {
      return handover::ParseBlock(text);
    } catch (const handover::BlockFileError& e) {
      const int at = e.line() >= 1 && e.line() <= static_cast<int>(section.lines.size())
                         ? section.lines[static_cast<std::size_t>(e.line() - 1)].number
                         : section.line;
      std::string detail = e.what();
      const std::size_t colon = detail.find(": ");
      if (detail.starts_with("line ") && colon != std::string::npos) detail.erase(0, colon + 2);
      Fail(at, "valore non valido (" + detail + ")");
    }
  }

 private:
  std::string source_;
};

bool IsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

// "Colour(3)" -> ("Colour", 3); "WorkDate" -> ("WorkDate", -1). A malformed
// index keeps -1 and is left to the block parser to refuse.
std::pair<std::string, int> SplitName(std::string_view name) {
  const std::size_t open = name.find('(');
  if (open == std::string_view::npos || !name.ends_with(')'))
    return {std::string(name.substr(0, open)), -1};
  const std::string digits(name.substr(open + 1, name.size() - open - 2));
  const bool plain = !digits.empty() && digits.size() <= 4 &&
                     digits.find_first_not_of("0123456789") == std::string::npos;
  return {std::string(name.substr(0, open)), plain ? std::stoi(digits) : -1};
}

bool IsValidWorkDate(std::string_view date) {
  if (date.size() != 10 || date[2] != '-' || date[5] != '-') return false;
  for (std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
    if (date[i] < '0' || date[i] > '9') return false;
  const int month = std::stoi(std::string(date.substr(0, 2)));
  const int day = std::stoi(std::string(date.substr(3, 2)));
  const int year = std::stoi(std::string(date.substr(6, 4)));
  if (month < 1 || month > 12 || day < 1 || year < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

int LineOf(const Section& section, std::string_view name) {
  for (const Line& l : section.lines)
    if (l.text.compare(0, name.size() + 1, std::string(name) + "=") == 0) return l.number;
  return section.line;
}

void ApplySuiteDefaults(const Section& s, handover::SharedBlock& b) {
  auto given = [&](const char* name, int index = -1) { return s.given.count({name, index}) > 0; };
  if (!given("WorkDate")) b.work_date = basic::WorkDateText(basic::Today());
  if (!given("WorkstationNo")) b.workstation_no = 1;
  for (int i = 1; i < 8; ++i)
    if (!given("Colour", i)) b.colour[static_cast<std::size_t>(i)] = kDefaultColours[i];
  if (!given("CurrentPrinter")) b.current_printer = 1;
  for (int i = 0; i < handover::SharedBlock::kPrinters; ++i) {
    if (!given("PrinterWidth", i)) b.printer_width[static_cast<std::size_t>(i)] = 80;
    if (!given("PrinterPageLength", i)) b.printer_page_length[static_cast<std::size_t>(i)] = 66;
  }
  const handover::CurrencySetting defaults[] = {
      {1.0f, "0.01", 2}, {1936.27f, "1", 0}, {0.0f, "", 0}};
  for (int g = 1; g <= handover::SharedBlock::kCurrencyGroups; ++g) {
    handover::CurrencySetting& c = b.Currency(g);
    const handover::CurrencySetting& d = defaults[g - 1];
    if (!given("CurrencyRate", g)) c.rate = d.rate;
    if (!given("CurrencyRounding", g)) c.rounding = d.rounding;
    if (!given("CurrencyDecimals", g)) c.decimals = d.decimals;
  }
  if (!given("AmountFormat")) b.amount_format = 1;
  if (!given("AmountSeparator1")) b.amount_separator1 = '.';
  if (!given("AmountSeparator2")) b.amount_separator2 = ',';
}

}  // namespace

std::filesystem::path MenuConfigPath() {
  const char* configured = std::getenv("SUITE_MENU_CONFIG");
  if (configured != nullptr && *configured != '\0') return configured;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && *xdg != '\0') return std::filesystem::path(xdg) / "vatsuite" / "menu.conf";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home != nullptr ? home : ".") / ".config" / "vatsuite" / "menu.conf";
}

MenuConfig ParseMenuConfig(std::string_view text, const std::string& source) {
  const Reader reader(source);
  std::vector<Section> sections(1);  // [suite], also for lines before any heading
  std::size_t current = 0;
  std::set<std::string> codes;

  int number = 0;
  std::istringstream lines{std::string(text)};
  for (std::string line; std::getline(lines, line);) {
    ++number;
    std::string_view raw = line;
    if (raw.ends_with('\r')) raw.remove_suffix(1);
    const std::string trimmed = Trim(raw);
    if (trimmed.empty() || trimmed.front() == '#') continue;

    if (trimmed.front() == '[') {
      if (trimmed.back() != ']') reader.Fail(number, "intestazione di sezione senza \"]\"");
      const std::string inside = Trim(std::string_view(trimmed).substr(1, trimmed.size() - 2));
      const std::string keyword = Lower(inside.substr(0, inside.find(' ')));
      if (keyword == "suite" && inside.find(' ') == std::string::npos) {
        current = 0;
        continue;
      }
      if (keyword != "company")
        reader.Fail(number,
                    "sezione sconosciuta \"" + trimmed + "\" (ci sono [suite] e [company CODICE])");
      const std::string code = Trim(std::string_view(inside).substr(7));
      bool good = !code.empty() && code.size() <= 4;
      for (char c : code) good = good && IsAsciiAlnum(c);
      if (!good)
        reader.Fail(number,
                    "codice azienda non valido \"" + code + "\" (da 1 a 4 lettere o cifre)");
      if (!codes.insert(code).second) reader.Fail(number, "l'azienda " + code + " è già definita");
      sections.push_back(Section{number, code, {}, {}});
      current = sections.size() - 1;
      continue;
    }

    const std::size_t equals = raw.find('=');
    if (equals == std::string_view::npos)
      reader.Fail(number, "manca \"=\" (le righe sono Nome=valore)");
    const std::string name = Trim(raw.substr(0, equals));
    Section& section = sections[current];
    auto [base, index] = SplitName(name);
    bool known = false;
    if (current == 0) {
      for (std::string_view n : kSuiteNames) known = known || n == base;
    } else {
      for (std::string_view n : kCompanyNames) known = known || n == base;
    }
    if (!known)
      reader.Fail(number,
                  "nome sconosciuto \"" + name + "\" nella sezione " +
                      (current == 0 ? std::string("[suite]") : "[company " + section.code + "]"));
    section.given.insert({base, index});
    section.lines.push_back(Line{number, name + "=" + std::string(raw.substr(equals + 1))});
  }

  MenuConfig config;
  const Section& suite = sections[0];
  config.settings = reader.Parse(suite);
  ApplySuiteDefaults(suite, config.settings);
  if (suite.given.count({"WorkDate", -1}) && !IsValidWorkDate(config.settings.work_date))
    reader.Fail(LineOf(suite, "WorkDate"),
                "WorkDate deve essere una data valida nella forma MM-GG-AAAA");
  if (config.settings.workstation_no < 0)
    reader.Fail(LineOf(suite, "WorkstationNo"), "WorkstationNo deve essere un numero da 0 a 32767");

  for (std::size_t i = 1; i < sections.size(); ++i) {
    const Section& s = sections[i];
    const handover::SharedBlock parsed = reader.Parse(s);
    MenuCompany company;
    company.code = s.code;
    company.data_drive = parsed.data_drive;
    company.company_data = parsed.company_data;
    if (!s.given.count({"DataDrive", -1}))
      reader.Fail(s.line,
                  "l'azienda " + s.code + " non ha DataDrive (la lettera del disco dei dati)");
    const std::string& d = company.data_drive;
    if (d.size() != 1 || !((d[0] >= 'A' && d[0] <= 'Z') || (d[0] >= 'a' && d[0] <= 'z')))
      reader.Fail(LineOf(s, "DataDrive"), "DataDrive deve essere una lettera da A a Z");
    if (d[0] >= 'a') company.data_drive[0] = static_cast<char>(d[0] - 'a' + 'A');
    config.companies.push_back(std::move(company));
  }
  if (config.companies.empty())
    reader.Fail(0, "nessuna azienda configurata (serve almeno una sezione [company CODICE])");
  return config;
}

MenuConfig ReadMenuConfig(const std::filesystem::path& path) {
  const basic::LimitedRead read = basic::ReadFileLimited(path.string(), kMaxMenuConfigBytes);
  if (!read.opened)
    throw MenuConfigError("manca il file di configurazione del menu " + path.string() +
                          " (lo indica SUITE_MENU_CONFIG)");
  if (read.too_large)
    throw MenuConfigError("il file di configurazione del menu " + path.string() + " supera " +
                          basic::SizeText(kMaxMenuConfigBytes) + ", la dimensione massima");
  if (read.error != 0)
    throw MenuConfigError("il file di configurazione del menu " + path.string() + " non si legge");
  return ParseMenuConfig(read.text, path.string());
}

}  // namespace suite::riroruz
