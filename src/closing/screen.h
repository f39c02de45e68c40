// VATCLOSE's screen below the title bar and its keys.
//
// The texts come up one step of the run at a time (vatclose.h): the
// reminder at the start, the question and the reading notice only when
// ProRataSetting is not 0, the setting before and after on a final
// closing, the device prompt last. The reminder and the reading notice are
// in PromptColour, the others in NormalColour.
//
//   row col  text
//     8  13  Assicuratevi di aver eseguito l'Aggiornamento Davuzare
//    10  20  chiusura (D)efinitiva o (P)rovvisoria ?
//    20  20  Lettura dati in corso, Attendere...
//    21  20  Pro-rata: 80 -> 75
//    23  17  Seleziona Dispositivo di Stampa...Premi Enter
//    25   1  why a key was passed over at the question (kQuestionKeysText)
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/input/keys.h"
#include "shared/key_bindings.h"
#include "shared/screen_table.h"

namespace suite::closing {

inline constexpr shared::ScreenText kReminder{
    8, 13, "Assicuratevi di aver eseguito l'Aggiornamento Davuzare"};
inline constexpr shared::ScreenText kQuestion{10, 20, "chiusura (D)efinitiva o (P)rovvisoria ?"};
inline constexpr shared::ScreenText kReading{20, 20, "Lettura dati in corso, Attendere...    "};
// Followed by the setting before, " -> " and the setting after.
inline constexpr shared::ScreenText kProRataChange{21, 20, "Pro-rata: "};
inline constexpr shared::ScreenText kDevicePrompt{23, 17,
                                                  "Seleziona Dispositivo di Stampa...Premi Enter"};

// Every fixed text, in the order the run shows them.
inline constexpr shared::ScreenText kScreen[] = {kReminder, kQuestion, kReading, kProRataChange,
                                                 kDevicePrompt};

// HelpStep (shared/help.h) at each question; before the first, none.
enum HelpStep : std::int16_t {
  kStepClosingType = 1,  // "chiusura (D)efinitiva o (P)rovvisoria ?"
  kStepDevice,           // the device prompt and the printer choice after it
};

// The keys, looked up in upper case: the closing type at the question, or
// Esc to go back to the menu with nothing written; the print at the device
// prompt. Each step waits for its own and passes over any other key (the
// question says on the status row which keys it takes).
enum class ClosingKey { kFinal, kProvisional, kLeave, kPrint };

inline constexpr shared::KeyBinding<ClosingKey> kKeyRows[] = {
    {"D", ClosingKey::kFinal, "", "D", "final closing: the pro-rata pass, record 14, the summary"},
    {"P", ClosingKey::kProvisional, "", "P", "provisional closing: the summary only"},
    {input::key::kEsc, ClosingKey::kLeave, "", "Esc",
     "at the question: back to the menu, nothing written or printed"},
    {input::key::kEnter, ClosingKey::kPrint, "", "Enter", "at the device prompt: the summary"},
};
inline constexpr shared::KeyBindings kKeys{kKeyRows};

inline constexpr int kStatusRow = 25;
inline constexpr std::string_view kQuestionKeysText =
    "Premere D (definitiva), P (provvisoria) o Esc (ritorno al menu)";

}  // namespace suite::closing
