// SharedBlock: the values that pass from one program of the suite to the
// next.
//
// Every program keeps the block in this one layout, so a program started by
// another finds each value where the previous one left it. Members marked
// "received" arrive filled from the program that started this one (in
// practice the menu) and are passed on untouched; the others are set by the
// running program. All texts are code page 437 bytes. A fresh block is all
// empty texts and zeros.
//
// The block travels as a text file (block_file.h); chain.h starts the next
// program with it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace suite::handover {

// Named elements of SharedBlock::colour.
enum ColourName : int {
  kTitleColour = 1,       // title bar
  kNormalColour = 2,      // text of the dialogue
  kPromptColour = 3,      // prompts and key hints
  kAccentColour = 4,      // box frames, highlights
  kWindowColour = 5,      // inside of boxes and windows
  kStartBackColour = 6,   // background selected at start
  kScreenBackColour = 7,  // display background
};

// One of the three currency groups. Group 1 holds the base currency (its
// rounding text is the base rounding unit); the rate of group 2 is the lira
// conversion factor.
struct CurrencySetting {
  float rate = 0.0f;     // single, as the original kept it
  std::string rounding;  // rounding unit as text
  std::int16_t decimals = 0;

  bool operator==(const CurrencySetting&) const = default;
};

struct SharedBlock {
  static constexpr int kPrinters = 9;        // PrinterWidth / PageLength 0..8
  static constexpr int kColours = 16;        // Colour 0..15
  static constexpr int kHeaderTexts = 9;     // HeaderTexts 0..8
  static constexpr int kCompanyData = 31;    // CompanyData 0..30
  static constexpr int kCurrencyGroups = 3;  // currency groups 1..3

  std::string data_drive;           // received: drive letter of the data
  std::string company_code;         // received: appended to company files
  std::string work_date;            // received: "MM/DD/YYYY"
  std::int16_t workstation_no = 0;  // received
  std::string program_name;         // set by each program at start
  std::string next_program_param;   // parameter for the next program
  std::string arc_fix_flag;         // received: "S" sends ProgramExit to ARCFIX
  std::string pending_input;        // received and passed on
  std::string printer_code;         // received printer settings ...
  std::int16_t current_printer = 0;
  std::array<std::int16_t, kPrinters> printer_width{};
  std::array<std::int16_t, kPrinters> printer_page_length{};
  std::array<std::int16_t, kColours> colour{};           // received; see ColourName
  std::array<std::string, kHeaderTexts> header_texts{};  // from HeaderData
  std::string last_error_text;                           // "Segnalato/a " + last message
  std::int16_t screen_rows = 0;
  std::array<std::string, kCompanyData> company_data{};  // received
  // Groups 1..3 live at [0..2]; use Currency(g) to index by group number.
  std::array<CurrencySetting, kCurrencyGroups> currency{};
  std::int16_t help_context = 0;
  std::int16_t help_step = 0;
  std::int16_t amount_format = 0;      // received: format for FormatAmount
  std::int16_t amount_separator1 = 0;  // received: character code
  std::int16_t amount_separator2 = 0;  // received: character code
  std::string print_ctl_line_start;    // received printer control texts
  std::string print_ctl_title_on;
  std::string print_ctl_title_off;
  std::string print_ctl_rule_start;
  // What the program that ended last did, "PROGRAM: what", for the menu's
  // status line; the menu shows it once and empties it.
  std::string exit_summary;

  // exit_summary = ProgramName + ": " + what.
  void SetExitSummary(std::string_view what);

  // The currency group g (1..3); another g is RuntimeError 9.
  CurrencySetting& Currency(int g);
  const CurrencySetting& Currency(int g) const;

  bool operator==(const SharedBlock&) const = default;
};

}  // namespace suite::handover
