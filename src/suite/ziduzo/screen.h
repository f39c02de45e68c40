// The communication form's screen and keys.
//
// One row of kFormFields per field of the communication record the form
// shows, in the order the user moves through them (the editable ones) and
// then the figures: its label, where its value stands (row, column),
// `cells` wide, and how it is edited. Labels are code page 437.
//
//  row  4   "Comunicazione N." the record number, "Anno" field 1,
//           "Trasmessa:" field 28 as SI / NO (shown, never typed)
//  row  5   "Azienda" the company's code and name
//  row  6   marks 2, 3, 4
//  row  7   fiscal code of the declarant 5, the 11-digit code 6, the
//           two-digit code 7
//  rows 9-15  the fourteen figures, two columns, read only
//  row 17   the two amounts 20 and 21
//  rows 19-21 the marks 22, 26, 23, 24, the commitment date 25 and the
//           number of the telematic settings entry 27
//  row 23   the keys of the moment (kFormKeys, or kEditKeys while editing)
//  row 25   the status line: what the checks found, what was done
//
// The keys of the form are the README's table of them
// (kFormKeys.Documentation()).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "runtime/input/keys.h"
#include "shared/key_bindings.h"
#include "shared/screen_table.h"

namespace suite::ziduzo {

enum class FieldKind {
  kMark,    // one character
  kText,    // the field's width of text
  kDigits,  // the field's width, typed as a number
  kAmount,  // an amount typed by the user
  kDate,    // DD/MM/YY
  kFigure,  // a computed figure, read only
};

struct FormField {
  int field;  // number in the communication record
  shared::ScreenText label;
  int row, column;  // where the value stands
  int cells;        // how wide it is on the screen
  FieldKind kind;
};

inline constexpr int kHeaderRow = 4;
inline constexpr int kKeysRow = 23;
inline constexpr int kStatusRow = 25;
inline constexpr int kAmountCells = 15;
// Shown for an amount field whose bytes hold no number.
inline constexpr std::string_view kNoAmount = "***";

// The header: each text with its value after it.
inline constexpr shared::ScreenText kRecordNumberText{kHeaderRow, 2, "Comunicazione N. "};
inline constexpr shared::ScreenText kYearText{kHeaderRow, 30, "Anno "};
inline constexpr shared::ScreenText kTransmittedText{kHeaderRow, 60, "Trasmessa: "};
inline constexpr shared::ScreenText kCompanyText{kHeaderRow + 1, 2, "Azienda "};
inline constexpr int kCompanyCells = 78;  // the company's line, its text and value

// A figure: its value on the label's row, 22 columns on, an amount's cells.
constexpr FormField Figure(int field, std::string_view label, int row, int column) {
  return {field, {row, column, label}, row, column + 22, kAmountCells, FieldKind::kFigure};
}

inline constexpr std::array<FormField, 28> kFormFields = {{
    {2, {6, 2, "Correttiva"}, 6, 13, 1, FieldKind::kMark},
    {3, {6, 20, "Integrativa"}, 6, 32, 1, FieldKind::kMark},
    {4, {6, 40, "Eventi eccezionali"}, 6, 59, 1, FieldKind::kMark},
    {5, {7, 2, "C.F. Dichiarante"}, 7, 19, 16, FieldKind::kText},
    {6, {7, 37, "C.F. Societ\x85"}, 7, 50, 11, FieldKind::kText},
    {7, {7, 64, "Carica"}, 7, 71, 2, FieldKind::kDigits},
    {20, {17, 2, "Iva dovuta"}, 17, 24, kAmountCells, FieldKind::kAmount},
    {21, {17, 42, "Iva a credito"}, 17, 64, kAmountCells, FieldKind::kAmount},
    {22, {19, 2, "Firma contribuente"}, 19, 24, 1, FieldKind::kMark},
    {26, {19, 42, "Firma intermediario"}, 19, 64, 1, FieldKind::kMark},
    {23, {20, 2, "Predisp. contribuente"}, 20, 24, 1, FieldKind::kMark},
    {24, {20, 42, "Predisp. intermediario"}, 20, 65, 1, FieldKind::kMark},
    {25, {21, 2, "Data impegno"}, 21, 24, 8, FieldKind::kDate},
    {27, {21, 42, "N. intermediario"}, 21, 64, 2, FieldKind::kDigits},
    Figure(8, "Operazioni attive", 9, 2),
    Figure(9, " di cui non imponib.", 10, 2),
    Figure(10, " di cui esenti", 11, 2),
    Figure(11, " cessioni intracom.", 12, 2),
    Figure(12, "Operazioni passive", 13, 2),
    Figure(13, " di cui non imponib.", 14, 2),
    Figure(14, " di cui esenti", 15, 2),
    Figure(15, "Acquisti intracom.", 9, 42),
    Figure(16, "Oro/argento imponib.", 10, 42),
    Figure(17, "Oro/argento imposta", 11, 42),
    Figure(29, "Rottami imponibile", 12, 42),
    Figure(30, "Rottami imposta", 13, 42),
    Figure(18, "Iva esigibile", 14, 42),
    Figure(19, "Iva detratta", 15, 42),
}};

// The editable rows come first; this many.
inline constexpr int kEditableCount = 14;

// HelpStep (shared/help.h): the list, the form at its keys, the question
// before leaving, then one step per editable field in the table's order.
enum HelpStep : std::int16_t {
  kStepList = 1,    // the list of the company's communications
  kStepForm,        // the form, waiting for one of kFormKeys
  kStepLeave,       // "Registrare le Modifiche (S/N) ?"
  kStepFirstField,  // kFormFields[0] being edited, and so on
  kStepLastField = kStepFirstField + kEditableCount - 1,
};

constexpr bool IsEditable(const FormField& f) { return f.kind != FieldKind::kFigure; }

// The row of field `field`; nullptr when the form does not show it.
constexpr const FormField* FindFormField(int field) {
  for (const FormField& f : kFormFields)
    if (f.field == field) return &f;
  return nullptr;
}

// The fixed texts of the form: the header's, then the fields' labels in the
// table's order.
inline constexpr shared::ScreenText kHeaderTexts[] = {kRecordNumberText, kYearText,
                                                      kTransmittedText, kCompanyText};
inline constexpr std::array<shared::ScreenText, std::size(kHeaderTexts) + kFormFields.size()>
    kScreen = [] {
      std::array<shared::ScreenText, std::size(kHeaderTexts) + kFormFields.size()> texts{};
      std::size_t at = 0;
      for (const shared::ScreenText& t : kHeaderTexts) texts[at++] = t;
      for (const FormField& f : kFormFields) texts[at++] = f.label;
      return texts;
    }();

// The form's keys, shown on row 23 after two blanks (the whole line keeps
// within the 80 columns).
enum class FormKey { kEdit, kStore, kPrint, kTelematic, kLeave };
inline constexpr shared::KeyBinding<FormKey> kFormKeyRows[] = {
    {input::key::kEnter, FormKey::kEdit, "Invio Modifica", "Enter",
     "edit the fields: Enter takes a value and goes on, Up/Down (or Tab) move, Esc or PgDn stop "
     "editing"},
    {shared::FunctionKey(2), FormKey::kStore, "F2 Registra", "F2",
     "store the record (under its record lock)"},
    {shared::FunctionKey(4), FormKey::kPrint, "F4 Stampa", "F4",
     "print the form on the printer (`SUITE_PRINTER`, or the print bridge)"},
    {shared::FunctionKey(5), FormKey::kTelematic, "F5 Genera File Telematico", "F5",
     "\"Genera File Telematico\": store what changed, then start VATFILE on this record; when the "
     "file is written VATFILE comes back to this form, now \"Trasmessa: SI\". VATFILE needs the "
     "settings entry (\"N. intermediario\", 1 in the demo): blank, 0 or beyond the table, it goes "
     "back to the menu without a message"},
    {input::key::kEsc, FormKey::kLeave, "Esc Menu", "Esc",
     "back to the menu; with changes not stored it asks \"Registrare le Modifiche (S/N) ?\" (S "
     "stores, N drops them, another key goes back to the form)"},
};
inline constexpr shared::KeyBindings kFormKeys{kFormKeyRows};
inline constexpr std::string_view kFormKeyGap = "  ";

// The keys while a field is edited (Enter takes the value and goes on:
// the field gives it as the text typed, not as a key).
enum class EditKey { kNext, kPrevious, kStop, kHelp };
inline constexpr shared::KeyBinding<EditKey> kEditKeyRows[] = {
    {input::key::kEnter, EditKey::kNext, "Invio Campo Seguente"},
    {input::key::kUp, EditKey::kPrevious, "\x18 \x19 Campo"},
    {input::key::kDown, EditKey::kNext},
    {input::key::kTab, EditKey::kNext},
    {input::key::kEsc, EditKey::kStop, "Esc Fine Modifica"},
    {input::key::kPgDn, EditKey::kStop},
    // Answered by the help wherever a key is read (shared/help.h).
    {shared::FunctionKey(1), EditKey::kHelp, "F1 Aiuto"},
};
inline constexpr shared::KeyBindings kEditKeys{kEditKeyRows};
inline constexpr std::string_view kEditKeyGap = "   ";

}  // namespace suite::ziduzo
