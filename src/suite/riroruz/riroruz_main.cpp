// riroruz: the suite's menu (menu.h); its configuration is found as
// menu_config.h says.
#include "shared/program_main.h"
#include "suite/riroruz/menu.h"
#include "suite/riroruz/menu_config.h"

int main() {
  return suite::shared::RunProgram(suite::shared::Program::kRiroruz, [](suite::core::Runtime& rt) {
    const suite::riroruz::MenuConfig config =
        suite::riroruz::ReadMenuConfig(suite::riroruz::MenuConfigPath());
    suite::riroruz::RunMenu(rt, config);
  });
}
