#include "annex/dialogue.h"

#include "annex/davuzare_archives.h"
#include "annex/display.h"
#include "annex/screen.h"
#include "ledger/archive_names.h"
#include "runtime/basic/date.h"
#include "runtime/basic/text.h"
#include "runtime/input/console.h"
#include "runtime/input/input_field.h"
#include "runtime/input/keys.h"
#include "shared/frame.h"

namespace suite::annex {
namespace {

bool IsSelector(const std::string& answer) {
  return answer.size() == 1 && (answer[0] == '.' || (answer[0] >= '0' && answer[0] <= '9'));
}

bool IsEsc(const std::string& result) { return result == input::key::kEsc; }

// A reason in place of the help key; cleared, the help key is back.
void Tell(core::Runtime& rt, std::string_view text) {
  input::StatusLine(rt.console, text, layout::kStatusRow);
  if (text.empty()) shared::ShowHelpKey(rt, shared::Program::kDavuzare);
}

// Asks a date until CheckDate takes it; nothing when the user left with
// Esc.
std::optional<std::string> AskDate(core::Runtime& rt, const shared::ScreenText& label,
                                   const std::string& default_date) {
  ShowLabel(rt, label);
  for (;;) {
    std::string date;
    input::InputField(rt.console, date, layout::kDateColumn, label.row, layout::kDateLength, "D",
                      default_date);
    if (IsEsc(date)) return std::nullopt;
    if (basic::CheckDate(date) != basic::kBadDate) {
      Tell(rt, "");
      return date;
    }
    input::RejectBeep(rt.console);
    // Another key that leaves the field (Up, Tab) is no date typed wrong.
    if (!input::IsLeavingKey(date)) Tell(rt, layout::kBadDateText);
  }
}

// The register selector; nothing when the user left with Esc.
std::optional<char> AskRegister(core::Runtime& rt) {
  ShowLabel(rt, layout::kRegister);
  for (;;) {
    std::string selector;
    input::InputField(rt.console, selector, layout::kRegisterColumn, layout::kRegister.row, 1, " ",
                      ".");
    if (IsEsc(selector)) return std::nullopt;
    if (IsSelector(selector)) {
      Tell(rt, "");
      return selector[0];
    }
    Tell(rt, layout::kBadRegisterText);
  }
}

}  // namespace

bool DialogueAnswers::TakesRegister(std::string_view register_code) const {
  if (register_selector == '.') return true;
  return register_code.size() >= 2 && register_code[1] == register_selector;
}

std::optional<layout::Answer> AskAnswer(core::Runtime& rt, int row, int column,
                                        std::string_view refused) {
  std::string answer;
  input::InputField(rt.console, answer, column, row, 1, "A", layout::kDefaultAnswer);
  const std::optional<layout::Answer> taken = layout::kAnswers.ActionOf(basic::UpperCase(answer));
  if (taken) {
    Tell(rt, "");
  } else {
    input::RejectBeep(rt.console);
    Tell(rt, refused);
  }
  return taken;
}

std::optional<DialogueAnswers> RunDialogue(core::Runtime& rt) {
  const std::string year = basic::RightText(rt.block.work_date, 2);
  for (;;) {
    DialogueAnswers answers;
    rt.block.help_step = layout::kStepStartDate;
    const std::optional<std::string> start = AskDate(rt, layout::kStartDate, "01/01/" + year);
    if (!start) return std::nullopt;
    rt.block.help_step = layout::kStepEndDate;
    const std::optional<std::string> end = AskDate(rt, layout::kEndDate, "31/12/" + year);
    if (!end) return std::nullopt;
    answers.start_date = *start;
    answers.end_date = *end;
    answers.start_key = basic::DateYymmdd(answers.start_date);
    answers.end_key = basic::DateYymmdd(answers.end_date);

    const std::optional<char> selector = AskRegister(rt);
    if (!selector) return std::nullopt;
    answers.register_selector = *selector;

    ShowCounter(rt, layout::kJournalCount, IndexCount(rt, ledger::kJournalChannel));

    rt.block.help_step = layout::kStepUpdateQuestion;
    ShowLabel(rt, layout::kUpdate);
    const std::optional<layout::Answer> update =
        AskAnswer(rt, layout::kUpdate.row, layout::kUpdateColumn, layout::kBadUpdateText);
    if (update == layout::Answer::kYes) return answers;
    if (update == layout::Answer::kNo || update == layout::Answer::kLeave) return std::nullopt;
    // Anything else starts the dialogue again.
  }
}

}  // namespace suite::annex
