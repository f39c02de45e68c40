// The values of the form's fields (screen.h): how each is shown, edited and
// put back into the communication record.
//
// The editable values: a mark is "X" (set, typed in either case) or blank
// (not set), anything else refused; texts are the field's bytes without trailing blanks; an
// amount is typed as a bookkeeper writes it ("2.641.768", "1.234,56",
// "1234.56", "-500": ReadTypedAmount, amount_text.h) and stored rounded to
// the unit, halves away from zero, as the communication program stores its
// figures; the date is typed DD/MM/YY. Every amount, figure or typed, is
// shown the same way: whole units with thousands dots, right-aligned.
#pragma once

#include <string>
#include <string_view>

#include "ledger/communication_record.h"
#include "suite/ziduzo/screen.h"

namespace suite::ziduzo {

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
// field's cells. A mark takes "X" or blank only ("Correttiva: \"S\" non
// valido, solo X (s\x8D) o spazio (no)"). Other kinds are stored as their
// text, blank-padded or cut; a figure is never typed.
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
