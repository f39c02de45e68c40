// The communication form: where each field of the communication record
// stands on the screen, what it is called, and how it is edited.
//
// One row of kFormFields per field the form shows, in the order the user
// moves through them (the editable ones) and then the figures. Labels are
// code page 437; a field's value stands at (row, column), `cells` wide.
//
//  row  4   "Comunicazione N." the record number, "Anno" field 1,
//           "Trasmessa:" field 28 as SI / NO (shown, never typed)
//  row  6   marks 2, 3, 4
//  row  7   fiscal code of the declarant 5, the 11-digit code 6, the
//           two-digit code 7
//  rows 9-15  the fourteen figures, two columns, read only
//  row 17   the two amounts 20 and 21
//  rows 19-21 the marks 22, 26, 23, 24, the commitment date 25 and the
//           number of the telematic settings entry 27
//  row 23   the keys of the moment
//  row 25   the status line: what the checks found, what was done
//
// The editable values: a mark is one character (the form upper-cases it;
// "X" sets it); texts are the field's bytes without trailing blanks; an
// amount is typed as a bookkeeper writes it ("2.641.768", "1.234,56",
// "1234.56", "-500": ReadTypedAmount, amount_text.h) and stored rounded to
// the unit, halves away from zero, as the communication program stores its
// figures; the date is typed DD/MM/YY. Every amount, figure or typed, is
// shown the same way: whole units with thousands dots, right-aligned.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "ledger/communication_record.h"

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
  int field;               // number in the communication record
  std::string_view label;  // code page 437
  int label_row, label_column;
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

inline constexpr std::array<FormField, 28> kFormFields = {{
    {2, "Correttiva", 6, 2, 6, 13, 1, FieldKind::kMark},
    {3, "Integrativa", 6, 20, 6, 32, 1, FieldKind::kMark},
    {4, "Eventi eccezionali", 6, 40, 6, 59, 1, FieldKind::kMark},
    {5, "C.F. Dichiarante", 7, 2, 7, 19, 16, FieldKind::kText},
    {6, "C.F. Societ\x85", 7, 37, 7, 50, 11, FieldKind::kText},
    {7, "Carica", 7, 64, 7, 71, 2, FieldKind::kDigits},
    {20, "Iva dovuta", 17, 2, 17, 24, kAmountCells, FieldKind::kAmount},
    {21, "Iva a credito", 17, 42, 17, 64, kAmountCells, FieldKind::kAmount},
    {22, "Firma contribuente", 19, 2, 19, 24, 1, FieldKind::kMark},
    {26, "Firma intermediario", 19, 42, 19, 64, 1, FieldKind::kMark},
    {23, "Predisp. contribuente", 20, 2, 20, 24, 1, FieldKind::kMark},
    {24, "Predisp. intermediario", 20, 42, 20, 65, 1, FieldKind::kMark},
    {25, "Data impegno", 21, 2, 21, 24, 8, FieldKind::kDate},
    {27, "N. intermediario", 21, 42, 21, 64, 2, FieldKind::kDigits},
    {8, "Operazioni attive", 9, 2, 9, 24, kAmountCells, FieldKind::kFigure},
    {9, " di cui non imponib.", 10, 2, 10, 24, kAmountCells, FieldKind::kFigure},
    {10, " di cui esenti", 11, 2, 11, 24, kAmountCells, FieldKind::kFigure},
    {11, " cessioni intracom.", 12, 2, 12, 24, kAmountCells, FieldKind::kFigure},
    {12, "Operazioni passive", 13, 2, 13, 24, kAmountCells, FieldKind::kFigure},
    {13, " di cui non imponib.", 14, 2, 14, 24, kAmountCells, FieldKind::kFigure},
    {14, " di cui esenti", 15, 2, 15, 24, kAmountCells, FieldKind::kFigure},
    {15, "Acquisti intracom.", 9, 42, 9, 64, kAmountCells, FieldKind::kFigure},
    {16, "Oro/argento imponib.", 10, 42, 10, 64, kAmountCells, FieldKind::kFigure},
    {17, "Oro/argento imposta", 11, 42, 11, 64, kAmountCells, FieldKind::kFigure},
    {29, "Rottami imponibile", 12, 42, 12, 64, kAmountCells, FieldKind::kFigure},
    {30, "Rottami imposta", 13, 42, 13, 64, kAmountCells, FieldKind::kFigure},
    {18, "Iva esigibile", 14, 42, 14, 64, kAmountCells, FieldKind::kFigure},
    {19, "Iva detratta", 15, 42, 15, 64, kAmountCells, FieldKind::kFigure},
}};

// The editable rows come first; this many.
inline constexpr int kEditableCount = 14;

inline bool IsEditable(const FormField& f) { return f.kind != FieldKind::kFigure; }

// The row of field `field`; nullptr when the form does not show it.
const FormField* FindFormField(int field);

// What the form shows for a field of the record: for a figure or an
// amount its whole units grouped by thousands with `thousands` (format 0),
// right-aligned in the field's cells; the stored text without trailing
// blanks for the others.
std::string ShownValue(const ledger::CommunicationRecord& record, const FormField& f,
                       char thousands);

// The default text InputField gets for an editable field; for an amount
// the whole units with thousands dots, left-aligned ("1.500", "-500",
// "0"), which reads back as the same amount.
std::string EditText(const ledger::CommunicationRecord& record, const FormField& f);

// Puts what the user typed into the record and gives "", or leaves the
// record as it was and gives the status line that says why not (code page
// 437): the label, the text typed and the reason ("Iva dovuta: \"1.23.4\"
// non valido, punti delle migliaia ogni tre cifre"). An amount is read by
// ReadTypedAmount to whole units and stored as a double; it is refused
// when the reading refuses it or when its grouped text would not fit the
// field's cells. Other kinds are stored as their text, blank-padded or
// cut; a figure is never typed.
std::string TakeValue(ledger::CommunicationRecord& record, const FormField& f,
                      std::string_view typed);

// The InputField kind of an editable field: "D" for the date, "N" for
// digits and amounts, " " (upper case) for the others.
std::string_view InputKind(const FormField& f);

// The record's editable fields copied over `target`, every other byte of
// it left alone (the figures and the transmitted mark are the stored
// record's).
void CopyEditable(const ledger::CommunicationRecord& from, ledger::CommunicationRecord& target);

}  // namespace suite::ziduzo
