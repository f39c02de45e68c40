// Runs the arcfix executable (and dbcmd, to look into an index) for the tests: a temporary company
// drive F with its layouts in F:\TRK\ and the path file of workstation 1, the program started with
// the environment the test gives (nothing of the test's own environment), its output and status
// collected.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/child_process.h"
#include "common/host_files.h"
#include "common/scratch_dir.h"

namespace suite::arcfix {

class ArcfixTest : public ::testing::Test {
 protected:
  ArcfixTest() {
    testkit::WriteFile(Drive() / "DBGPATH1.SYS", "F:\\TRK\\\r\n");
    // Customers: code, name, amount, date; key 1 on the code, key 2 on the
    // name; the list shows code and name.
    WriteLayout("CLI.TRK",
                "\"#:CLI@.DAT\"\r\n4,2,20,2,40\r\n\"CODICE\",\"C\",6\r\n\"NOME\",\"C\",20\r\n"
                "\"IMPORTO\",\"#\",8\r\n\"DATA\",\"D\",8\r\n\"$1\",\"\",\"\",\"\"\r\n"
                "\"$2\",\"\",\"\",\"\"\r\n\"1\",\"2,15\"\r\n");
    env_["SUITE_DRIVE_F"] = Drive().string();
  }

  std::filesystem::path Root() const { return root_.path(); }
  std::filesystem::path Drive() const { return root_ / "f"; }
  void WriteLayout(const std::string& name, std::string_view text) {
    testkit::WriteFile(Drive() / "TRK" / name, text);
  }

  // arcfix with the arguments, under the test's environment.
  testkit::ChildResult Run(const std::vector<std::string>& args) {
    return Spawn(ARCFIX_BIN, args, "");
  }

  // Index commands through dbcmd, one per line; its output.
  std::string Index(std::string_view commands) {
    testkit::WriteFile(root_ / "stdin.txt", commands);
    return Spawn(DBCMD_BIN, {}, (root_ / "stdin.txt").string()).out;
  }

  testkit::ChildResult Spawn(const std::string& program, const std::vector<std::string>& args,
                             const std::string& input) {
    testkit::ChildCommand command;
    command.program = program;
    command.arguments = args;
    for (const auto& [name, value] : env_) command.environment.push_back(name + "=" + value);
    // The sanitizers of the test build report through these.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "PATH"})
      if (const char* v = std::getenv(name))
        command.environment.push_back(std::string(name) + "=" + v);
    if (!input.empty()) command.input = input;
    command.out = root_.path() / "stdout.txt";
    command.err = root_.path() / "stderr.txt";
    return testkit::RunChild(command);
  }

  // A script command on company 01 of drive F, workstation 1.
  testkit::ChildResult Script(std::vector<std::string> args) {
    for (const char* option :
         {"--drive", "F", "--company", "01", "--workstation", "1", "--year", "2003"})
      args.push_back(option);
    return Run(args);
  }

  std::map<std::string, std::string> env_;

 private:
  testkit::ScratchDir root_{"arcfix-test"};
};

}  // namespace suite::arcfix
