// Runs an executable of the suite as a child process with an environment
// of the test's own, standard output and error going to files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/child_process.h"

namespace suite::proctest {

struct Result {
  int status = -1;  // exit status; -1 when it did not exit normally
  std::string out;
  std::string err;
};

// Runs `program` with the caller's environment minus every SUITE_* variable,
// plus `variables` ("NAME=value"). `scratch` holds the output files.
inline Result Run(const std::filesystem::path& program, const std::vector<std::string>& variables,
                  const std::filesystem::path& scratch) {
  testkit::ChildCommand command;
  command.program = program;
  command.environment = testkit::EnvironmentWithout({"SUITE_"});
  command.environment.insert(command.environment.end(), variables.begin(), variables.end());
  command.out = scratch / "child.out";
  command.err = scratch / "child.err";
  const testkit::ChildResult child = testkit::RunChild(command);
  return Result{child.status, child.out, child.err};
}

}  // namespace suite::proctest
