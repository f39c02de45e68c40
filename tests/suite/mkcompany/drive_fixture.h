// A temporary DOS drive F with a headless Runtime on it, for the writer's
// tests: the writer and the programs' opening sequence share the Runtime's
// files and index engine, as a program test does.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "runtime/core/runtime.h"
#include "suite/mkcompany/drive_output.h"

namespace suite::company {

class DriveFixture {
 public:
  DriveFixture() : rt_({{'F', dir_.path()}}, "") {}

  core::Runtime& rt() { return rt_; }
  DriveAccess Drive() { return DriveAccess{rt_.drives, rt_.files, rt_.index, 'F'}; }
  const std::filesystem::path& HostDir() const { return dir_.path(); }
  std::filesystem::path Host(std::string_view name) const {
    return dir_.path() / std::string(name);
  }
  std::string HostBytes(std::string_view name) const { return testkit::ReadFile(Host(name)); }

  // One index command; its status and number.
  struct Result {
    std::int16_t status = 0;
    std::int64_t number = 0;
  };
  Result Db(std::string_view command, float number = 0.0f) {
    const std::int16_t status = core::DbCommand(rt_, command, number);
    return {status, static_cast<std::int64_t>(number)};
  }

 private:
  testkit::ScratchDir dir_;
  core::Runtime rt_;
};

// Record `n` (from 1) of a host file of fixed-length records.
inline std::string RecordOf(const std::string& bytes, int length, std::int64_t n) {
  return bytes.substr(static_cast<std::size_t>((n - 1) * length), static_cast<std::size_t>(length));
}

}  // namespace suite::company
