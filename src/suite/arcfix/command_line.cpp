#include "suite/arcfix/command_line.h"

#include <algorithm>
#include <map>

#include "runtime/basic/text.h"

namespace suite::arcfix {
namespace {

constexpr std::string_view kHelp = R"(usage: arcfix [OPTIONS] [COMMAND LAYOUT ...]

Keeps the archives described by layout files (.TRK): lists, shows, changes,
adds and clears records and rebuilds an archive's index, always through the
archive library, so that the keys in the index follow every change.

Without a command it is the interactive utility: it asks for a layout,
lists its records (optionally under a filter), edits one record's fields,
stores, clears, rebuilds, and at the end returns to the menu (RIRORUZ).

Commands, for scripts (nothing is shown on a screen):
  list LAYOUT [FILTER=COND...]  one line per record, in the order of key 1
                                (record order for an archive without keys),
                                only those that pass every condition
  get LAYOUT REC                the line of record REC
  set LAYOUT REC FIELD=VALUE... changes fields of record REC and stores it
  add LAYOUT [FIELD=VALUE...]   stores a new record (other fields empty) and
                                prints its number
  clear LAYOUT REC              blanks record REC and drops its keys
  rebuild LAYOUT                rebuilds the archive's index from its records
  export LAYOUT [--format csv|json] [--decimal-comma] [FILTER=COND...]
                                every record for a spreadsheet, in the order
                                of list and under the same conditions; the
                                archive is only read, never written

  A line is the record number and then every field's text, separated by
  tabs. FIELD is a field number (1 = the first field) or a field's name.
  A value must suit its field: a number for numeric fields (with "." for
  decimals), DD/MM/YY for dates, S/N (T/F, 1/0) for logical fields.
  REC must be a record of the archive (1 to the record count).
  LAYOUT is read from TemplatePath, the first line of the workstation's
  path file DBGPATHn.SYS on the data drive (the data drive itself when
  there is none), as the programs read it.
  A condition is OPERAND OPERATOR OPERAND: 'text', a number, @An (field n
  of the archive as a number), $An or $An,start,length (as text); the
  operators are = <> > < >= <= and && (one text inside the other).
  Example: arcfix list CLIENTI.TRK "FILTER=\$A2 && 'ROSSI'" 'FILTER=@A5>=1000'

Export writes UTF-8 text on standard output: CSV by RFC 4180 (the default:
a header row of the layout's field names, fields separated by ",", CR LF
line ends, a field with the separator, a double quote or a line end put in
double quotes) or, with --format json, an array of objects keyed by the
field names. Text loses the blanks that pad it; dates are DD/MM/YYYY (the
year of a "D" field as stored; a text field of eight characters holding
DD/MM/YY gets the century 20 for a year below 20, else 19); numbers are
exact, with "." for decimals: amounts to their four decimals, singles as
the shortest decimal that reads back, trailing zeros dropped. With
--decimal-comma (CSV only) numbers take "," and fields are separated by
";", as an Italian spreadsheet expects. An archive with keys is exported
in the order of key 1 and without the records "clear" has blanked; an
archive without keys is exported record by record, blank records kept in
their place (there the place is the record's number).

Options (they win over the shared block):
  --drive X        the data drive (DataDrive)
  --company CC     the company code (CompanyCode), letters and digits
  --year YYYY      the working year (the year of WorkDate)
  --workstation N  the workstation number (WorkstationNo), 1 to 999;
                   1 when neither the block nor this option gives one
  --format F       export: csv (the default) or json
  --decimal-comma  export as CSV: "," in numbers, ";" between fields
  --help           this text

Environment:
  SUITE_DRIVE_X    host directory holding DOS drive X (A..Z)
  SUITE_BLOCK      the shared-block file: DataDrive, CompanyCode, WorkDate,
                   WorkstationNo and the colours come from it; a script
                   without one gives at least --drive
  SUITE_KEYS, SUITE_SCREEN_DIR, SUITE_NO_CHAIN
                   as for every program of the suite (interactive only)

Texts are printed in UTF-8 and values are taken in UTF-8; archives hold
code page 437, and a value with a character the code page lacks is refused.

Exit status: 0 done; 1 the archive could not be read or written as asked
(the message names the failure); 2 the command line cannot be carried out
(unknown command, missing item, record number out of range, unknown field,
unsuitable value, filter that cannot be read).
)";

struct VerbInfo {
  Verb verb;
  bool record;       // takes REC after LAYOUT
  bool assignments;  // takes FIELD=VALUE items
  bool filters;      // takes FILTER= items
};

const std::map<std::string, VerbInfo, std::less<>>& Verbs() {
  static const std::map<std::string, VerbInfo, std::less<>> verbs = {
      {"list", {Verb::kList, false, false, true}},
      {"get", {Verb::kGet, true, false, false}},
      {"set", {Verb::kSet, true, true, false}},
      {"add", {Verb::kAdd, false, true, false}},
      {"clear", {Verb::kClear, true, false, false}},
      {"rebuild", {Verb::kRebuild, false, false, false}},
      {"export", {Verb::kExport, false, false, true}},
  };
  return verbs;
}

bool AllOf(std::string_view text, bool (*ok)(char)) {
  return !text.empty() && std::all_of(text.begin(), text.end(), ok);
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

void SetOption(CommandLine& line, std::string_view name, const std::string& value) {
  if (name == "drive") {
    if (value.size() != 1 || !IsAlnum(value[0]) || IsDigit(value[0]))
      throw UsageError("--drive takes one drive letter, not \"" + value + "\"");
    line.drive = static_cast<char>(value[0] & ~0x20);
  } else if (name == "company") {
    if (!AllOf(value, IsAlnum) || value.size() > 8)
      throw UsageError("--company takes 1 to 8 letters or digits, not \"" + value + "\"");
    line.company = value;
  } else if (name == "year") {
    if (value.size() != 4 || !AllOf(value, IsDigit))
      throw UsageError("--year takes four digits, not \"" + value + "\"");
    line.year = value;
  } else if (name == "format") {
    const std::string format = basic::UpperCase(value);
    if (format != "CSV" && format != "JSON")
      throw UsageError("--format takes csv or json, not \"" + value + "\"");
    line.format = format == "CSV" ? ExportFormat::kCsv : ExportFormat::kJson;
  } else if (name == "workstation") {
    if (!AllOf(value, IsDigit) || value.size() > 3 || std::stoi(value) < 1)
      throw UsageError("--workstation takes a number from 1 to 999, not \"" + value + "\"");
    line.workstation = std::stoi(value);
  } else {
    throw UsageError("unknown option --" + std::string(name) + " (arcfix --help tells the usage)");
  }
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  std::vector<std::string> items;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      line.verb = Verb::kHelp;
      return line;
    }
    if (arg.rfind("--", 0) != 0) {
      items.push_back(arg);
      continue;
    }
    if (arg == "--decimal-comma") {
      line.decimal_comma = true;
      continue;
    }
    const size_t eq = arg.find('=');
    const std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
    if (name == "decimal-comma") throw UsageError("--decimal-comma takes no value");
    std::string value;
    if (eq != std::string::npos) {
      value = arg.substr(eq + 1);
    } else {
      if (i + 1 >= args.size()) throw UsageError("--" + name + " needs a value");
      value = args[++i];
    }
    SetOption(line, name, value);
  }
  if (items.empty()) {
    if (line.format || line.decimal_comma)
      throw UsageError("--format and --decimal-comma are for export");
    return line;
  }

  const auto verb = Verbs().find(items[0]);
  if (verb == Verbs().end())
    throw UsageError("unknown command \"" + items[0] + "\" (arcfix --help tells the usage)");
  const VerbInfo& info = verb->second;
  line.verb = info.verb;
  size_t next = 1;
  if (next >= items.size()) throw UsageError(items[0] + " needs a layout name");
  line.layout = items[next++];
  if (info.record) {
    if (next >= items.size()) throw UsageError(items[0] + " needs a record number");
    line.record = items[next++];
  }
  for (; next < items.size(); ++next) {
    const std::string& item = items[next];
    if (info.filters && item.rfind("FILTER=", 0) == 0) {
      line.filters.push_back(item);
    } else if (info.assignments && item.find('=') != std::string::npos && item.find('=') > 0) {
      const size_t eq = item.find('=');
      line.assignments.push_back({item.substr(0, eq), item.substr(eq + 1)});
    } else {
      throw UsageError("unexpected \"" + item + "\" after " + items[0] +
                       " (arcfix --help tells the usage)");
    }
  }
  if (line.verb == Verb::kSet && line.assignments.empty())
    throw UsageError("set needs at least one FIELD=VALUE");
  if (line.verb != Verb::kExport && (line.format || line.decimal_comma))
    throw UsageError("--format and --decimal-comma are for export");
  if (line.decimal_comma && line.format == ExportFormat::kJson)
    throw UsageError("--decimal-comma is for CSV: JSON numbers take a decimal point");
  return line;
}

std::string_view HelpText() { return kHelp; }

}  // namespace suite::arcfix
