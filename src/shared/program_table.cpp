/*
 * Holds the fixed facts about each program in one constant table and answers lookups from it.
 * TraitsOf uses the Program value directly as the row index, and the short accessors go through
 * it; FindProgram searches by name instead. Compile-time checks keep the row order and the single
 * menu row right, because the lookups themselves test neither. Everything handed out refers to
 * constant data that lasts for the whole run, so there is no state to set up and no order of calls
 * to keep.
 */
#include "shared/program_table.h"

#include <iterator>

namespace suite::shared {
namespace {

using handover::kTitleColour;
using handover::kWindowColour;

// The same number can carry a different text in another program's table: 99 is a missing account
// here, a missing customer or supplier subaccount in DAVUZARE and missing VAT accounts in the
// closing programs. A text must therefore be looked up through the row of the program that is
// running.
constexpr MessageVariant kSetupCoMessages[] = {
    {99, "Conto non Trovato su P.d.C."},
};

// Number 97 is also in kClosingMessages with other words, so a change here does not reach VATCLOSE
// or VATCOMM.
constexpr MessageVariant kDavuzareMessages[] = {
    {97, "Aliquota Iva non Trovata"},
    {99, "Sottoconto Cli/For non Trovato"},
};

// VATCLOSE and VATCOMM carry the same copy of the table.
constexpr MessageVariant kClosingMessages[] = {
    {24, "Stampante Spenta o senza Carta"},
    {25, "Stampante Spenta o senza Carta"},
    {19, nullptr},
    {51, nullptr},
    {62, nullptr},
    {67, nullptr},
    {97, "Codice Iva Mancante in Tabella"},
    {99, "Conti Iva non Trovati su PdC"},
};

// SETUPCO opens on the table whose number it is given: the captions and
// numbers of its own table of tables (tables/company_tables.h); a test of
// that program holds these and the captions of its header to it, as this
// floor cannot read it.
constexpr MenuEntry kSetupCoEntries[] = {
    {"Modifica Tabella Pagamenti", "1"},     {"Modifica Tabella Iva", "2"},
    {"Modifica Tabella Sconti", "3"},        {"Modifica Tabella Bolli", "4"},
    {"Modifica Tabella Conti Base 1", "5"},  {"Modifica Tabella Monete", "6"},
    {"Modifica Tabella Contropartite", "7"}, {"Modifica Tabella Cambi", "8"},
    {"Modifica Tabella Listini", "9"},       {"Modifica Tabella Conti Base 2", "10"},
};
// The second text is empty where SETUPCO's entries carry the number of the table to open; this
// program has a single entry, with nothing to choose between.
constexpr MenuEntry kDavuzareEntries[] = {{"Aggiornamento Dati per Davuzare", ""}};
// This caption is separate from the one in VATCLOSE's header, which reads "Iva Annuale"; changing
// either leaves the other as it is.
constexpr MenuEntry kVatCloseEntries[] = {{"Chiusura Iva Annuale", ""}};
// The same words stand in VATCOMM's header as a literal of their own, and no check here ties the
// two together.
constexpr MenuEntry kVatCommEntries[] = {{"Comunicazione Annuale Dati Iva", ""}};
// The telematic file is made from a communication the user picks and
// completes in the form program, which starts VATFILE on it.
constexpr MenuEntry kFormEntries[] = {{"File Telematico Comunicazione Iva", ""}};

// One row per Program, in the enum's order, so a program is its row.
// The help contexts 39 (SETUPCO's title; its tables have 9 to 24) and 94
// (DAVUZARE) are the system's own; the other programs' are numbers of the
// suite's, from 90 up, clear of those.
constexpr ProgramTraits kPrograms[] = {
    {
        .program = Program::kSetupCo,
        .name = "SETUPCO",
        .header = "*@inizio@*,Menu Tabelle Aziendali,Modifica Tabella Pagamenti,"
                  "Modifica Tabella Iva,Modifica Tabella Sconti,Modifica Tabella Bolli,"
                  "Modifica Tabella Conti Base 1,Modifica Tabella Monete,"
                  "Modifica Tabella Contropartite,Modifica Tabella Conti Base 2*",
        .header_count = 9,
        .library_start = false,
        .uses_data_drive = true,
        .checks_block = true,
        .title = "     T A B E L L E     A Z I E N D A L I",
        .title_frame = kTitleColour,
        .successor = "RIRORUZ",
        .arc_fix_successor = false,
        .hands_on_to = {},
        .is_menu = false,
        .messages = kSetupCoMessages,
        .sets_last_error_text = true,
        .box_polls_first = false,
        .box_skips_wait_while_pending = false,
        .menu_entries = kSetupCoEntries,
        .help_context = 39,
        .help_steps = 1,
        .help_key_row = 0,
    },
    {
        .program = Program::kDavuzare,
        .name = "DAVUZARE",
        .header = "*@inizio@*,Aggiornamento Dati per Davuzare,*",
        .header_count = 1,
        .library_start = false,
        .uses_data_drive = true,
        .checks_block = true,
        .title = " A G G I O R N A M E N T O   A L L E G A T I",
        .title_frame = kWindowColour,
        .successor = "RIRORUZ",
        .arc_fix_successor = false,
        .hands_on_to = {},
        .is_menu = false,
        .messages = kDavuzareMessages,
        .sets_last_error_text = true,
        .box_polls_first = false,
        .box_skips_wait_while_pending = false,
        .menu_entries = kDavuzareEntries,
        .help_context = 94,
        .help_steps = 5,
        .help_key_row = 25,
    },
    {
        .program = Program::kVatClose,
        .name = "VATCLOSE",
        .header = "*@inizio@*,Iva Annuale,*",
        .header_count = 1,
        .library_start = false,
        .uses_data_drive = true,
        .checks_block = true,
        .title = " C H I U S U R A   I V A   A N N U A L E",
        .title_frame = kWindowColour,
        .successor = "RIRORUZ",
        .arc_fix_successor = false,
        .hands_on_to = {},
        .is_menu = false,
        .messages = kClosingMessages,
        .sets_last_error_text = true,
        .box_polls_first = false,
        .box_skips_wait_while_pending = true,
        .menu_entries = kVatCloseEntries,
        .help_context = 95,
        .help_steps = 2,
        .help_key_row = 25,
    },
    {
        .program = Program::kVatComm,
        .name = "VATCOMM",
        .header = "*@inizio@*,Comunicazione Annuale Dati Iva,*",
        .header_count = 1,
        .library_start = false,
        .uses_data_drive = true,
        .checks_block = true,
        .title = " GENERAZIONE MODELLO COMUNICAZIONE ANNUALE DATI IVA",
        .title_frame = kWindowColour,
        .successor = "RIRORUZ",
        .arc_fix_successor = false,
        .hands_on_to = "ZIDUZO",
        .is_menu = false,
        .messages = kClosingMessages,
        .sets_last_error_text = true,
        .box_polls_first = false,
        .box_skips_wait_while_pending = true,
        .menu_entries = kVatCommEntries,
        .help_context = 96,
        .help_steps = 0,
        .help_key_row = 25,
    },
    {
        .program = Program::kVatFile,
        .name = "VATFILE",
        .header = "*@inizio@*,LIBRERIA DATA-BASE,*",
        .header_count = 0,
        .library_start = true,
        .uses_data_drive = true,
        .checks_block = true,
        .title = "  GENERAZIONE FILE COMUNICAZIONE IVA ANNUALE",
        .title_frame = kTitleColour,
        .successor = "RIRORUZ",
        .arc_fix_successor = true,
        .hands_on_to = "ZIDUZO",
        .is_menu = false,
        .messages = {},
        .sets_last_error_text = false,
        .box_polls_first = true,
        .box_skips_wait_while_pending = false,
        .menu_entries = {},
        .help_context = 97,
        .help_steps = 8,
        .help_key_row = 0,
    },
    {
        .program = Program::kRiroruz,
        .name = "RIRORUZ",
        .header = "*@inizio@*,Menu Iva Annuale,*",
        .header_count = 1,
        .library_start = false,
        .uses_data_drive = false,
        .checks_block = false,
        .title = "     M E N U     I V A     A N N U A L E",
        .title_frame = kTitleColour,
        .successor = "RIRORUZ",
        .arc_fix_successor = false,
        .hands_on_to = {},
        .is_menu = true,
        .messages = {},
        .sets_last_error_text = true,
        .box_polls_first = false,
        .box_skips_wait_while_pending = false,
        .menu_entries = {},
        .help_context = 90,
        .help_steps = 3,
        .help_key_row = 0,
    },
    {
        .program = Program::kZiduzo,
        .name = "ZIDUZO",
        .header = "*@inizio@*,Gestione Moduli,*",
        .header_count = 1,
        .library_start = false,
        .uses_data_drive = false,
        .checks_block = true,
        .title = " C O M U N I C A Z I O N E   A N N U A L E   D A T I   I V A",
        .title_frame = kTitleColour,
        .successor = "RIRORUZ",
        .arc_fix_successor = false,
        .hands_on_to = "VATFILE",
        .is_menu = false,
        .messages = {},
        .sets_last_error_text = true,
        .box_polls_first = false,
        .box_skips_wait_while_pending = false,
        .menu_entries = kFormEntries,
        .help_context = 91,
        .help_steps = 18,
        .help_key_row = 0,
    },
    {
        .program = Program::kArcFix,
        .name = "ARCFIX",
        .header = "*@inizio@*,Manutenzione Archivi,*",
        .header_count = 1,
        .library_start = false,
        .uses_data_drive = true,
        .checks_block = true,
        .title = "   M A N U T E N Z I O N E   A R C H I V I",
        .title_frame = kTitleColour,
        .successor = "RIRORUZ",
        .arc_fix_successor = false,
        .hands_on_to = {},
        .is_menu = false,
        .messages = {},
        .sets_last_error_text = true,
        .box_polls_first = false,
        .box_skips_wait_while_pending = false,
        .menu_entries = {},
        .help_context = 92,
        .help_steps = 9,
        // The archive screen's; the record form has its own key line.
        .help_key_row = 25,
    },
};

// Compares each row's enum value with its position, so two swapped rows fail at the first one out
// of place. The size test then catches a table that is cut short or has grown: kArcFix is 7, so
// there must be 8 rows. A program added after kArcFix needs its row at the end and its name in
// this last test in place of kArcFix.
constexpr bool RowsInProgramOrder() {
  for (std::size_t i = 0; i < std::size(kPrograms); ++i)
    if (static_cast<std::size_t>(kPrograms[i].program) != i) return false;
  return std::size(kPrograms) == static_cast<std::size_t>(Program::kArcFix) + 1;
}
// TraitsOf relies on this: with a row out of order it would return another program's title,
// messages and successor without any sign of it, so the build stops instead.
static_assert(RowsInProgramOrder());

// Counts the menu rows rather than stopping at the first, so that a second one is noticed as well
// as none at all.
constexpr int MenuRows() {
  int rows = 0;
  for (const ProgramTraits& row : kPrograms) rows += row.is_menu ? 1 : 0;
  return rows;
}
// MenuIndex needs both halves of this: without a menu row its search would run past the end of the
// table, and with two it would silently take the first.
static_assert(MenuRows() == 1, "exactly one row is the menu");

// The loop has no bound of its own, since the assertion above guarantees that it stops. With the
// present rows it stops at RIRORUZ, index 5.
constexpr std::size_t MenuIndex() {
  std::size_t i = 0;
  while (!kPrograms[i].is_menu) ++i;
  return i;
}

}  // namespace

// The rows come in the enum's order, so a position in the span is also the Program value.
std::span<const ProgramTraits> AllPrograms() { return kPrograms; }

// The index is not checked, so `program` must be one of the enumerators; a value cast from an
// unchecked number could read outside the table.
const ProgramTraits& TraitsOf(Program program) {
  return kPrograms[static_cast<std::size_t>(program)];
}

// The comparison is exact, including case and blanks: "VATCLOSE" finds its row, while "vatclose"
// or a name padded with blanks gives a null pointer, which the caller has to test for.
const ProgramTraits* FindProgram(std::string_view name) {
  for (const ProgramTraits& row : kPrograms)
    if (row.name == name) return &row;
  return nullptr;
}

std::string_view ProgramName(Program program) { return TraitsOf(program).name; }
std::string_view HeaderData(Program program) { return TraitsOf(program).header; }
// A stored number, not one counted from the header text: SETUPCO has 9 for its nine captions, but
// VATFILE has 0 although its header holds one. A change to a header's captions therefore does not
// change its count.
int HeaderCount(Program program) { return TraitsOf(program).header_count; }
// Every row names RIRORUZ, the menu's own row included. The successor is plain text that no
// assertion compares with the menu's name, so renaming the menu means changing all the rows.
std::string_view Successor(Program program) { return TraitsOf(program).successor; }
// Empty for a program that hands on to no other. Where it is set, VATCOMM leads to ZIDUZO, while
// ZIDUZO and VATFILE name each other.
std::string_view HandsOnTo(Program program) { return TraitsOf(program).hands_on_to; }
// Finds the row by its is_menu mark, not by a fixed Program value, so moving the mark to another
// row moves the menu with it.
const ProgramTraits& MenuProgram() { return kPrograms[MenuIndex()]; }

}  // namespace suite::shared
