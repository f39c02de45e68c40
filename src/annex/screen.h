// DAVUZARE's screen (rows and columns from 1), its fields and its answers.
//
// | row, col | text or field                                                |
// |----------|--------------------------------------------------------------|
// | 1-3      | title frame: the program's title (shared/program_table.h)   |
// | 7, 6     | "Data Iniziale", date field at col 20, 8 cells, kind "D"     |
// | 9, 6     | "Data Finale  ", date field at col 20, 8 cells, kind "D"     |
// | 11, 6    | "Numero di registro:", field at col 26, 1 cell, kind " "     |
// | 15, 6    | "Registrazioni di Prima Nota :" and the journal's entries    |
// | 21, 6    | "Effettuo Aggiornamento ?", field at col 31, 1 cell, "A"     |
// | 7, 48    | "Eseguo Inizializzazione  ?", field at col 75, 1 cell, "A"   |
// | 11-21,48 | the initialisation counters, progress at col 74              |
// | 13-17, 6 | the update pass: entries read and record number at col 35,  |
// |          | account and VAT code at col 36                               |
//
// The screen comes in three parts, each over what the one before left: the
// dialogue's texts, each shown as its field is asked; the initialisation's
// counters, then its question; the pass's block, over the lower rows of
// the dialogue. A field stands one blank after its text, so its column is
// the text's end: a text and its field are moved together.
//
// Numbers are printed as the run time prints them, after the blank of their
// sign, so a number at column 35 has its digits from column 36, under the
// texts shown there. Numbers are blank-padded to kNumberWidth and codes to
// their width, so that nothing of a longer value shown before is left
// behind (the journal record number, following the date order, shrinks).
//
// The answers to the two questions are one cell, "S" or "N" in either case
// (kAnswers); anything else is refused with a beep.
//
// Esc at any question of the dialogue or at the initialisation question
// goes back to the menu before anything is written. A refused answer says
// why on the status row, 25, until an answer is taken.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/input/keys.h"
#include "shared/key_bindings.h"
#include "shared/screen_table.h"

namespace suite::annex::layout {

inline constexpr std::int16_t kHelpContext = 94;
// HelpStep, as the dialogue goes on.
enum HelpStep : std::int16_t {
  kStepTitle = 1,
  kStepStartDate,
  kStepEndDate,
  kStepUpdateQuestion,
  kStepInitQuestion,
};

// The dialogue, in the order it asks.
inline constexpr shared::ScreenText kStartDate{7, 6, "Data Iniziale"};
inline constexpr shared::ScreenText kEndDate{9, 6, "Data Finale  "};
inline constexpr shared::ScreenText kRegister{11, 6, "Numero di registro:"};
inline constexpr shared::ScreenText kJournalCount{15, 6, "Registrazioni di Prima Nota :"};
inline constexpr shared::ScreenText kUpdate{21, 6, "Effettuo Aggiornamento ?"};

// The initialisation: its counters, shown together, then its question.
inline constexpr shared::ScreenText kCustomers{11, 48, "Clienti da Inizializzare :"};
inline constexpr shared::ScreenText kCustomersDone{13, 48, "Clienti    Inizializzati :"};
inline constexpr shared::ScreenText kSuppliers{15, 48, "Fornitori da Inizializz. :"};
inline constexpr shared::ScreenText kSuppliersDone{17, 48, "Fornitori  Inizializzati :"};
inline constexpr shared::ScreenText kProgressives{19, 48, "Progr.Iva da Inizializz. :"};
inline constexpr shared::ScreenText kProgressivesDone{21, 48, "Progr.Iva  Inizializzati :"};
inline constexpr shared::ScreenText kInit{7, 48, "Eseguo Inizializzazione  ?"};
inline constexpr shared::ScreenText kInitialisationCounters[] = {
    kCustomers, kCustomersDone, kSuppliers, kSuppliersDone, kProgressives, kProgressivesDone,
};

// The update pass's block, shown together.
inline constexpr shared::ScreenText kEntriesRead{13, 6, "Registrazione da Aggiornare :"};
inline constexpr shared::ScreenText kRecord{15, 6, "Numero Record da Aggiornare :"};
inline constexpr shared::ScreenText kAccount{16, 6, "Codice Conto  da Aggiornare :"};
inline constexpr shared::ScreenText kVatCode{17, 6, "Aliquota Iva  da Aggiornare :"};
inline constexpr shared::ScreenText kPassBlock[] = {kEntriesRead, kRecord, kAccount, kVatCode};

// The fields, one blank after their texts.
inline constexpr int kDateColumn = kStartDate.EndColumn() + 1;
inline constexpr int kDateLength = 8;
inline constexpr int kRegisterColumn = kRegister.EndColumn() + 1;
inline constexpr int kUpdateColumn = kUpdate.EndColumn() + 1;
inline constexpr int kInitColumn = kInit.EndColumn() + 1;
static_assert(kEndDate.EndColumn() + 1 == kDateColumn, "both dates in one column");

// The numbers after their texts, each from its sign's blank.
inline constexpr int kProgressColumn = kCustomers.EndColumn();  // the initialisation's
inline constexpr int kValueColumn = kEntriesRead.EndColumn();   // numbers of the pass
inline constexpr int kCodeColumn = kValueColumn + 1;            // texts of the pass
static_assert(
    [] {
      for (const shared::ScreenText& text : kInitialisationCounters)
        if (text.EndColumn() != kProgressColumn) return false;
      for (const shared::ScreenText& text : kPassBlock)
        if (text.EndColumn() != kValueColumn) return false;
      return true;
    }(),
    "each block's numbers in one column");

inline constexpr int kNumberWidth = 8;  // sign blank and seven digits
inline constexpr int kAccountWidth = 10;
inline constexpr int kVatCodeWidth = 2;

// The answer to a question; Esc, which leaves any field of the dialogue,
// is the way out.
enum class Answer { kYes, kNo, kLeave };
inline constexpr shared::KeyBinding<Answer> kAnswerRows[] = {
    {"S", Answer::kYes, {}, "S", "yes, the default"},
    {"N", Answer::kNo, {}, "N", "no"},
    {input::key::kEsc, Answer::kLeave, {}, "Esc", "back to the menu, nothing written"},
};
inline constexpr shared::KeyBindings kAnswers{kAnswerRows};
inline constexpr std::string_view kDefaultAnswer = kAnswerRows[0].key;

// Why an answer was refused, on the status row.
inline constexpr int kStatusRow = 25;
inline constexpr std::string_view kBadDateText =
    "Data non valida: giorno, mese e anno come GG/MM/AA (Esc torna al menu)";
inline constexpr std::string_view kBadRegisterText =
    "Numero di registro: una cifra da 0 a 9, o . per tutti (Esc torna al menu)";
inline constexpr std::string_view kBadUpdateText =
    "Rispondere S o N (Esc torna al menu): si riparte dalla Data Iniziale";
inline constexpr std::string_view kBadInitText =
    "Rispondere S o N (Esc torna al menu senza aggiornare)";

}  // namespace suite::annex::layout
