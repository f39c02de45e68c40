#include "suite/mkcompany/command_line.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "runtime/basic/text.h"

namespace suite::company {
namespace {

template <class T>
T Number(std::string_view option, std::string_view text, T low, T high) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
    throw UsageError(std::string(option) + ": " + std::string(text) + " is not a number from " +
                     std::to_string(low) + " to " + std::to_string(high));
  return value;
}

std::string CompanyCode(std::string_view text) {
  if (text.empty() || text.size() > 4) throw UsageError("--company: 1 to 4 letters or digits");
  for (char c : text) {
    const bool digit = c >= '0' && c <= '9';
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!digit && !letter) throw UsageError("--company: 1 to 4 letters or digits");
  }
  return basic::UpperCase(text);
}

}  // namespace

const char* const kUsage =
    "usage: mkcompany --drive DIR [--letter F] [--company 01] [--year 2003]\n"
    "                 [--entries N] [--seed S] [--customers N] [--suppliers N]\n"
    "                 [--regime N] [--prorata N] [--templates DIR] [--menu-config FILE]\n"
    "\n"
    "Writes a whole demo company onto the host folder DIR, which holds DOS drive\n"
    "F (or --letter): VAT codes, base accounts, counter-entries, settings, chart,\n"
    "customers, suppliers, the journal of the year with its VAT and account\n"
    "lines (N entries, 2000 unless given), the last quarter of the year before,\n"
    "January of the year after, every index, the empty VAT totals, the path file\n"
    "DBGPATH1.SYS, and the layout files and the help file AIUTO.TXT in F:\\TRK\\.\n"
    "The same seed gives the same files. --regime and --prorata set records 1\n"
    "and 14 of the settings file (0 and 80 unless given);\n"
    "--menu-config FILE also writes the menu's configuration for the company.\n";

CommandLine ParseCommandLine(std::span<const std::string_view> args,
                             const std::filesystem::path& default_templates) {
  CommandLine cl;
  cl.options.layouts = default_templates;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view option = args[i];
    if (option == "--help" || option == "-h") {
      cl.help = true;
      return cl;
    }
    if (i + 1 >= args.size())
      throw UsageError(std::string(option) + ": unknown option or missing value");
    const std::string_view value = args[++i];
    GeneratorOptions& o = cl.options;
    if (option == "--drive") {
      cl.drive_dir = std::filesystem::path(std::string(value));
    } else if (option == "--letter") {
      if (value.size() != 1 ||
          !((value[0] >= 'A' && value[0] <= 'Z') || (value[0] >= 'a' && value[0] <= 'z')))
        throw UsageError("--letter: one letter A to Z");
      o.drive = static_cast<char>(value[0] & ~0x20);
    } else if (option == "--company") {
      o.company_code = CompanyCode(value);
    } else if (option == "--year") {
      o.year = Number<int>(option, value, 1921, 2018);
    } else if (option == "--entries") {
      o.entries = Number<std::int64_t>(option, value, 0, 10'000'000);
    } else if (option == "--seed") {
      o.seed = Number<std::uint64_t>(option, value, 0, std::numeric_limits<std::uint64_t>::max());
    } else if (option == "--customers") {
      o.customers = Number<int>(option, value, 1, 9998);
    } else if (option == "--suppliers") {
      o.suppliers = Number<int>(option, value, 1, 9998);
    } else if (option == "--regime") {
      o.regime_code = Number<std::int16_t>(option, value, -32768, 32767);
    } else if (option == "--prorata") {
      o.pro_rata_setting = Number<std::int16_t>(option, value, -32768, 32767);
    } else if (option == "--templates") {
      o.layouts = std::filesystem::path(std::string(value));
    } else if (option == "--menu-config") {
      cl.menu_config = std::filesystem::path(std::string(value));
    } else {
      throw UsageError(std::string(option) + ": unknown option");
    }
  }
  if (cl.drive_dir.empty()) throw UsageError("--drive DIR is required");
  return cl;
}

}  // namespace suite::company
