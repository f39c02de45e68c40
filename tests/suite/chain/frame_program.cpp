// A program of the suite reduced to its frame, for the chain tests: the
// title bar, what it received, one key, and back to the menu.
#include "runtime/input/console.h"
#include "shared/frame.h"
#include "shared/program_main.h"

int main() {
  using suite::shared::Program;
  return suite::shared::RunProgram(Program::kVatClose, [](suite::core::Runtime& rt) {
    suite::shared::DrawTitleBar(rt, Program::kVatClose, " C H I U S U R A   I V A   A N N U A L E");
    rt.console.screen.PrintAt(5, 3,
                              "Azienda " + rt.block.company_code + " " + rt.block.company_data[2]);
    rt.console.screen.PrintAt(6, 3, "Data " + rt.block.work_date + " " + rt.block.header_texts[0]);
    suite::input::WaitKey(rt.console);
  });
}
