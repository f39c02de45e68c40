// The hand-over tests' block with every member set.
#pragma once

#include <string>

#include "runtime/handover/shared_block.h"

namespace suite::handover {

// Every member set to a value of its own, with accents (0x85 "à", 0x8A
// "è"), a backslash, bytes below 32, negative numbers and both ends of
// every array, so a member lost or swapped in the file shows.
inline SharedBlock FilledBlock() {
  SharedBlock b{};
  b.data_drive = "F";
  b.company_code = "07";
  b.work_date = "12/31/2003";
  b.workstation_no = -12;
  b.program_name = "VATCOMM";
  b.next_program_param = "VATCOMM.DBG\\!NR 17";
  b.arc_fix_flag = "S";
  b.pending_input = std::string("\r\x01\x1F") + '\0' + "x";
  b.printer_code = "LPT1\\EPSON";
  b.current_printer = 8;
  for (int i = 0; i < SharedBlock::kPrinters; ++i) {
    b.printer_width[i] = static_cast<std::int16_t>(80 + 10 * i);
    b.printer_page_length[i] = static_cast<std::int16_t>(-(60 + i));
  }
  for (int i = 0; i < SharedBlock::kColours; ++i)
    b.colour[i] = static_cast<std::int16_t>(i * 17 - 100);
  for (int i = 0; i < SharedBlock::kHeaderTexts; ++i)
    b.header_texts[i] = "Voce " + std::to_string(i) + " gi\x85";
  b.last_error_text = "Segnalato/a Accesso Impedito ... Attendere";
  b.screen_rows = 25;
  for (int i = 0; i < SharedBlock::kCompanyData; ++i)
    b.company_data[i] = "Dato " + std::to_string(i) + " = perch\x8A";
  b.company_data[0] = "";
  b.company_data[30] = "\xC9\xCD\xBB \xEE \xA8 \x7F \xFF";  // box corner, epsilon, ¿, house, nbsp
  b.Currency(1) = {1.0f, ".01", 2};
  b.Currency(2) = {1936.27f, "1", 0};
  b.Currency(3) = {-0.000123f, "0,5", -3};
  b.help_context = 94;
  b.help_step = -5;
  b.amount_format = 3;
  b.amount_separator1 = 46;
  b.amount_separator2 = 44;
  b.print_ctl_line_start =
      "\x1B"
      "E";
  b.print_ctl_title_on =
      "\x1B"
      "W1";
  b.print_ctl_title_off =
      "\x1B"
      "W0";
  b.print_ctl_rule_start = "\x0F";
  b.exit_summary = "VATFILE: F:\\IVC\\DA001-03.IVC scritto, 2 comunicazioni";
  return b;
}

}  // namespace suite::handover
