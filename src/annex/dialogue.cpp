#include "annex/dialogue.h"

#include "annex/davuzare_archives.h"
#include "annex/display.h"
#include "annex/screen.h"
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
std::string AskDate(core::Runtime& rt, const shared::ScreenText& label,
                    const std::string& default_date) {
  ShowLabel(rt, label);
  for (;;) {
    std::string date;
    input::InputField(rt.console, date, layout::kDateColumn, label.row, layout::kDateLength, "D",
                      default_date);
    if (basic::CheckDate(date) != basic::kBadDate) return date;
    input::RejectBeep(rt.console);
  }
}

}  // namespace

bool DialogueAnswers::TakesRegister(std::string_view register_code) const {
  if (register_selector == '.') return true;
  return register_code.size() >= 2 && register_code[1] == register_selector;
}

std::optional<layout::Answer> AskAnswer(core::Runtime& rt, int row, int column) {
  std::string answer;
  input::InputField(rt.console, answer, column, row, 1, "A", layout::kDefaultAnswer);
  const std::optional<layout::Answer> taken = layout::kAnswers.ActionOf(basic::UpperCase(answer));
  if (!taken) input::RejectBeep(rt.console);
  return taken;
}

std::optional<DialogueAnswers> RunDialogue(core::Runtime& rt) {
  const std::string year = basic::RightText(rt.block.work_date, 2);
  for (;;) {
    DialogueAnswers answers;
    rt.block.help_step = layout::kStepStartDate;
    answers.start_date = AskDate(rt, layout::kStartDate, "01/01/" + year);
    rt.block.help_step = layout::kStepEndDate;
    answers.end_date = AskDate(rt, layout::kEndDate, "31/12/" + year);
    answers.start_key = basic::DateYymmdd(answers.start_date);
    answers.end_key = basic::DateYymmdd(answers.end_date);

    ShowLabel(rt, layout::kRegister);
    std::string selector;
    do {
      input::InputField(rt.console, selector, layout::kRegisterColumn, layout::kRegister.row, 1,
                        " ", ".");
    } while (!IsSelector(selector));
    answers.register_selector = selector[0];

    ShowCounter(rt, layout::kJournalCount, IndexCount(rt, ledger::kJournalChannel));

    rt.block.help_step = layout::kStepUpdateQuestion;
    ShowLabel(rt, layout::kUpdate);
    const std::optional<layout::Answer> update =
        AskAnswer(rt, layout::kUpdate.row, layout::kUpdateColumn);
    if (update == layout::Answer::kYes) return answers;
    if (update == layout::Answer::kNo) return std::nullopt;
    // Anything else starts the dialogue again.
  }
}

}  // namespace suite::annex
