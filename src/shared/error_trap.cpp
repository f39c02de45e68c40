#include "shared/error_trap.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "runtime/basic/numbers.h"
#include "runtime/handover/shared_block.h"
#include "runtime/input/console.h"
#include "runtime/input/keys.h"
#include "shared/colour.h"

namespace suite::shared {
namespace {

constexpr int kInnerWidth = 38;            // the message is centred in these
constexpr int kTextColumn = kBoxLeft + 1;  // first column inside the frame
constexpr double kDaySeconds = 86400.0;

// SPACE$((room - length) / 2) as the run time rounded it, never negative.
std::string CentringBlanks(int room, std::size_t length) {
  const int blanks = basic::RoundInt16((room - static_cast<double>(length)) / 2.0);
  return std::string(static_cast<std::size_t>(std::max(blanks, 0)), ' ');
}

// Prints at a row inside the box without passing the right frame.
void PrintInside(core::Runtime& rt, int row, int column, std::string_view text) {
  const int room = std::max(kBoxRight - column, 0);
  rt.console.screen.PrintAt(row, column, text.substr(0, static_cast<std::size_t>(room)));
}

constexpr std::string_view kIndexWord = "Indice ";
constexpr std::string_view kFileWord = "Archivio ";
constexpr std::string_view kNotAvailable = "Non Disponibile";

// "Indice " or "Archivio " and the name, centred on a row of the box.
void ShowNamed(core::Runtime& rt, int row, std::string_view word, const std::string& name) {
  PrintInside(rt, row, kTextColumn,
              CentringBlanks(kInnerWidth - static_cast<int>(word.size()), name.size()) +
                  std::string(word) + name);
}

// 6 about one record (a number in it that is none) names the record on
// the row below the message, so the user knows what to mend.
bool NamesRecord(const RuntimeError& error) {
  return error.number() == kOverflow && !error.index_text().empty();
}

void ShowRecordNamed(core::Runtime& rt, const std::string& record) {
  PrintInside(rt, kBoxTop + 2, kTextColumn, CentringBlanks(kInnerWidth, record.size()) + record);
}

// The index form: the flag set by the library, or a failure that says
// which index is missing or will not open.
bool NamesMissingIndex(core::Runtime& rt, const RuntimeError& error) {
  return error.number() == kFileNotFound &&
         (ErrorBoxStateOf(rt).index_flag == "S" || !error.index_text().empty());
}

// The file form: a file the statement named is not there (53 is also a
// program that cannot be started: its text would mislead).
bool NamesMissingFile(core::Runtime& rt, const RuntimeError& error) {
  return error.number() == kFileNotFound && !error.file_text().empty() &&
         !NamesMissingIndex(rt, error);
}

// What the box says, on one line, for LastErrorText.
std::string ReportedText(core::Runtime& rt, Program program, const RuntimeError& error) {
  if (NamesMissingIndex(rt, error))
    return std::string(kIndexWord) + error.index_text() + " " + std::string(kNotAvailable);
  if (NamesMissingFile(rt, error))
    return std::string(kFileWord) + error.file_text() + " " + std::string(kNotAvailable);
  const std::string message = ErrorMessage(program, error.number(), error.index_text());
  return NamesRecord(error) ? message + " " + error.index_text() : message;
}

class ProgramErrorTrap final : public core::ErrorTrap {
 public:
  explicit ProgramErrorTrap(Program program) : program_(program) {}

  bool Retry(core::Runtime& rt, const RuntimeError& error, int repeats) override {
    if (TraitsOf(program_).sets_last_error_text)
      rt.block.last_error_text = "Segnalato/a " + ReportedText(rt, program_, error);
    const std::string key = ErrorBox(rt, program_, error, repeats <= kImmediateRetries);
    return key != input::key::kEsc;
  }

 private:
  Program program_;
};

}  // namespace

bool Attempt(core::Runtime& rt, const std::function<void()>& statement) {
  int last_number = 0;
  int repeats = 0;
  for (;;) {
    std::optional<RuntimeError> failure;
    try {
      statement();
      return true;
    } catch (const RuntimeError& e) {
      if (!rt.trap) throw;
      failure = e;
    }
    repeats = failure->number() == last_number && repeats > 0 ? repeats + 1 : 1;
    last_number = failure->number();
    if (!rt.trap->Retry(rt, *failure, repeats)) {
      ++ErrorBoxStateOf(rt).given_up;
      return false;
    }
  }
}

std::string ErrorBox(core::Runtime& rt, Program program, const RuntimeError& error,
                     bool may_skip_wait) {
  const int number = error.number();
  input::Console& console = rt.console;
  // DrawBox leaves the accent selected as the background; what the program
  // prints after the box must stand on its own background again.
  const int program_back = console.screen.BackColour();
  input::SaveArea(console, kBoxTop, kBoxLeft, kBoxBottom, kBoxRight);
  input::DrawBox(console, kBoxTop, kBoxLeft, kBoxBottom, kBoxRight,
                 Colour(rt, handover::kNormalColour), Colour(rt, handover::kAccentColour),
                 Colour(rt, handover::kWindowColour));

  const std::string& index_text = error.index_text();
  if (NamesMissingIndex(rt, error)) {
    ShowNamed(rt, kBoxTop + 1, kIndexWord, index_text);
    PrintInside(rt, kBoxTop + 2, 33, kNotAvailable);
  } else if (NamesMissingFile(rt, error)) {
    ShowNamed(rt, kBoxTop + 1, kFileWord, error.file_text());
    PrintInside(rt, kBoxTop + 2, 33, kNotAvailable);
  } else {
    const std::string message = ErrorMessage(program, number, index_text);
    PrintInside(rt, kBoxTop + 1, kTextColumn,
                CentringBlanks(kInnerWidth, message.size()) + message);
    // On the empty row below the message: which index to rebuild (63),
    // which record holds the bad number (6), or which file the failure met.
    if (number == kBadRecordNumber && !index_text.empty())
      ShowNamed(rt, kBoxTop + 2, kIndexWord, index_text);
    else if (NamesRecord(error))
      ShowRecordNamed(rt, index_text);
    else if (!error.file_text().empty())
      ShowNamed(rt, kBoxTop + 2, kFileWord, error.file_text());
  }

  input::SetTextColour(console, Colour(rt, handover::kPromptColour));
  rt.console.screen.PrintAt(kBoxTop + 3, 23, kBoxPrompt);

  std::string key;
  const ProgramTraits& traits = TraitsOf(program);
  const bool skip =
      traits.box_skips_wait_while_pending && !rt.block.pending_input.empty() && may_skip_wait;
  if (!skip) {
    const double start = rt.Now();
    auto closes = [&] {
      if (key == input::key::kEnter || key == input::key::kEsc) return true;
      if (number != kPermissionDenied) return false;
      double elapsed = rt.Now() - start;
      if (elapsed < 0) elapsed += kDaySeconds;  // the timer went past midnight
      return elapsed >= kLockWaitSeconds;
    };
    if (traits.box_polls_first) {
      do key = input::PollKey(console);
      while (!closes());
    } else {
      while (!closes()) key = input::PollKey(console);
    }
  }

  input::RestoreArea(console, kBoxTop, kBoxLeft, kBoxBottom, kBoxRight);
  input::SetBackColour(console, program_back);
  return key;
}

std::unique_ptr<core::ErrorTrap> MakeErrorTrap(Program program) {
  return std::make_unique<ProgramErrorTrap>(program);
}

}  // namespace suite::shared
