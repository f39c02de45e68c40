// What the menu opens: its configuration file, with the companies the menu
// offers and the values it hands to every program in the shared block.
//
// Format. UTF-8 text, one item per line:
//   - blank lines and lines whose first non-blank character is "#" are
//     skipped; a CR before the LF is dropped;
//   - "[suite]" starts the section of the suite's settings (lines before
//     any section belong to it too); "[company CODE]" starts the section of
//     one company, CODE being 1 to 4 ASCII letters or digits, each code
//     once;
//   - every other line is `Name=value`, with the member names and the value
//     forms of the shared-block file (runtime/handover/block_file.h): texts
//     are code page 437 written as UTF-8 with `\\` for a backslash and
//     `\xNN` for a byte below 32, numbers plain decimal, array elements
//     `Name(i)`, each name once per section.
// Names of [suite] (defaults in brackets):
//   WorkDate           working date MM-DD-YYYY [today]
//   WorkstationNo      0..32767 [1]
//   ArcFixFlag         "S" sends VATFILE's exit to ARCFIX [empty]
//   Colour(0..15)      colour table [1 14, 2 15, 3 14, 4 4, 5 0, 6 1, 7 1, others 0]
//   PrinterCode, CurrentPrinter [empty, 1], PrinterWidth(0..8) [80],
//   PrinterPageLength(0..8) [66], PrintCtlLineStart, PrintCtlTitleOn,
//   PrintCtlTitleOff, PrintCtlRuleStart [empty]
//   CurrencyRate(1..3), CurrencyRounding(1..3), CurrencyDecimals(1..3)
//                      [group 1: 1, "0.01", 2 (the euro); group 2:
//                      1936.27, "1", 0 (the lira); group 3: 0, "", 0]
//   AmountFormat, AmountSeparator1, AmountSeparator2 [1, 46 ".", 44 ","]
// Names of [company CODE]:
//   DataDrive          the drive letter of the company's data (required)
//   CompanyData(0..30) the company's master data: 1 number, 2 name,
//                      3 continuation, 4 "S" for a natural person, ...
// At least one company is required.
//
// Every fault is a MenuConfigError whose text, in Italian, names the file
// and the line.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/handover/shared_block.h"
#include "shared/program_main.h"

namespace suite::riroruz {

class MenuConfigError : public shared::StartFailure {
 public:
  using shared::StartFailure::StartFailure;
};

struct MenuCompany {
  std::string code;        // CompanyCode
  std::string data_drive;  // one upper-case letter
  std::array<std::string, handover::SharedBlock::kCompanyData> company_data{};
};

struct MenuConfig {
  // The [suite] values, in the members of a block; the other members stay
  // empty.
  handover::SharedBlock settings;
  std::vector<MenuCompany> companies;  // in the order of the file
};

// SUITE_MENU_CONFIG when set and not empty; otherwise
// $XDG_CONFIG_HOME/vatsuite/menu.conf, with $HOME/.config for an unset
// XDG_CONFIG_HOME.
std::filesystem::path MenuConfigPath();

// Parses a configuration text; `source` names it in messages.
MenuConfig ParseMenuConfig(std::string_view text, const std::string& source);

// The largest configuration the menu reads: room for hundreds of companies.
// Reading stops past it, so /dev/zero or an endless pipe is refused at once.
inline constexpr std::size_t kMaxMenuConfigBytes = std::size_t{1} << 20;

// Reads and parses the file; a missing, unreadable or too large file is a
// MenuConfigError.
MenuConfig ReadMenuConfig(const std::filesystem::path& path);

}  // namespace suite::riroruz
