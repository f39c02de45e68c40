// RIRORUZ, the suite's menu: the program the suite starts first and every
// program returns to.
//
// The menu, in a loop:
//   1. The company list (ChoiceBox "Scelta Azienda"): one entry per company
//      of the configuration, "CODE  name" (CompanyData 2). Esc asks
//      "Confermi (S/N) " and with "S" ends the suite: the screen is cleared
//      and the program ends with status 0.
//   2. A company whose drive is not mapped, or whose drive's directory is
//      missing, shows the error box "Disco non Pronto" (71): Enter looks
//      again, Esc goes back to the company list.
//   3. The program list (ChoiceBox "Scelta Programma"): SETUPCO's ten
//      tables, DAVUZARE, VATCLOSE, VATCOMM and the telematic file, which
//      opens the form program ZIDUZO on the list of the company's
//      communications (it starts VATFILE on the one chosen): the menu
//      entries of the program table (shared/program_table.h). Esc goes back
//      to the company list.
//   4. The received members of the shared block are filled from the
//      configuration and the company (DataDrive, CompanyCode, CompanyData,
//      WorkDate, WorkstationNo, ArcFixFlag, colours, printer, currency and
//      amount settings), NextProgramParam gets the table number for a
//      SETUPCO entry ("1".."10") and is emptied otherwise, ExitSummary is
//      emptied, and the program
//      is started through the frame's hand-over. A program that is not
//      installed shows "Programma non Disponibile" (53): Enter tries again,
//      Esc comes back to the program list.
// Returning to the menu from a program (the block names one of the suite's
// programs, other than the menu, as the one that ran, and a company of the
// configuration), the menu opens at once on that company's program list,
// its cursor on the program that ran (on the form program's entry for the
// telematic file, which the form program hands on to); Esc there goes
// back to the company list. The summary the program left in the block
// (ExitSummary) stands on the status line until the next program starts;
// the menu empties it in the block, so a program that leaves none shows
// none. The working date is shown day, month, year ("31/12/2003"); the
// block keeps its own order. The screen and the keys are screen.h's; the
// configuration is read as riroruz_archives.h says.
#pragma once

#include <string_view>
#include <vector>

#include "runtime/core/runtime.h"
#include "suite/riroruz/riroruz_archives.h"

namespace suite::riroruz {

// One entry of the program list: a menu entry of the program table with the
// name of the program it starts.
struct MenuItem {
  std::string_view caption;  // code page 437
  std::string_view program;  // the name handed to the hand-over
  std::string_view param;    // NextProgramParam
};

// The program list: the menu entries of the program table's rows, row by
// row.
std::vector<MenuItem> MenuItems();

// Copies the configuration's values, the company's and the entry's into the
// block, and empties its ExitSummary (step 4 above).
void FillBlock(handover::SharedBlock& block, const MenuConfig& config, const MenuCompany& company,
               const MenuItem& item);

// The menu loop; it ends only by ending the program (frame.h ProgramEnded).
[[noreturn]] void RunMenu(core::Runtime& rt, const MenuConfig& config);

// The whole program body: the configuration of MenuConfigPath, then the
// menu loop.
[[noreturn]] void RunRiroruz(core::Runtime& rt);

// The executable's main.
int Main(int argc, char** argv);

}  // namespace suite::riroruz
