// The program-wide error trap and its box.
//
// Attempt(rt, statement) runs one statement. When it fails with a
// RuntimeError the installed trap (ProgramStart installs MakeErrorTrap's)
// shows the error box; any answer but Esc runs the same statement again,
// Esc gives false and the program goes on with whatever the statement
// would have produced left unset. Wrap exactly the statement the original
// retried. Without a trap installed the failure goes on up unchanged.
// Anything that is not a RuntimeError (a program ending, a key script run
// out) passes through untouched.
//
// What differs between programs is their row of the program table
// (program_table.h): `messages`, `sets_last_error_text`, `box_polls_first`
// and `box_skips_wait_while_pending`.
//
// The trap: every program but VATFILE first sets LastErrorText to
// "Segnalato/a " + the message ("Indice " + the index text + " Non
// Disponibile" for the index form of step 3, "Archivio " + the file + " Non
// Disponibile" for the file form); then ErrorBox.
//
// ErrorBox(rt, program, error, may_skip_wait) -> the key that closed it:
//   1. Rows 10-14, columns 20-60 saved; DrawBox there with NormalColour
//      (frame), AccentColour (inside), WindowColour (text).
//   2. The message from the program's table (error_messages.h).
//   3. Number 53 with the index flag "S", or carrying an index text (an
//      index missing or unusable, named by the statement that met it): at
//      row 11, column 21,
//      (38 - len(index text) - 7) / 2 blanks, "Indice " and the index text
//      the error carries; at row 12, column 33, "Non Disponibile". Otherwise
//      at row 11, column 21, (38 - len(message)) / 2 blanks and the message;
//      63 carrying an index text (an index not its archive's) adds at row
//      12 "Indice " and the text, centred as above; 6 carrying one (the
//      record that holds a number that is none) adds the text alone at row
//      12, centred in the 38 columns, and LastErrorText has it after the
//      message. A failure naming its file (RuntimeError::file_text) is told
//      the same way: 53 as "Archivio " + the file and "Non Disponibile" in
//      the index form's places, any other number with "Archivio " + the
//      file at row 12.
//      Halves go to the even neighbour ("Funzione Illegale" at column 31,
//      "Disco Pieno" at 35). A text too long for the box gets no blanks and
//      is cut at the frame, which stays whole.
//   4. PromptColour selected (it stays selected afterwards) and
//      "<Enter> Ritenta ... <Esc> Continua" at row 13, column 23.
//   5. The time noted; keys polled until one is Enter or Esc, or, for 70,
//      until 3 seconds have passed on the key source's clock (virtual in a
//      headless run; a clock passing midnight counts on). Other keys are
//      ignored. VATFILE polls before each test, the others test first.
//      VATCLOSE and VATCOMM skip this step while PendingInput is not empty
//      and `may_skip_wait` holds: the box then closes at once with "".
//   6. The area restored and the background the program had selected
//      before the box selected again (PromptColour stays the text colour);
//      the last key read returned ("" when the box closed by itself).
//
// The bound on immediate retries: with PendingInput not empty the box of
// VATCLOSE and VATCOMM would close at once for ever while the same failure
// recurs. The trap lets it do so for the first kImmediateRetries failures
// in a row of one statement with one number; from the next one on the box
// waits for a key (or the 3 seconds of 70) as usual.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "runtime/core/runtime.h"
#include "shared/error_messages.h"

namespace suite::shared {

inline constexpr int kImmediateRetries = 3;

inline constexpr int kBoxTop = 10, kBoxLeft = 20, kBoxBottom = 14, kBoxRight = 60;
inline constexpr const char* kBoxPrompt = "<Enter> Ritenta ... <Esc> Continua";
inline constexpr double kLockWaitSeconds = 3.0;

// Runs `statement`; true once it has run without failing, false when the
// user abandoned it with Esc in the error box.
bool Attempt(core::Runtime& rt, const std::function<void()>& statement);

// The error box's own variable, in the Runtime's module states; emptied at
// every program start. The programs never set the flag themselves.
struct ErrorBoxState {
  std::string index_flag;  // "S": the box names the missing index for 53
  // Statements Attempt has given up (Esc) so far: a device that failed can
  // tell whether its next use is the retry or the statement after.
  std::uint64_t given_up = 0;
};

inline ErrorBoxState& ErrorBoxStateOf(core::Runtime& rt) { return rt.modules.Of<ErrorBoxState>(); }

std::string ErrorBox(core::Runtime& rt, Program program, const RuntimeError& error,
                     bool may_skip_wait = true);

// The trap ProgramStart installs for `program`.
std::unique_ptr<core::ErrorTrap> MakeErrorTrap(Program program);

}  // namespace suite::shared
