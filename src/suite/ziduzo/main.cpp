#include "shared/program_main.h"
#include "suite/ziduzo/ziduzo.h"

int main() {
  return suite::shared::RunProgram(suite::shared::Program::kZiduzo, suite::ziduzo::RunZiduzo);
}
