// VATFILE's screen and keys. The texts come up one part at a time as the
// run goes on (vatfile.h), each where the table puts it; a value the run
// shows follows its label on the same row, a field is edited at column 40
// of its label's row. Texts are code page 437.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/input/keys.h"
#include "shared/key_bindings.h"
#include "shared/screen_table.h"

namespace suite::telematic {

inline constexpr shared::ScreenText kSupplierLabel{8, 20, "Intermediario/Fornitore: "};
inline constexpr shared::ScreenText kDirectoryLabel{10, 20, "Directory: "};
inline constexpr shared::ScreenText kFileNameLabel{12, 20, "File generato:"};
inline constexpr shared::ScreenText kSurnameLabel{19, 20, "Cognome:"};
inline constexpr shared::ScreenText kFirstNameLabel{21, 20, "Nome:"};
inline constexpr shared::ScreenText kQuestion{24, 20, "Confermi (S/N) ? "};

// The screen whole, in the order the run shows it.
inline constexpr shared::ScreenText kScreen[] = {
    kSupplierLabel, kDirectoryLabel, kFileNameLabel, kSurnameLabel, kFirstNameLabel, kQuestion,
};

// A field edited beside its label: mixed case, `length` characters.
struct EditedField {
  shared::ScreenText label;
  int column;
  int length;
};

inline constexpr EditedField kFileNameField{kFileNameLabel, 40, 30};
inline constexpr EditedField kSurnameField{kSurnameLabel, 40, 24};
inline constexpr EditedField kFirstNameField{kFirstNameLabel, 40, 20};

// The status line of a copy: kCopyText + from + kCopyArrow + to, on row 25.
inline constexpr int kStatusRow = 25;
inline constexpr std::string_view kCopyText = "Copia ";
inline constexpr std::string_view kCopyArrow = " ---> ";

// What the status row says where a key or a name is refused: an empty
// file name, another key than S or N at the question.
inline constexpr std::string_view kNoFileNameText =
    "Scrivere il nome del file da generare (Esc torna al modulo)";
inline constexpr std::string_view kAnswerText = "Rispondere S (genera il file) o N (abbandona)";

// The message boxes.
inline constexpr std::string_view kTransmittedText = "Attenzione! Dichiarazione gi\x85 trasmessa.";
inline constexpr std::string_view kRepeatText =
    "Comunicazione gi\x85 presente nel file: aggiungere ? (S/N)";
inline constexpr std::string_view kDataWarningText = "Attenzione! Dati da controllare:";

// The telematic settings without the entry the communication names: the
// settings file's name follows kNoSettingsText, or kMissingEntryText
// (then the entry, kMissingEntryLine and the entries there are).
inline constexpr std::string_view kNoSettingsText = "Nessun Intermediario/Fornitore in ";
inline constexpr std::string_view kMissingEntryText = ": manca l'Intermediario/Fornitore ";
inline constexpr std::string_view kMissingEntryLine =
    "indicato nella comunicazione; voci presenti: ";

// While another run holds the telematic file: kInUseText + path +
// kInUseTail on the status row, under the error box.
inline constexpr std::string_view kInUseText = "File ";
inline constexpr std::string_view kInUseTail = " in uso su un'altra postazione";

// An existing file that cannot be added to: kDamagedText + path +
// kDamagedTail, its first problems (kMoreProblems + how many more), and
// the question, S or s to overwrite, N, n or Esc to end the run.
inline constexpr std::string_view kDamagedText = "File ";
inline constexpr std::string_view kDamagedTail = " danneggiato:";
inline constexpr std::string_view kMoreProblems = "altri problemi: ";
inline constexpr std::string_view kDamagedQuestion =
    "Non si pu\x95 aggiungere: sovrascriverlo ? (S/N)";

// The file written does not pass the check: its first problems, then
// kNothingWrittenText + path and kCheckLayoutsText.
inline constexpr std::string_view kBadOutputText = "Il file generato non \x8A conforme:";
inline constexpr std::string_view kNothingWrittenText = "Nulla \x8A stato scritto in ";
inline constexpr std::string_view kCheckLayoutsText = "Controllare i tracciati TELANN-A/B/Z.TRK";

// The choice for a file that is there: its title is kExistingText before
// and kExistingTail after the path.
inline constexpr std::string_view kExistingText = "File: ";
inline constexpr std::string_view kExistingTail = " gi\x85 esistente";
inline constexpr std::string_view kAppendItem = " Aggiungi la Dichiarazione al file";
inline constexpr std::string_view kOverwriteItem = " Sovrascrivi file con dichiarazione";

// HelpStep (shared/help.h) at each question of the run; before the first,
// none.
enum HelpStep : std::int16_t {
  kStepTransmitted = 1,  // the box kTransmittedText
  kStepFileName,         // kFileNameField
  kStepDataWarning,      // the box kDataWarningText
  kStepExisting,         // the choice for a file that is there
  kStepRepeat,           // the box kRepeatText
  kStepSurname,          // kSurnameField
  kStepFirstName,        // kFirstNameField
  kStepConfirm,          // kQuestion
};

// What a key answers at a question or in the warning box.
enum class Answer { kGoOn, kLeave, kYes, kNo, kHelp };

// The keys of the run. The warning box goes on with Enter and gives up
// with Esc, its key line the table's (Line(kKeyGap)); the questions take S
// or s for yes, N or n for no; Esc is no where the question says so. Any
// other key is asked for again.
inline constexpr shared::KeyBinding<Answer> kKeyRows[] = {
    {input::key::kEnter, Answer::kGoOn, "<Enter> Genera il file"},
    {input::key::kEsc, Answer::kLeave, "<Esc> Abbandona"},
    // F1 opens the help before any question sees it (shared/help.h).
    {shared::FunctionKey(1), Answer::kHelp, "<F1> Aiuto"},
    {"S", Answer::kYes},
    {"s", Answer::kYes},
    {"N", Answer::kNo},
    {"n", Answer::kNo},
};
inline constexpr shared::KeyBindings kKeys{kKeyRows};
inline constexpr std::string_view kKeyGap = " ... ";

}  // namespace suite::telematic
