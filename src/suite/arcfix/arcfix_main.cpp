// arcfix: the suite's archive utility; interactive without arguments
// (interactive.h), one command per run from a script (script.h).
#include <iostream>
#include <string>
#include <vector>

#include "shared/program_main.h"
#include "suite/arcfix/command_line.h"
#include "suite/arcfix/interactive.h"
#include "suite/arcfix/script.h"

int main(int argc, char** argv) {
  namespace arcfix = suite::arcfix;
  const std::vector<std::string> args(argv + 1, argv + argc);
  arcfix::CommandLine line;
  try {
    line = arcfix::ParseCommandLine(args);
  } catch (const arcfix::UsageError& e) {
    std::cerr << "arcfix: " << e.what() << '\n';
    return arcfix::kUsage;
  }
  if (line.verb == arcfix::Verb::kHelp) {
    std::cout << arcfix::HelpText();
    return arcfix::kDone;
  }
  if (line.verb == arcfix::Verb::kInteractive && !line.drive && !line.company && !line.year &&
      !line.workstation)
    return suite::shared::RunProgram(suite::shared::Program::kArcFix, arcfix::RunInteractive);
  if (line.verb == arcfix::Verb::kInteractive) {
    std::cerr
        << "arcfix: the options are for the script commands (arcfix --help tells the usage)\n";
    return arcfix::kUsage;
  }
  return arcfix::RunScript(line, std::cout, std::cerr);
}
