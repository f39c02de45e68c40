// SETUPCO's screen and keys: below the frame's title bar, the table editor
// (table_editor.h) draws the table being edited.
//
//   ROW                 COLUMN  TEXT
//   heading row (8)     2       "Pag.   " and the page number, two digits
//   heading row (8)     13      the table's heading
//   first data row (10) 2       the row labels, one per screen row
//   ...                 ...     each cell at its column's position
//   25                  1       the key line (kEditorKeys.Line()), or why
//                               the last key was refused, until the next key
//
// The first base-account table puts its heading on row 4 and its rows from
// row 5; the VAT codes and that table draw the legends below when the
// editor opens. Texts are code page 437.
#pragma once

#include <string_view>

#include "runtime/input/keys.h"
#include "shared/key_bindings.h"
#include "shared/screen_table.h"

namespace suite::tables {

inline constexpr int kHeadingRow = 8;
inline constexpr int kFirstDataRow = 10;
inline constexpr int kPageColumn = 2;
inline constexpr std::string_view kPageText = "Pag.   ";
inline constexpr int kHeadingColumn = 13;
inline constexpr int kLabelColumn = 2;
// What the editor clears: from row 5 when it opens, from row 9 for another
// page.
inline constexpr int kOpenClearRow = 5;
inline constexpr int kPageClearRow = 9;

// The status line: why a code was refused that the refusal beep alone
// would leave a riddle ("\" parts the fields of an index command).
inline constexpr int kStatusRow = 25;
inline constexpr std::string_view kBackslashInCodeText =
    "Il carattere \\ non \x8A ammesso nel codice";

// The VAT codes' legend of the special regimes and the annex kinds.
inline constexpr shared::ScreenText kVatCodeLegends[] = {
    {5, 1, "S=Ventilaz.  P=Prorata  C=Decalage  D=Esigib.Diff. I=Iva Cee  T=Trasporti art.74"},
    {6, 1, "0=Escl. 1=Imponib. 2=Esente 3=N.Impon. 4=Acq./Cess.Beni Cee 5=Oro/Arg. 6=I.Rott."},
};

// The first base-account table: its rows from row 5, and right of some of
// them what their accounts are also used for, after a pointing triangle
// (character 17, octal 021).
inline constexpr int kFirstAccountsHeadingRow = 4;
inline constexpr int kFirstAccountsDataRow = 5;
inline constexpr int kAccountNoteColumn = 71;
inline constexpr shared::ScreenText kFirstAccountNotes[] = {
    {kFirstAccountsDataRow + 3, kAccountNoteColumn, "\021Interessi"},
    {kFirstAccountsDataRow + 4, kAccountNoteColumn, "\021 Cee 1993"},
    {kFirstAccountsDataRow + 5, kAccountNoteColumn, "\021Caus.Diff"},
    {kFirstAccountsDataRow + 8, kAccountNoteColumn, "\021Diff.EURO"},
    {kFirstAccountsDataRow + 9, kAccountNoteColumn, "\021Caus.Rett"},
    {kFirstAccountsDataRow + 17, kAccountNoteColumn, "\021D.Cambi P"},
    {kFirstAccountsDataRow + 18, kAccountNoteColumn, "\021D.Cambi A"},
    {kFirstAccountsDataRow + 19, kAccountNoteColumn, "\021 *Causale"},
};

// The key line and the reasons of refusals share the last row: a refusal
// shows its reason there until the next key, then the key line is back.
inline constexpr int kKeyLineRow = 25;

// Why a key or a value was refused, where the beep alone does not say it.
inline constexpr std::string_view kCodeColumnOnlyText =
    "Righe inserite e cancellate solo dalla colonna del codice";
inline constexpr std::string_view kPageNotFilledText =
    "Pagina successiva solo quando questa \x8A piena";
inline constexpr std::string_view kLastPageText = "Ultima pagina della tabella";
inline constexpr std::string_view kCodeFirstText = "Scrivere prima il codice di questa riga";
inline constexpr std::string_view kNoCodeBelowText = "La riga sotto non ha ancora un codice";
inline constexpr std::string_view kLastRowText =
    "Ultima riga della pagina: PgDn per la pagina successiva";
inline constexpr std::string_view kEmptyCodeText = "Il codice non pu\x95 essere vuoto";
inline constexpr std::string_view kRepeatedCodeText = "Codice gi\x85 presente in tabella";
inline constexpr std::string_view kValueRefusedText = "Valore non accettato in questa colonna";
// The tables' own checks (their descriptions).
inline constexpr std::string_view kNumericDiscountCodeText =
    "Il codice sconto non pu\x95 essere un numero";
inline constexpr std::string_view kEqualRatesText = "I due cambi non possono essere uguali";
inline constexpr std::string_view kUnknownCurrencyText = "Valuta non presente nella tabella monete";
inline constexpr std::string_view kListDecimalsText = "Decimali da 0 a 4";

// The editor's keys. A field is left with Enter and its text, or with a
// key's own code (input_field.h; the editor names this table's keys to the
// field, so that Ctrl+Q leaves it too): a text never starts below " ", a
// code always does, so the Enter row is never found by its code; it is
// here for the key table, and whatever text the field gives is confirmed
// as Enter's. The key line is this table's Line() and the README's key
// table its Documentation().
enum class EditorKey {
  kConfirm,
  kSkip,
  kBack,
  kRowUp,
  kRowDown,
  kPageUp,
  kPageDown,
  kFirstPage,
  kPageAfterLastCell,
  kInsertRow,
  kDeleteRow,
  kPrint,
  kLeave,
  kAbandon,
  kHelp,
};

inline constexpr shared::KeyBinding<EditorKey> kEditorKeyRows[] = {
    {input::key::kEnter, EditorKey::kConfirm, "", "Enter",
     "confirms the field (a code of one letter gets a blank; a blank or repeated code is "
     "refused) and moves on"},
    {input::key::kCtrlRight, EditorKey::kSkip, "", "Ctrl+Right",
     "moves on without confirming (not from an empty code)"},
    {input::key::kCtrlLeft, EditorKey::kBack, "", "Ctrl+Left",
     "one field back, to the row above from the first column"},
    {input::key::kUp, EditorKey::kRowUp, "", "Up",
     "one row, within the page; Down only below a row with a code"},
    {input::key::kDown, EditorKey::kRowDown, "", "Down"},
    {input::key::kPgUp, EditorKey::kPageUp, "", "PgUp",
     "previous page; next page once this one is filled"},
    {input::key::kPgDn, EditorKey::kPageDown, "", "PgDn"},
    {input::key::kCtrlPgUp, EditorKey::kFirstPage, "", "Ctrl+PgUp",
     "first page; the page after the last used cell"},
    {input::key::kCtrlPgDn, EditorKey::kPageAfterLastCell, "", "Ctrl+PgDn"},
    {input::key::kCtrlN, EditorKey::kInsertRow, "", "Ctrl+N",
     "in the code column: inserts an empty row (a full table loses its last row)"},
    {input::key::kCtrlY, EditorKey::kDeleteRow, "", "Ctrl+Y",
     "in the code column: deletes the row; the last used row is left as blanks"},
    {input::key::kCtrlS, EditorKey::kPrint, "Ctrl+S Stampa", "Ctrl+S",
     "prints the table, then the same field again"},
    {input::key::kEsc, EditorKey::kLeave, "Esc Salva ed esce", "Esc", "leaves and saves"},
    {shared::ControlKey('Q'), EditorKey::kAbandon, "Ctrl+Q Esce senza salvare", "Ctrl+Q",
     "leaves without saving after \"Abbandonare le modifiche (S/N) ?\": S leaves with the "
     "file as it was, N or Esc goes back to the same field"},
    // Answered by the help wherever a key is read (shared/help.h).
    {shared::FunctionKey(1), EditorKey::kHelp, "F1 Aiuto", "F1",
     "the help for the table and its column"},
};
inline constexpr shared::KeyBindings kEditorKeys{kEditorKeyRows};

// The question of Ctrl+Q, in a message box; any other key asks again.
inline constexpr std::string_view kAbandonQuestion = "Abbandonare le modifiche (S/N) ?";
enum class AbandonAnswer { kYes, kNo };
inline constexpr shared::KeyBinding<AbandonAnswer> kAbandonAnswerRows[] = {
    {"S", AbandonAnswer::kYes},
    {"N", AbandonAnswer::kNo},
    {input::key::kEsc, AbandonAnswer::kNo},
};
inline constexpr shared::KeyBindings kAbandonAnswers{kAbandonAnswerRows};

}  // namespace suite::tables
