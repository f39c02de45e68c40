// A small disk of a test's own: a tmpfs of a given size mounted on a scratch
// directory in a private mount namespace (unshare -rm), where a shell
// script then runs. Nothing outside the child sees the mount; the script's
// files on other directories stay for the test to read.
//
// Where the host allows no user namespace (or has no unshare), `mounted`
// is false and the test skips with a message.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/child_process.h"
#include "common/scratch_dir.h"

namespace suite::testkit {

struct SmallDiskRun {
  bool mounted = false;
  ChildResult result;  // of the script, when mounted
};

// Fills the disk at "$DISK" up to `keep_bytes` free (rounded to 4 KiB),
// for the scripts below.
inline std::string FillDisk(const std::string& keep_bytes) {
  return "free=$(( $(stat -f -c '%a*%S' \"$DISK\") )); "
         "dd if=/dev/zero of=\"$DISK/FILL\" bs=4k count=$(( (free - " +
         keep_bytes + ") / 4096 )) 2>/dev/null; ";
}

// Runs `script` with DISK set to `disk` (a directory the test made) once a
// tmpfs of `size` ("256k") is mounted there, with `environment` besides.
inline SmallDiskRun RunOnSmallDisk(const std::filesystem::path& disk, const std::string& size,
                                   const std::string& script,
                                   std::vector<std::string> environment) {
  const ScratchDir output("small_disk");
  const std::string body =
      "mount -t tmpfs -o size=" + size + " tmpfs \"$DISK\" || exit 99; " + script;
  environment.push_back("DISK=" + disk.string());
  environment.push_back("PATH=/usr/sbin:/usr/bin:/sbin:/bin");
  ChildCommand command;
  command.program = "/usr/bin/unshare";
  command.arguments = {"-rm", "/bin/sh", "-c", body};
  command.environment = std::move(environment);
  command.out = output / "out";
  command.err = output / "err";
  SmallDiskRun run;
  if (!std::filesystem::exists(command.program)) return run;
  run.result = RunChild(command);
  // unshare fails with 1 when namespaces are not allowed, before the script.
  run.mounted = run.result.started && run.result.status != 99 &&
                run.result.err.find("unshare") == std::string::npos;
  return run;
}

// The environment of a program of SUITE_BIN_DIR run headless on the small
// disk as drive F, from the company copied out of `company` ($COMPANY; the
// program is $PROGRAM), with the block and keys of `dir` (block.txt,
// keys.txt) and its snapshots in `snaps`; `more` besides.
inline std::vector<std::string> ProgramOnSmallDisk(const std::string& program,
                                                   const std::filesystem::path& company,
                                                   const std::filesystem::path& disk,
                                                   const std::filesystem::path& dir,
                                                   const std::filesystem::path& snaps,
                                                   std::vector<std::string> more = {}) {
  std::vector<std::string> environment = {
      "COMPANY=" + company.string(),
      "PROGRAM=" + (std::filesystem::path(SUITE_BIN_DIR) / program).string(),
      "SUITE_DRIVE_F=" + disk.string(),
      "SUITE_BLOCK=" + (dir / "block.txt").string(),
      "SUITE_KEYS=" + (dir / "keys.txt").string(),
      "SUITE_SCREEN_DIR=" + snaps.string(),
      "SUITE_NO_CHAIN=1"};
  environment.insert(environment.end(), more.begin(), more.end());
  return environment;
}

}  // namespace suite::testkit
