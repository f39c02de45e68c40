// DAVUZARE's dialogue: the date range, the register and the update
// question.
//
// State machine (the only way back is a refused update answer):
//  1. start date (HelpStep 2), default "01/01/" + the two-digit working
//     year; a date CheckDate refuses beeps and is asked again;
//  2. end date (HelpStep 3), default "31/12/" + the year, likewise;
//  3. register selector, default "."; anything but "0".."9" or "." is asked
//     again, without a beep;
//  4. the number of journal entries ("T\1") shown;
//  5. the update question (HelpStep 4), default "S", taken in upper case:
//     "S" ends the dialogue with the answers, "N" with none, anything else
//     beeps and goes back to 1.
// Esc in any of the fields ends the dialogue with no answers, as "N" does:
// nothing has been written yet. A refusal says why on the status row
// (screen.h) until an answer is taken.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "annex/screen.h"
#include "runtime/core/runtime.h"

namespace suite::annex {

struct DialogueAnswers {
  std::string start_date;        // "DD/MM/YY"
  std::string end_date;          // "DD/MM/YY"
  std::string start_key;         // YYMMDD of the start date
  std::string end_key;           // YYMMDD of the end date
  char register_selector = '.';  // '0'..'9', or '.' for every register

  // The entry's RegisterCode is of the register asked for.
  bool TakesRegister(std::string_view register_code) const;
};

// Runs the dialogue; no answers when the user chose not to update or left.
std::optional<DialogueAnswers> RunDialogue(core::Runtime& rt);

// The answer to a question (screen.h, kAnswers) in its one-cell field at
// `row`, `column`, default "S"; what the table does not bind beeps, shows
// `refused` on the status row and gives nothing. A taken answer clears the
// status row.
std::optional<layout::Answer> AskAnswer(core::Runtime& rt, int row, int column,
                                        std::string_view refused);

}  // namespace suite::annex
