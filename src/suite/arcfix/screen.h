// The archive utility's screens and keys.
//
// The archive screen (arcfix.h):
//  row  5     "Tracciato : " and the layout typed after it
//  rows 7-9   the archive's data name, record and key counts, the filter
//  row  11    the archive's choices (kArchiveMenu)
//  row  20    the record number asked for an archive without keys
// The record form (record_form.h):
//  row  4     the record, its layout and the page ("Pag. p/n")
//  rows 6-21  kFieldsPerPage fields, the name at column 2 and the value at
//             kValueColumn
//  row  23    the keys of the fields (kFieldKeys)
#pragma once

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
inline constexpr int kRecordNumberRow = 20;
inline constexpr int kRecordNumberCells = 9;

// The archive's choices, in the order of the list (ChoiceBox "Archivio"
// at row kChoicesRow); Esc is kOtherLayout.
enum class ArchiveChoice { kBrowse, kFilter, kNew, kRebuild, kOtherLayout, kEnd };
struct ArchiveMenuItem {
  std::string_view caption;
  ArchiveChoice choice;
};
inline constexpr ArchiveMenuItem kArchiveMenu[] = {
    {"Elenco e Modifica Record", ArchiveChoice::kBrowse},
    {"Imposta Filtro", ArchiveChoice::kFilter},
    {"Nuovo Record", ArchiveChoice::kNew},
    {"Ricostruzione Indici", ArchiveChoice::kRebuild},
    {"Altro Tracciato", ArchiveChoice::kOtherLayout},
    {"Fine Lavoro", ArchiveChoice::kEnd},
};
inline constexpr std::string_view kArchiveMenuTitle = "Archivio";
inline constexpr int kChoicesRow = 11;

// The record form.
inline constexpr int kTitleRow = 4;
inline constexpr shared::ScreenText kPageText{kTitleRow, 68, "Pag. "};
inline constexpr int kFirstRow = 6;
inline constexpr int kFieldsPerPage = 16;
inline constexpr int kLabelColumn = 2;
inline constexpr int kLabelCells = 20;
inline constexpr int kValueColumn = 23;
inline constexpr int kShownCells = 56;

// The keys of the fields, their line at kFieldKeysRow, kLabelColumn (Enter
// takes the value and goes on: the field gives it as the text typed, not
// as a key).
enum class FieldKey { kNext, kPrevious, kNextPage, kPreviousPage, kStop };
inline constexpr shared::KeyBinding<FieldKey> kFieldKeyRows[] = {
    {input::key::kEnter, FieldKey::kNext, "Enter Campo Seguente"},
    {input::key::kUp, FieldKey::kPrevious, "\x18 \x19 Campo"},
    {input::key::kDown, FieldKey::kNext},
    {input::key::kTab, FieldKey::kNext},
    {input::key::kPgUp, FieldKey::kPreviousPage, "PgUp PgDn Pagina"},
    {input::key::kPgDn, FieldKey::kNextPage},
    {input::key::kEsc, FieldKey::kStop, "Esc Fine"},
};
inline constexpr shared::KeyBindings kFieldKeys{kFieldKeyRows};
inline constexpr std::string_view kFieldKeyGap = "   ";
inline constexpr int kFieldKeysRow = 23;

// What is done with the record after its fields (ChoiceBox).
enum class RecordChoice { kStore, kClear, kLeave };
struct RecordMenuItem {
  std::string_view caption;
  RecordChoice choice;
};
inline constexpr RecordMenuItem kRecordMenu[] = {
    {"Registra Modifiche", RecordChoice::kStore},
    {"Cancella Record", RecordChoice::kClear},
    {"Annulla", RecordChoice::kLeave},
};
inline constexpr RecordMenuItem kNewRecordMenu[] = {
    {"Registra Nuovo Record", RecordChoice::kStore},
    {"Annulla", RecordChoice::kLeave},
};

}  // namespace suite::arcfix
