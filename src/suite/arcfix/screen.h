// The archive utility's screens and keys.
//
// The archive screen (arcfix.h):
//  row  5     "Tracciato : " and the layout typed after it
//  rows 7-9   the archive's data name, record and key counts, the filter
//  row  11    the archive's choices (kArchiveMenu)
//  row  20    the record number asked for an archive without keys
//             (kRecordNumberText)
// The record form (record_form.h):
//  row  4     the record, its layout and the page ("Pag. p/n")
//  rows 6-21  kFieldPage: 16 fields, the name at column 2 and the value at
//             column 23
//  row  23    the keys of the fields (kFieldKeys)
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/input/keys.h"
#include "shared/key_bindings.h"
#include "shared/screen_table.h"

namespace suite::arcfix {

// The archive screen's texts, each with its value after it; the layout
// and the filter are typed there too.
inline constexpr shared::ScreenText kLayoutText{5, 2, "Tracciato : "};
inline constexpr shared::ScreenText kArchiveText{7, 2, "Archivio  : "};
inline constexpr shared::ScreenText kRecordsText{8, 2, "Record    : "};
inline constexpr shared::ScreenText kFilterText{9, 2, "Filtro    : "};
inline constexpr shared::ScreenText kLayoutScreen[] = {kLayoutText};
inline constexpr shared::ScreenText kArchiveScreen[] = {kArchiveText, kRecordsText, kFilterText};
// After the record count on its row.
inline constexpr std::string_view kKeyCountText = "   Chiavi : ";
inline constexpr int kLayoutCells = 40;
inline constexpr int kFilterCells = 66;
inline constexpr int kFilterLength = 255;
// For an archive without keys: the count after the text, then kRecordNumberEnd
// and the number typed.
inline constexpr shared::ScreenText kRecordNumberText{20, 2, "Numero Record (1-"};
inline constexpr std::string_view kRecordNumberEnd = ") : ";
inline constexpr int kRecordNumberCells = 9;

// HelpStep (shared/help.h) at each question of the utility.
enum HelpStep : std::int16_t {
  kStepLayout = 1,    // "Tracciato : "
  kStepArchiveMenu,   // kArchiveMenu
  kStepKeyOrder,      // the choice of the key ("Ordine")
  kStepRecordList,    // the selection list of the records
  kStepFilter,        // "Filtro    : "
  kStepRecordNumber,  // kRecordNumberText
  kStepField,         // a field of the record form
  kStepRecordMenu,    // kRecordMenu, kNewRecordMenu
  kStepClear,         // "Cancellare il Record n ?"
};

// A choice of a list (ChoiceBox): its caption and what it does.
template <class Action>
struct Choice {
  std::string_view caption;
  Action action;
};

// The archive's choices, in the order of the list (ChoiceBox "Archivio"
// at row kChoicesRow); Esc is kOtherLayout.
enum class ArchiveChoice { kBrowse, kFilter, kNew, kRebuild, kOtherLayout, kEnd };
inline constexpr Choice<ArchiveChoice> kArchiveMenu[] = {
    {"Elenco e Modifica Record", ArchiveChoice::kBrowse},
    {"Imposta Filtro", ArchiveChoice::kFilter},
    {"Nuovo Record", ArchiveChoice::kNew},
    {"Ricostruzione Indici", ArchiveChoice::kRebuild},
    {"Altro Tracciato", ArchiveChoice::kOtherLayout},
    {"Fine Lavoro", ArchiveChoice::kEnd},
};
inline constexpr std::string_view kArchiveMenuTitle = "Archivio";
inline constexpr int kChoicesRow = 11;

// The record form: its title at kTitleRow, from the fields' label column,
// and the page on the right.
inline constexpr int kTitleRow = 4;
inline constexpr shared::ScreenText kPageText{kTitleRow, 68, "Pag. "};

// Where the record form puts a page of fields.
struct FieldPage {
  int first_row;     // of the page's first field
  int fields;        // to a page
  int label_column;  // the field's name, cut to label_cells
  int label_cells;
  int value_column;  // its value, at most value_cells shown (a longer one scrolls)
  int value_cells;
};
inline constexpr FieldPage kFieldPage{6, 16, 2, 20, 23, 56};

// The keys of the fields, their line at kFieldKeysRow from the label
// column (Enter takes the value and goes on: the field gives it as the text
// typed, not as a key).
enum class FieldKey { kNext, kPrevious, kNextPage, kPreviousPage, kStop, kHelp };
inline constexpr shared::KeyBinding<FieldKey> kFieldKeyRows[] = {
    {input::key::kEnter, FieldKey::kNext, "Enter Campo Seguente"},
    {input::key::kUp, FieldKey::kPrevious, "\x18 \x19 Campo"},
    {input::key::kDown, FieldKey::kNext},
    {input::key::kTab, FieldKey::kNext},
    {input::key::kPgUp, FieldKey::kPreviousPage, "PgUp PgDn Pagina"},
    {input::key::kPgDn, FieldKey::kNextPage},
    {input::key::kEsc, FieldKey::kStop, "Esc Fine"},
    // Answered by the help wherever a key is read (shared/help.h).
    {shared::FunctionKey(1), FieldKey::kHelp, "F1 Aiuto"},
};
inline constexpr shared::KeyBindings kFieldKeys{kFieldKeyRows};
inline constexpr std::string_view kFieldKeyGap = "   ";
inline constexpr int kFieldKeysRow = 23;

// What is done with the record after its fields (ChoiceBox).
enum class RecordChoice { kStore, kClear, kLeave };
inline constexpr Choice<RecordChoice> kRecordMenu[] = {
    {"Registra Modifiche", RecordChoice::kStore},
    {"Cancella Record", RecordChoice::kClear},
    {"Annulla", RecordChoice::kLeave},
};
inline constexpr Choice<RecordChoice> kNewRecordMenu[] = {
    {"Registra Nuovo Record", RecordChoice::kStore},
    {"Annulla", RecordChoice::kLeave},
};

}  // namespace suite::arcfix
