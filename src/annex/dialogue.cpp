#include "annex/dialogue.h"

#include "annex/display.h"
#include "annex/program_archives.h"
#include "annex/screen_layout.h"
#include "ledger/archive_names.h"
#include "runtime/basic/date.h"
#include "runtime/basic/text.h"
#include "runtime/input/console.h"
#include "runtime/input/input_field.h"

namespace suite::annex {
namespace {

bool IsSelector(const std::string& answer) {
  return answer.size() == 1 && (answer[0] == '.' || (answer[0] >= '0' && answer[0] <= '9'));
}

// Asks a date until CheckDate takes it.
std::string AskDate(core::Runtime& rt, int row, std::string_view label,
                    const std::string& default_date) {
  ShowLabel(rt, row, layout::kLeft, label);
  for (;;) {
    std::string date;
    input::InputField(rt.console, date, layout::kDateColumn, row, layout::kDateLength, "D",
                      default_date);
    if (basic::CheckDate(date) != basic::kBadDate) return date;
    input::RejectBeep(rt.console);
  }
}

}  // namespace

bool DialogueAnswers::TakesRegister(const std::string& register_code) const {
  if (register_selector == '.') return true;
  return register_code.size() >= 2 && register_code[1] == register_selector;
}

std::optional<DialogueAnswers> RunDialogue(core::Runtime& rt) {
  const std::string year = basic::RightText(rt.block.work_date, 2);
  for (;;) {
    DialogueAnswers answers;
    rt.block.help_step = layout::kStepStartDate;
    answers.start_date =
        AskDate(rt, layout::kStartDateRow, layout::kStartDateText, "01/01/" + year);
    rt.block.help_step = layout::kStepEndDate;
    answers.end_date = AskDate(rt, layout::kEndDateRow, layout::kEndDateText, "31/12/" + year);
    answers.start_key = basic::DateYymmdd(answers.start_date);
    answers.end_key = basic::DateYymmdd(answers.end_date);

    ShowLabel(rt, layout::kRegisterRow, layout::kLeft, layout::kRegisterText);
    std::string selector;
    do {
      input::InputField(rt.console, selector, layout::kRegisterColumn, layout::kRegisterRow, 1, " ",
                        ".");
    } while (!IsSelector(selector));
    answers.register_selector = selector[0];

    ShowCounter(rt, layout::kJournalCountRow, layout::kLeft, layout::kJournalCountText,
                IndexCount(rt, ledger::kJournalChannel));

    rt.block.help_step = layout::kStepUpdateQuestion;
    ShowLabel(rt, layout::kUpdateRow, layout::kLeft, layout::kUpdateText);
    std::string answer;
    input::InputField(rt.console, answer, layout::kUpdateColumn, layout::kUpdateRow, 1, "A", "S");
    answer = basic::UpperCase(answer);
    if (answer == "S") return answers;
    if (answer == "N") return std::nullopt;
    input::RejectBeep(rt.console);
  }
}

}  // namespace suite::annex
