#include "tables/setupco.h"

#include <cmath>

#include "runtime/basic/numbers.h"
#include "shared/frame.h"
#include "shared/program_main.h"
#include "shared/statements.h"
#include "tables/company_tables.h"
#include "tables/setupco_archives.h"

namespace suite::tables {

int TableChoiceOf(std::string_view next_program_param) {
  double value = 0;
  try {
    value = basic::TextValue(next_program_param);
  } catch (const RuntimeError&) {
    return 0;  // beyond any number: no table
  }
  if (value != std::floor(value) || !IsTableChoice(static_cast<int>(value))) return 0;
  return static_cast<int>(value);
}

void RunSetupCo(core::Runtime& rt) { RunSetupCoOnHost(rt, dos::RealHostFiles()); }

void RunSetupCoOnHost(core::Runtime& rt, dos::HostFiles& host) {
  shared::DrawTitleBar(rt, shared::Program::kSetupCo);
  rt.block.help_context = kTitleHelpContext;
  rt.block.help_step = 1;
  const int choice = TableChoiceOf(rt.block.next_program_param);
  if (choice != 0) RunTable(rt, choice, host);
  shared::CloseFile(rt, kTableFileNumber);
  shared::ProgramExit(rt, "");
}

int Main(int, char**) { return shared::RunProgram(shared::Program::kSetupCo, RunSetupCo); }

}  // namespace suite::tables
