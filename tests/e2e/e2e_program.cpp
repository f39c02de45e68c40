// A program of the suite reduced to its frame, started for real by the
// menu in the end-to-end test: its title, what it received, one key, and
// back to the menu by the normal exit.
#include "runtime/input/console.h"
#include "shared/frame.h"
#include "shared/program_main.h"

int main() {
  using suite::shared::Program;
  return suite::shared::RunProgram(Program::kDavuzare, [](suite::core::Runtime& rt) {
    suite::shared::DrawTitleBar(rt, Program::kDavuzare, " A G G I O R N A M E N T O   D A T I");
    rt.console.screen.PrintAt(5, 3,
                              "Azienda " + rt.block.company_code + " " + rt.block.company_data[2]);
    rt.console.screen.PrintAt(7, 3, "Premere un tasto");
    suite::input::WaitKey(rt.console);
  });
}
