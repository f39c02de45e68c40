// The programs of the suite and what differs between them.
//
// Everything that is not the same in every program is one row of one table
// (kPrograms in program_table.cpp), one row per program in the order of
// Program: the name, the header list, the title bar, the successor, the
// error box's differences and the menu's entries. The frame, the error box
// and the menu read the table; none of them asks which program it is.
//
// A new program is a new Program value and its row; a difference between
// programs is a field of ProgramTraits, never a branch on a program.
// Texts are code page 437.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/handover/shared_block.h"

namespace suite::shared {

// The programs of the suite.
enum class Program {
  kSetupCo,   // SETUPCO, company tables
  kDavuzare,  // DAVUZARE, annex data update
  kVatClose,  // VATCLOSE, annual VAT closing
  kVatComm,   // VATCOMM, annual VAT communication
  kVatFile,   // VATFILE, telematic file
  kRiroruz,   // RIRORUZ, our menu
  kZiduzo,    // ZIDUZO, our form program
  kArcFix,    // ARCFIX, our archive utility
};

// An error message a program shows otherwise than the full table
// (error_messages.h); a row here wins over the full table's.
struct MessageVariant {
  int number;
  const char* text;  // nullptr: no text of its own, the "Errore N." form
};

// One entry of the menu's program list that starts the program of its row.
struct MenuEntry {
  std::string_view caption;  // as the list shows it
  std::string_view param;    // NextProgramParam handed to the program
};

struct ProgramTraits {
  Program program;
  std::string_view name;  // ProgramName; its lower case names the executable

  // Start-up (frame.h ProgramStart).
  std::string_view header;  // HeaderData: one comma-separated text
  int header_count;         // items of the header that go into HeaderTexts
  // The archive library's start (step 7: slot limits, ScreenRows, the
  // template path, WorkDirToggle) instead of the header and the colours.
  bool library_start;
  // Works on the company's data drive: the start checks that it is ready.
  bool uses_data_drive;
  // Receives the shared block and so checks it before it works on the
  // company it names (block_check.h); the menu writes the block itself.
  bool checks_block;

  // Title bar (frame.h DrawTitleBar).
  std::string_view title;            // spaced capitals with leading blanks
  handover::ColourName title_frame;  // the colour DrawTitle gets

  // Hand-over (frame.h ProgramExit) when no successor is named.
  std::string_view successor;
  bool arc_fix_successor;  // ArcFixFlag "S" sends the exit to ARCFIX instead
  // The program a finished run starts with its result in NextProgramParam
  // (VATCOMM and VATFILE the form program, the form program VATFILE);
  // empty: it only ever ends through `successor`.
  std::string_view hands_on_to;
  // The suite's menu: where a program that is no row of the table hands
  // over. Exactly one row has it.
  bool is_menu;

  // Error trap and box (error_trap.h).
  std::span<const MessageVariant> messages;
  bool sets_last_error_text;          // "Segnalato/a " + message before the box
  bool box_polls_first;               // polls before each test rather than after
  bool box_skips_wait_while_pending;  // closes at once while PendingInput is not empty

  // Menu (the menu's program list, in table order).
  std::span<const MenuEntry> menu_entries;

  // Help on F1 (help.h). The help context the frame's start sets; the
  // program then sets HelpStep 1..help_steps as it goes from question to
  // question (its screen.h names them), and SETUPCO sets each table's
  // context from the table's description, with the column as the step.
  // No step set (0) is the context's general text.
  std::int16_t help_context;
  std::int16_t help_steps;
  // The row where the title bar writes kHelpKeyText for a screen that has
  // no key line of its own; 0: none (the program's key line names F1, or
  // there is no room).
  int help_key_row;
};

// Every row, in the order of Program.
std::span<const ProgramTraits> AllPrograms();

const ProgramTraits& TraitsOf(Program program);

// The row whose name is `name` (as ProgramName holds it); nullptr when no
// program of the suite has it.
const ProgramTraits* FindProgram(std::string_view name);

// "SETUPCO", "VATCLOSE", ... as ProgramName holds it.
std::string_view ProgramName(Program program);

// The program's constant header list, one comma-separated text.
std::string_view HeaderData(Program program);

// How many HeaderData items go into HeaderTexts: 9 for SETUPCO, 0 for
// VATFILE (its header is not read), 1 for the others.
int HeaderCount(Program program);

// The row's `successor` ("RIRORUZ"): what ProgramExit(rt, "") starts when
// ArcFixFlag does not send it to ARCFIX.
std::string_view Successor(Program program);

// The row's `hands_on_to` ("ZIDUZO" for VATCOMM and VATFILE, "VATFILE"
// for ZIDUZO); empty for the others.
std::string_view HandsOnTo(Program program);

// The row with `is_menu`.
const ProgramTraits& MenuProgram();

}  // namespace suite::shared
