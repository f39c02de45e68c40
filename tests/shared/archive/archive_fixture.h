// A company on temporary drives for the archive library's tests: drive C
// (where the program starts) and drive F (the data drive, layouts in
// F:\TRK\), the shared block of company 01 in a year ending in 3 on
// workstation 3, and the library on a headless runtime.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "runtime/core/runtime.h"
#include "shared/archive/archive_library.h"
#include "shared/frame.h"

namespace suite::archive {

class ArchiveTest : public ::testing::Test {
 protected:
  explicit ArchiveTest(std::string_view key_script = {}) {
    std::filesystem::create_directories(DriveC() / "WORK");
    std::filesystem::create_directories(DriveF() / "TRK");
    rt_ = std::make_unique<core::Runtime>(core::DriveMap{{'C', DriveC()}, {'F', DriveF()}},
                                          key_script);
    handover::SharedBlock& block = rt_->block;
    block.data_drive = "F";
    block.company_code = "01";
    block.work_date = "03-05-2013";
    block.workstation_no = 3;
    block.program_name = "VATFILE";
    block.colour[handover::kNormalColour] = 7;
    block.colour[handover::kWindowColour] = 1;
    block.colour[handover::kAccentColour] = 14;
    archive::ArchiveStateOf(*rt_).template_path = "F:\\TRK\\";
    rt_->chain.no_chain = true;
    rt_->chain.block_path = dir_.path() / "block.txt";
    // The program starts on C:\WORK; VATFILE's start remembers it.
    rt_->drives.SetCurrentDrive('C');
    rt_->drives.ChangeDir("\\WORK");
    shared::WorkDirToggle(*rt_);
    float number = 0;
    core::DbCommand(*rt_, "X\\0", number);
    lib_ = std::make_unique<ArchiveLibrary>(*rt_);
  }

  std::filesystem::path DriveC() const { return dir_.path() / "c"; }
  std::filesystem::path DriveF() const { return dir_.path() / "f"; }

  // A layout file in F:\TRK\; lines are joined with CR LF.
  void WriteLayout(const std::string& name, const std::vector<std::string_view>& lines) {
    std::string text;
    for (std::string_view line : lines) text.append(line).append("\r\n");
    testkit::WriteFile(DriveF() / "TRK" / name, text);
  }

  // The slot when the layout loaded, else 0.
  int Load(const std::string& layout, int slot) {
    return lib_->LoadLayout(layout, slot) ? slot : 0;
  }

  // Status and number of one index command.
  struct Answer {
    int status = 0;
    float number = 0;
  };
  Answer Db(const std::string& command) {
    Answer a;
    a.status = core::DbCommand(*rt_, command, a.number);
    return a;
  }

  core::Runtime& rt() { return *rt_; }
  ArchiveLibrary& lib() { return *lib_; }

 private:
  testkit::ScratchDir dir_{"archive-test"};
  std::unique_ptr<core::Runtime> rt_;
  std::unique_ptr<ArchiveLibrary> lib_;
};

}  // namespace suite::archive
