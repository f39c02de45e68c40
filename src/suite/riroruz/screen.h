// The menu's screen and keys.
//
//  row  2     the title bar
//  rows 5-6   the company chosen: "Azienda" code and name, "Data di lavoro"
//  row  8     the company list ("Scelta Azienda"), and the program list
//             ("Scelta Programma") one row above it
//  row  25    the keys of the lists (kListKeys)
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/input/keys.h"
#include "shared/key_bindings.h"
#include "shared/screen_table.h"

namespace suite::riroruz {

// Each with its value after it.
inline constexpr shared::ScreenText kCompanyText{5, 3, "Azienda "};
inline constexpr shared::ScreenText kWorkDateText{6, 3, "Data di lavoro "};
// Drawn once a company is chosen.
inline constexpr shared::ScreenText kCompanyScreen[] = {kCompanyText, kWorkDateText};
// Between the code and the name of a company, here and in the list.
inline constexpr std::string_view kCodeNameGap = "  ";

inline constexpr int kListTop = 8;        // below the company's two lines
inline constexpr int kProgramWidth = 36;  // the longest caption and a blank each side
inline constexpr std::string_view kCompanyListTitle = "Scelta Azienda";
inline constexpr std::string_view kProgramListTitle = "Scelta Programma";

// The keys of the two lists, which the list box acts on; their line stands
// on row 25 after a blank.
enum class ListKey { kChoose, kBack, kHelp };
inline constexpr shared::KeyBinding<ListKey> kListKeyRows[] = {
    {input::key::kEnter, ListKey::kChoose, "<Invio> Sceglie"},
    {input::key::kEsc, ListKey::kBack, "<Esc> Ritorna"},
    // Answered by the help wherever a key is read (shared/help.h).
    {shared::FunctionKey(1), ListKey::kHelp, "<F1> Aiuto"},
};
inline constexpr shared::KeyBindings kListKeys{kListKeyRows};
inline constexpr std::string_view kListKeyGap = "    ";
inline constexpr int kListKeysRow = 25;

// HelpStep (shared/help.h) at each list and question.
enum HelpStep : std::int16_t {
  kStepCompanyList = 1,
  kStepProgramList,
  kStepEndQuestion,
};

// Esc on the company list asks before the suite ends; the answers it
// takes (any other key is refused with a beep).
inline constexpr std::string_view kEndQuestion[] = {"Fine del Lavoro", "Confermi (S/N) "};
enum class EndAnswer { kEnd, kStay };
inline constexpr shared::KeyBinding<EndAnswer> kEndAnswerRows[] = {
    {"S", EndAnswer::kEnd},
    {"s", EndAnswer::kEnd},
    {"N", EndAnswer::kStay},
    {"n", EndAnswer::kStay},
    {input::key::kEsc, EndAnswer::kStay},
};
inline constexpr shared::KeyBindings kEndAnswers{kEndAnswerRows};

}  // namespace suite::riroruz
