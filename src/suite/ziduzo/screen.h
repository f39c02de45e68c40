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
// Colours: the values in PromptColour; an editable field's cells on a
// WindowColour background, so that an empty one shows where it is (the
// figures, never typed, on the screen's own); the key line in
// PromptColour, the status line in NormalColour.
//
// The keys of the form are the README's table of them
// (kFormKeys.Documentation()).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "ledger/reconciliation.h"
#include "runtime/handover/shared_block.h"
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

inline constexpr handover::ColourName kValueColour = handover::kPromptColour;
inline constexpr handover::ColourName kFieldBackColour = handover::kWindowColour;
inline constexpr handover::ColourName kKeysColour = handover::kPromptColour;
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
  kStepReconciliation,  // the reconciliation, waiting for one of kReconcileKeys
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
enum class FormKey { kEdit, kStore, kPrint, kTelematic, kReconcile, kLeave };
inline constexpr shared::KeyBinding<FormKey> kFormKeyRows[] = {
    {input::key::kEnter, FormKey::kEdit, "Invio Modifica", "Enter",
     "edit the fields: Enter takes a value and goes on, Up/Down (or Tab) take it and move, PgDn "
     "takes it and stops editing, Esc puts the field back as it was and stops editing"},
    {shared::FunctionKey(2), FormKey::kStore, "F2 Registra", "F2",
     "store the record (under its record lock)"},
    {shared::FunctionKey(4), FormKey::kPrint, "F4 Stampa", "F4",
     "print the form on the printer (`SUITE_PRINTER`, or the print bridge)"},
    {shared::FunctionKey(5), FormKey::kTelematic, "F5 Telematico", "F5",
     "\"Genera File Telematico\": store what changed, then start VATFILE on this record; when the "
     "file is written VATFILE comes back to this form, now \"Trasmessa: SI\". VATFILE needs the "
     "settings entry (\"N. intermediario\", 1 in the demo): blank, 0 or beyond the table, the "
     "status line says so (\"File Telematico non generato: N. intermediario mancante\") and the "
     "form stays"},
    {shared::FunctionKey(6), FormKey::kReconcile, "F6 Quadratura", "F6",
     "\"Quadratura\": the record's fourteen figures against the year's books (below); Esc "
     "there comes back to the form. Only for a communication of the working year: the "
     "progressives hold that year's totals alone"},
    {input::key::kEsc, FormKey::kLeave, "Esc Menu", "Esc",
     "back to the menu; with changes not stored it asks \"Registrare le Modifiche (S/N) ?\" (S "
     "stores, N drops them, another key goes back to the form)"},
};
inline constexpr shared::KeyBindings kFormKeys{kFormKeyRows};
inline constexpr std::string_view kFormKeyGap = "  ";

// F5 refused, with the finding of the settings entry after it.
inline constexpr std::string_view kTelematicRefused = "File Telematico non generato: ";

// The keys while a field is edited (Enter takes the value and goes on:
// the field gives it as the text typed, not as a key). Every key but Esc
// takes what was typed in the field, as Enter does, before it moves; Esc
// puts the field back as it was and stops editing.
enum class EditKey { kNext, kPrevious, kStop, kCancel, kHelp };
inline constexpr shared::KeyBinding<EditKey> kEditKeyRows[] = {
    {input::key::kEnter, EditKey::kNext, "Invio Campo Seguente"},
    {input::key::kUp, EditKey::kPrevious, "\x18 \x19 Campo"},
    {input::key::kDown, EditKey::kNext},
    {input::key::kTab, EditKey::kNext},
    {input::key::kPgDn, EditKey::kStop, "PgDn Fine Modifica"},
    {input::key::kEsc, EditKey::kCancel, "Esc Annulla"},
    // Answered by the help wherever a key is read (shared/help.h).
    {shared::FunctionKey(1), EditKey::kHelp, "F1 Aiuto"},
};
inline constexpr shared::KeyBindings kEditKeys{kEditKeyRows};
inline constexpr std::string_view kEditKeyGap = "   ";

// ---- the list of the company's communications (pick_list.h) -------------
//
//  row  4      "Azienda" code and name
//  row  6      "Dall'anno" and the start key (a year), "Pag." on the right
//  row  7      what Enter on an empty start key does
//  row  9      the heading of the columns, a rule under it on row 10
//  rows 11-21  the communications, kListLines to a page, newest first
//  row  23     the keys of the moment; row 25 the status line
inline constexpr shared::ScreenText kListCompanyText{4, 2, "Azienda "};
inline constexpr shared::ScreenText kStartYearText{6, 2, "Dall'anno "};
inline constexpr int kStartYearCells = 4;
inline constexpr shared::ScreenText kStartYearHint{
    7, 2, "Invio con l'anno vuoto: tutte le comunicazioni, dalla pi\x97 recente"};
inline constexpr shared::ScreenText kPageText{6, 70, "Pag. "};
inline constexpr int kHeadingRow = 9;
inline constexpr int kFirstListRow = 11;
inline constexpr int kListLines = 11;
// A line's cells; the current one is marked at both ends.
inline constexpr int kListLeft = 2, kListRight = 79;
inline constexpr char kListRule = '\xC4';  // 196, a single line

// The columns of a line under the heading: a value ends where its heading
// ends, but the year and the mark start where theirs starts.
enum class ListValue { kNumber, kYear, kTransmitted, kActiveTotal, kVatDue, kVatDeducted };
struct ListColumn {
  ListValue value;
  shared::ScreenText heading;
  int cells;  // the value's; right-aligned but for the year and the mark
};
inline constexpr ListColumn kListColumns[] = {
    {ListValue::kNumber, {kHeadingRow, 6, "N."}, 5},
    {ListValue::kYear, {kHeadingRow, 10, "Anno"}, 4},
    {ListValue::kTransmitted, {kHeadingRow, 16, "Trasmessa"}, 2},
    {ListValue::kActiveTotal, {kHeadingRow, 27, "Operazioni attive"}, kAmountCells},
    {ListValue::kVatDue, {kHeadingRow, 48, "Iva esigibile"}, kAmountCells},
    {ListValue::kVatDeducted, {kHeadingRow, 66, "Iva detratta"}, kAmountCells},
};
// Where a column's value starts: the year and the mark under the start of
// their heading, the others ending with it.
constexpr int ValueColumn(const ListColumn& c) {
  return c.value == ListValue::kYear || c.value == ListValue::kTransmitted
             ? c.heading.column
             : c.heading.EndColumn() - c.cells;
}

inline constexpr shared::ScreenText kListScreen[] = {kListCompanyText, kStartYearText,
                                                     kStartYearHint};

// The keys of the start key (the line editor gives back the text on
// Enter, Esc as its code), then of the lines.
enum class StartAction { kList, kLeave };
inline constexpr shared::KeyBinding<StartAction> kStartKeyRows[] = {
    {input::key::kEnter, StartAction::kList, "Invio Elenca"},
    {input::key::kEsc, StartAction::kLeave, "Esc Menu"},
};
inline constexpr shared::KeyBindings kStartKeys{kStartKeyRows};

enum class BrowseAction { kOpen, kUp, kDown, kPageUp, kPageDown, kBack };
inline constexpr shared::KeyBinding<BrowseAction> kBrowseKeyRows[] = {
    {input::key::kEnter, BrowseAction::kOpen, "Invio Apre"},
    {input::key::kTab, BrowseAction::kOpen},
    {input::key::kUp, BrowseAction::kUp, "\x18 \x19 Riga"},
    {input::key::kDown, BrowseAction::kDown},
    {input::key::kPgUp, BrowseAction::kPageUp, "PgUp PgDn Pagina"},
    {input::key::kPgDn, BrowseAction::kPageDown},
    {input::key::kEsc, BrowseAction::kBack, "Esc Anno"},
};
inline constexpr shared::KeyBindings kBrowseKeys{kBrowseKeyRows};
inline constexpr std::string_view kListKeyGap = "   ";

// ---- the reconciliation (reconciliation_view.h) -------------------------
//
//  row  4      the title, the record's number and year
//  rows 5-8    the findings about what is older than what, one a line, or
//              kAllCurrent alone
//  row  9      the heading of the columns
//  rows 10-23  the fourteen figures in the order of the record (kTotals),
//              each with the form's label: the communication's figure in
//              whole units, the books' and the difference with two
//              decimals, the cause (kCauseNames' screen name; with more
//              than one the main one, the largest, and "+")
//  row  24     the keys (kReconcileKeys); row 25 the status line, which
//              counts the figures whose difference has no known cause
//
// Colours: the values in kValueColour; a figure whose difference is not
// explained, label to cause, and the findings in kUnexplainedColour, the
// accent the error box draws with (red in the menu's colours).
inline constexpr handover::ColourName kUnexplainedColour = handover::kAccentColour;

inline constexpr shared::ScreenText kReconcileTitle{4, 2,
                                                    "Quadratura con la contabilit\x85 - "
                                                    "Comunicazione N. "};
inline constexpr std::string_view kReconcileYear = "  Anno ";
inline constexpr int kFirstFindingRow = 5;
inline constexpr int kFindingRows = 4;
inline constexpr int kReconcileHeadingRow = 9;
inline constexpr int kFirstFigureRow = 10;
inline constexpr int kReconcileKeysRow = 24;

// The findings, as the screen and the print word them.
inline constexpr std::string_view kAnnexOlder =
    "Totali degli allegati pi\x97 vecchi della prima nota, o mai calcolati (DAVUZARE)";
inline constexpr std::string_view kCommunicationOlder =
    "Comunicazione pi\x97 vecchia della prima nota";
inline constexpr std::string_view kCommunicationDiffers =
    "La prima nota oggi d\x85 cifre diverse da quelle della comunicazione";
inline constexpr std::string_view kLaterRecord =
    "Esiste una comunicazione pi\x97 recente dello stesso anno: N. ";
inline constexpr std::string_view kAllCurrent =
    "Tutto aggiornato: allegati e comunicazione al passo con la prima nota";

// The columns of a figure's row: the label where the form has it, each
// amount ending with its heading, the cause from its heading's column.
enum class ReconcileValue { kLabel, kCommunication, kBooks, kDifference, kCause };
struct ReconcileColumn {
  ReconcileValue value;
  shared::ScreenText heading;
  int cells;
};
inline constexpr ReconcileColumn kReconcileColumns[] = {
    {ReconcileValue::kLabel, {kReconcileHeadingRow, 2, "Cifra"}, 20},
    {ReconcileValue::kCommunication, {kReconcileHeadingRow, 22, "Comunicazione"}, 13},
    {ReconcileValue::kBooks, {kReconcileHeadingRow, 40, "Contabilit\x85"}, 16},
    {ReconcileValue::kDifference, {kReconcileHeadingRow, 54, "Differenza"}, 13},
    {ReconcileValue::kCause, {kReconcileHeadingRow, 65, "Causa"}, 16},
};
constexpr int ReconcileValueColumn(const ReconcileColumn& c) {
  return c.value == ReconcileValue::kLabel || c.value == ReconcileValue::kCause
             ? c.heading.column
             : c.heading.EndColumn() - c.cells;
}

// The causes' names: the print's and the sheet's, and the screen's, which
// leave room for the "+" of a second cause.
struct CauseName {
  ledger::Cause cause;
  std::string_view name;
  std::string_view screen;
};
inline constexpr CauseName kCauseNames[] = {
    {ledger::Cause::kRounding, "arrotondamento", "arrotondamento"},
    {ledger::Cause::kProRata, "pro-rata", "pro-rata"},
    {ledger::Cause::kFlatRate, "regime forfettario", "forfettario"},
    {ledger::Cause::kDeferred, "Iva differita", "Iva differita"},
    {ledger::Cause::kPreviousYear, "anno precedente", "anno precedente"},
    {ledger::Cause::kNextYear, "anno successivo", "anno successivo"},
    {ledger::Cause::kRegisterD, "registro D", "registro D"},
};
inline constexpr std::string_view kMoreCauses = "+";
inline constexpr std::string_view kUnexplainedName = "non spiegata";

// The status line, and the form's when the reconciliation was given up.
inline constexpr std::string_view kAllExplained = "Tutte le cifre concordano o sono spiegate";
inline constexpr std::string_view kOneUnexplained = "1 differenza non spiegata";
inline constexpr std::string_view kSomeUnexplained = " differenze non spiegate";
inline constexpr std::string_view kReconcileGivenUp =
    "Quadratura non eseguita: lettura della contabilit\x85 abbandonata";
// F6 on a communication of a year other than the working year: the
// progressives hold the working year's totals alone, so there is nothing
// to set the figures against. The record's year and the working year
// follow.
inline constexpr std::string_view kReconcileOtherYear =
    "Quadratura non eseguita: comunicazione del ";
inline constexpr std::string_view kReconcileWorkYear = ", anno di lavoro ";

// The reconciliation's CSV copy (shared/printer/report_export.h).
inline constexpr std::string_view kReconcileExportName = "quadratura";

enum class ReconcileKey { kPrint, kBack, kHelp };
inline constexpr shared::KeyBinding<ReconcileKey> kReconcileKeyRows[] = {
    {shared::FunctionKey(4), ReconcileKey::kPrint, "F4 Stampa"},
    {input::key::kEsc, ReconcileKey::kBack, "Esc Modulo"},
    // Answered by the help wherever a key is read (shared/help.h).
    {shared::FunctionKey(1), ReconcileKey::kHelp, "F1 Aiuto"},
};
inline constexpr shared::KeyBindings kReconcileKeys{kReconcileKeyRows};
inline constexpr std::string_view kReconcileKeyGap = "   ";

}  // namespace suite::ziduzo
