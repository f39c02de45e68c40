#include "runtime/handover/chain.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <system_error>

#include "runtime/basic/text.h"
#include "runtime/dos/host_error.h"
#include "runtime/error.h"
#include "runtime/handover/block_file.h"

extern char** environ;

namespace suite::handover {
namespace {

constexpr std::string_view kBlockVariable = "SUITE_BLOCK";

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
std::string LowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Lower(c);
  return out;
}

// A fresh, private, empty file for a block that has no SUITE_BLOCK yet.
std::filesystem::path MakeBlockPath(const std::filesystem::path& dir) {
  std::string name = (dir / ("suite-block-" + std::to_string(::getpid()) + "-XXXXXX")).string();
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) dos::RaiseHostError(errno, "making a block file in " + dir.string());
  ::close(fd);
  return name;
}

// The environment for the successor: ours, with SUITE_BLOCK set to `block`.
std::vector<std::string> WithBlock(const std::vector<std::string>& variables,
                                   const std::filesystem::path& block) {
  std::vector<std::string> out;
  out.reserve(variables.size() + 1);
  for (const std::string& v : variables)
    if (v.compare(0, kBlockVariable.size() + 1, std::string(kBlockVariable) + "=") != 0)
      out.push_back(v);
  out.push_back(std::string(kBlockVariable) + "=" + block.string());
  return out;
}

bool IsExecutableFile(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

ChainEnvironment ChainEnvironment::FromProcess() {
  ChainEnvironment env;
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) env.program_dir = self.parent_path();
  const char* block = std::getenv(kBlockVariable.data());
  if (block != nullptr && *block != '\0') env.block_path = block;
  env.no_chain = std::getenv("SUITE_NO_CHAIN") != nullptr;
  const char* tmp = std::getenv("TMPDIR");
  if (tmp != nullptr && *tmp != '\0') env.temp_dir = tmp;
  for (char** v = environ; v != nullptr && *v != nullptr; ++v) env.variables.emplace_back(*v);
  return env;
}

int ExecLauncher::Replace(const LaunchRequest& request) {
  // Whatever the program printed must not die with its buffers.
  std::cout.flush();
  std::fflush(nullptr);
  std::vector<char*> argv;
  for (const std::string& a : request.arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& v : request.variables) envp.push_back(const_cast<char*>(v.c_str()));
  envp.push_back(nullptr);
  ::execve(request.program.c_str(), argv.data(), envp.data());
  return errno;
}

bool IsPlainProgramName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit) return false;
  }
  return true;
}

ChainResult StartProgram(std::string_view name, const SharedBlock& block,
                         const ChainEnvironment& env, Launcher& launcher, std::ostream& out) {
  if (!IsPlainProgramName(name))
    Raise(kBadFileName, "not a program name: \"" + std::string(name) + "\"");

  const std::string file = LowerCase(name);
  std::filesystem::path program;
  if (!env.no_chain) {
    if (env.program_dir.empty())
      Raise(kFileNotFound, "own directory unknown, cannot start " + file);
    program = env.program_dir / file;
    // One the host will not let us run (no execute permission) is as
    // unavailable as a missing one: 53, which waits for a key, not 70.
    if (!IsExecutableFile(program)) Raise(kFileNotFound, program.string());
  }

  const bool fresh = !env.block_path.has_value();
  const std::filesystem::path block_path = fresh ? MakeBlockPath(env.temp_dir) : *env.block_path;
  try {
    WriteBlockFile(block_path, block);
  } catch (...) {
    if (fresh) ::unlink(block_path.c_str());
    throw;
  }

  if (env.no_chain) {
    out << "CHAIN " << basic::UpperCase(name) << '\n';
    out.flush();
    return ChainResult::kExitNow;
  }

  LaunchRequest request{program, {file}, env.variables};
  if (fresh) request.variables = WithBlock(env.variables, block_path);
  const int failure = launcher.Replace(request);
  if (failure != 0) {
    if (fresh) ::unlink(block_path.c_str());
    Raise(kFileNotFound, program.string() + ": " + std::system_category().message(failure));
  }
  return ChainResult::kStarted;
}

SharedBlock LoadBlock(const ChainEnvironment& env) {
  if (!env.block_path) return SharedBlock{};
  std::error_code ec;
  const bool there = std::filesystem::exists(*env.block_path, ec);
  if (!there && !ec) return SharedBlock{};
  return ReadBlockFile(*env.block_path);
}

SharedBlock LoadBlockFromEnvironment() { return LoadBlock(ChainEnvironment::FromProcess()); }

}  // namespace suite::handover
