// Where DAVUZARE writes on its screen (rows and columns from 1), and its
// texts.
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
// Numbers are printed as the run time prints them, after the blank of their
// sign, so a number at column 35 has its digits from column 36, under the
// texts shown there. Numbers are blank-padded to kNumberWidth and codes to
// their width, so that nothing of a longer value shown before is left
// behind (the journal record number, following the date order, shrinks).
#pragma once

#include <string_view>

namespace suite::annex::layout {

inline constexpr int kHelpContext = 94;
// HelpStep values.
inline constexpr int kStepTitle = 1;
inline constexpr int kStepStartDate = 2;
inline constexpr int kStepEndDate = 3;
inline constexpr int kStepUpdateQuestion = 4;
inline constexpr int kStepInitQuestion = 5;

inline constexpr int kLeft = 6;    // column of the left block
inline constexpr int kRight = 48;  // column of the initialisation block

inline constexpr int kStartDateRow = 7;
inline constexpr std::string_view kStartDateText = "Data Iniziale";
inline constexpr int kEndDateRow = 9;
inline constexpr std::string_view kEndDateText = "Data Finale  ";
inline constexpr int kDateColumn = 20;
inline constexpr int kDateLength = 8;

inline constexpr int kRegisterRow = 11;
inline constexpr std::string_view kRegisterText = "Numero di registro:";
inline constexpr int kRegisterColumn = 26;

inline constexpr int kJournalCountRow = 15;
inline constexpr std::string_view kJournalCountText = "Registrazioni di Prima Nota :";

inline constexpr int kUpdateRow = 21;
inline constexpr std::string_view kUpdateText = "Effettuo Aggiornamento ?";
inline constexpr int kUpdateColumn = 31;

inline constexpr int kInitRow = 7;
inline constexpr std::string_view kInitText = "Eseguo Inizializzazione  ?";
inline constexpr int kInitColumn = 75;

inline constexpr int kProgressColumn = 74;
inline constexpr int kCustomersRow = 11;
inline constexpr std::string_view kCustomersText = "Clienti da Inizializzare :";
inline constexpr int kCustomersDoneRow = 13;
inline constexpr std::string_view kCustomersDoneText = "Clienti    Inizializzati :";
inline constexpr int kSuppliersRow = 15;
inline constexpr std::string_view kSuppliersText = "Fornitori da Inizializz. :";
inline constexpr int kSuppliersDoneRow = 17;
inline constexpr std::string_view kSuppliersDoneText = "Fornitori  Inizializzati :";
inline constexpr int kProgressivesRow = 19;
inline constexpr std::string_view kProgressivesText = "Progr.Iva da Inizializz. :";
inline constexpr int kProgressivesDoneRow = 21;
inline constexpr std::string_view kProgressivesDoneText = "Progr.Iva  Inizializzati :";

inline constexpr int kValueColumn = 35;  // numbers of the update block
inline constexpr int kCodeColumn = 36;   // texts of the update block
inline constexpr int kEntriesReadRow = 13;
inline constexpr std::string_view kEntriesReadText = "Registrazione da Aggiornare :";
inline constexpr int kRecordRow = 15;
inline constexpr std::string_view kRecordText = "Numero Record da Aggiornare :";
inline constexpr int kAccountRow = 16;
inline constexpr std::string_view kAccountText = "Codice Conto  da Aggiornare :";
inline constexpr int kVatCodeRow = 17;
inline constexpr std::string_view kVatCodeText = "Aliquota Iva  da Aggiornare :";

inline constexpr int kNumberWidth = 8;  // sign blank and seven digits
inline constexpr int kAccountWidth = 10;
inline constexpr int kVatCodeWidth = 2;

}  // namespace suite::annex::layout
