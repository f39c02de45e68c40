// Runs a program as a child process for a test: the environment exactly as
// the test gives it, standard input from a file (or /dev/null), standard
// output and error caught in files, and waits for it to end.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "common/host_files.h"

extern char** environ;

namespace suite::testkit {

struct ChildCommand {
  std::filesystem::path program;         // the executable
  std::vector<std::string> arguments;    // after argv[0]
  std::string arg0;                      // argv[0]; the program's path when empty
  std::vector<std::string> environment;  // the child's whole environment, "NAME=value"
  std::string input = "/dev/null";       // standard input; empty: the test's own
  std::filesystem::path out;             // where standard output goes
  std::filesystem::path err;             // where standard error goes; empty: with the output
};

struct ChildResult {
  bool started = false;  // false when the program could not be started
  int status = -1;       // exit status; -1 when it did not exit normally
  int signal = 0;        // the signal that ended it, 0 when none did
  std::string out;
  std::string err;  // empty when it went with the output
};

// The test's own environment less every "NAME=value" that starts with one of
// `prefixes` ("SUITE_" drops the suite's settings, "TMPDIR=" one variable).
inline std::vector<std::string> EnvironmentWithout(
    std::initializer_list<std::string_view> prefixes) {
  std::vector<std::string> env;
  for (char** v = environ; *v != nullptr; ++v) {
    const std::string_view var = *v;
    bool dropped = false;
    for (std::string_view p : prefixes) dropped = dropped || var.starts_with(p);
    if (!dropped) env.emplace_back(var);
  }
  return env;
}

inline ChildResult RunChild(const ChildCommand& command) {
  std::vector<std::string> args = {command.arg0.empty() ? command.program.string() : command.arg0};
  args.insert(args.end(), command.arguments.begin(), command.arguments.end());
  std::vector<std::string> env = command.environment;
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  const std::string out = command.out.string(), err = command.err.string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!command.input.empty())
    posix_spawn_file_actions_addopen(&actions, 0, command.input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (err.empty())
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  else
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const std::string path = command.program.string();
  pid_t pid = -1;
  ChildResult result;
  result.started =
      posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (result.started) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  }
  result.out = ReadFile(out);
  if (!err.empty()) result.err = ReadFile(err);
  return result;
}

}  // namespace suite::testkit
