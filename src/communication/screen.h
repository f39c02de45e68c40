// VATCOMM's screen below the title bar and its keys. Texts are code page
// 437, as they are shown.
//
//   ROW  COLUMN  TEXT                                        WHEN
//   22   10      "Confermi (S/N) "                           asking to go on
//   10   20      "Lettura dati in corso, Attendere...    "   reading, in PromptColour
//
// A pro-rata setting that is no share of VAT deducted (above 100 and not
// 999) stops the run before anything is read, in a box of two lines that
// waits for a key:
//   "Pro-rata non valido: " + the setting
//   "Eseguire la Chiusura Iva Annuale definitiva"
//
// The question takes "S" or "N" in either case; any other key is passed
// over. It has no key line: the question names its keys.
#pragma once

#include <string_view>

#include "shared/key_bindings.h"
#include "shared/screen_table.h"

namespace suite::communication {

inline constexpr shared::ScreenText kQuestionScreen[] = {{22, 10, "Confermi (S/N) "}};
inline constexpr shared::ScreenText kWaitingScreen[] = {
    {10, 20, "Lettura dati in corso, Attendere...    "}};

inline constexpr std::string_view kProRataRefused = "Pro-rata non valido: ";
inline constexpr std::string_view kProRataHint = "Eseguire la Chiusura Iva Annuale definitiva";

enum class Answer { kGoOn, kLeave };

// Keys as they are once upper-cased.
inline constexpr shared::KeyBinding<Answer> kAnswerRows[] = {
    {"S", Answer::kGoOn, {}, "S", "computes the communication and appends it"},
    {"N", Answer::kLeave, {}, "N", "goes back to the menu, nothing stored"},
};
inline constexpr shared::KeyBindings kAnswerKeys{kAnswerRows};

}  // namespace suite::communication
