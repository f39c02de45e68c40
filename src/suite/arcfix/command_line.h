// The command line of arcfix.
//
//   arcfix                                  the interactive utility
//   arcfix list LAYOUT [FILTER=...]...      the records, key 1 order
//   arcfix get LAYOUT REC                   one record
//   arcfix set LAYOUT REC FIELD=VALUE...    changes fields of a record
//   arcfix add LAYOUT [FIELD=VALUE]...      a new record; prints its number
//   arcfix clear LAYOUT REC                 blanks a record, drops its keys
//   arcfix rebuild LAYOUT                   rebuilds the archive's index
//   arcfix export LAYOUT [FILTER=...]...    every record for a spreadsheet
//   arcfix --help
//
// Options, anywhere on the line, as "--name value" or "--name=value":
//   --drive X  --company CC  --year YYYY  --workstation N
//   --format csv|json (export only; either case)
// and the flag --decimal-comma (export in CSV only).
// Every other item starting with "--" is refused. FIELD is a field number
// or a field's name (without regard to case of a..z); VALUE is everything
// after the first "=". Items are UTF-8, as the shell gives them.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace suite::arcfix {

// The exit statuses of arcfix run from a script.
enum ExitStatus : int {
  kDone = 0,    // the command did what it says
  kFailed = 1,  // the archive could not be read or written as asked
  kUsage = 2,   // the command line cannot be carried out as written
};

// A command line that cannot be carried out; what() is the message (UTF-8).
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Verb { kInteractive, kHelp, kList, kGet, kSet, kAdd, kClear, kRebuild, kExport };

enum class ExportFormat { kCsv, kJson };

struct Assignment {
  std::string field;  // as written
  std::string value;  // as written, UTF-8
};

struct CommandLine {
  Verb verb = Verb::kInteractive;
  std::string layout;                   // UTF-8
  std::string record;                   // as written
  std::vector<Assignment> assignments;  // set, add
  std::vector<std::string> filters;     // list, export: the FILTER= items
  std::optional<ExportFormat> format;   // export; CSV when not given
  bool decimal_comma = false;           // export
  std::optional<char> drive;            // upper case letter
  std::optional<std::string> company;   // letters and digits
  std::optional<std::string> year;      // four digits
  std::optional<int> workstation;       // 1..999
};

// Raises UsageError for an unknown command or option, a missing or extra
// item, or an option value of the wrong form.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The text of --help.
std::string_view HelpText();

}  // namespace suite::arcfix
