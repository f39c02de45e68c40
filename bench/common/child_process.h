// Runs of a process of their own, for a benchmark that measures one: its
// time from the start to its end, what it writes on standard output, and
// its status.
//
// Memory: a process's own peak is VmHWM in its /proc/self/status, which a
// benchmark that starts itself afresh (RunChild on SelfPath) has its child
// read and print. The peak that wait4 gives is not the child's own: the
// kernel adds in, at the exec, the peak of the process it was started
// from, so a child started from a benchmark that had 65 MB in use once
// reports 65 MB. Only a figure above the benchmark's own peak
// (OwnPeakKb) is the child's.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/timing.h"

extern char** environ;

namespace suite::bench {

// This program, for a run of itself in another mode.
inline std::filesystem::path SelfPath() { return std::filesystem::read_symlink("/proc/self/exe"); }

// A field of /proc/self/status in KB ("VmHWM", "RssAnon"); -1 when missing.
inline long StatusKb(const std::string& field) {
  std::ifstream in("/proc/self/status");
  const std::string prefix = field + ":";
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
  return -1;
}

// This process's own peak resident set in KB.
inline long OwnPeakKb() { return StatusKb("VmHWM"); }

struct ChildRun {
  int status = -1;  // the exit status, -1 when it did not exit
  double seconds = 0;
  long maxrss_kb = 0;  // wait4's, see above
  std::string out;     // standard output, when kept
};

enum class ChildOutput { kKeep, kDiscard };

// Runs args[0] (a path) with `args`; standard error is the benchmark's.
// A process that cannot be started ends the benchmark (status 1).
inline ChildRun RunChild(const std::vector<std::string>& args, ChildOutput output) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int pipe_fd[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (output == ChildOutput::kKeep) {
    if (pipe(pipe_fd) != 0) {
      std::perror("pipe");
      std::exit(1);
    }
    posix_spawn_file_actions_adddup2(&actions, pipe_fd[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_fd[0]);
    posix_spawn_file_actions_addclose(&actions, pipe_fd[1]);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  ChildRun run;
  std::fflush(stdout);
  const auto start = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(spawned));
    std::exit(1);
  }
  if (output == ChildOutput::kKeep) {
    close(pipe_fd[1]);
    char buffer[4096];
    for (ssize_t got; (got = read(pipe_fd[0], buffer, sizeof buffer)) > 0;)
      run.out.append(buffer, static_cast<std::size_t>(got));
    close(pipe_fd[0]);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) {
    std::fprintf(stderr, "lost %s\n", argv[0]);
    std::exit(1);
  }
  run.seconds = Seconds(start);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.maxrss_kb = usage.ru_maxrss;
  return run;
}

}  // namespace suite::bench
