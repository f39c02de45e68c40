// A keyed archive on a temporary drive F for the selection list's tests:
// the layout CLI.TRK in F:\TRK\ (code, name, date; key 1 on the code; list
// columns code and name), a headless runtime whose keys come from the
// test, with a copy of the screen taken at every key handed over.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/scratch_dir.h"
#include "runtime/core/runtime.h"
#include "runtime/input/key_source.h"
#include "runtime/screen/screen.h"
#include "shared/archive/archive_library.h"
#include "shared/frame.h"

namespace suite::select {

// Hands over the test's keys one by one, keeping the screen as it stood
// when each was asked for; running out is a test failure, not a hang.
class TestKeys : public input::KeySource {
 public:
  explicit TestKeys(const screen::Screen& screen) : screen_(screen) {}
  std::string Poll() override {
    if (next_ >= keys.size())
      throw std::runtime_error("the list asked for a key after the last one");
    shots.push_back(screen_);
    return keys[next_++];
  }
  double Now() override { return now_ += 0.05; }
  std::size_t Asked() const { return next_; }
  // A fresh run: these keys, no shots.
  void Reset(std::vector<std::string> k) {
    keys = std::move(k);
    shots.clear();
    next_ = 0;
  }

  std::vector<std::string> keys;
  std::vector<screen::Screen> shots;

 private:
  const screen::Screen& screen_;
  std::size_t next_ = 0;
  double now_ = 36000;
};

inline constexpr int kTitle = 15, kNormal = 7, kWindow = 1, kAccent = 14;

class ListTest : public ::testing::Test {
 protected:
  ListTest() {
    std::filesystem::create_directories(dir_.path() / "TRK");
    rt_ = std::make_unique<core::Runtime>(core::DriveMap{{'F', dir_.path()}}, "");
    auto keys = std::make_unique<TestKeys>(rt_->console.screen);
    keys_ = keys.get();
    rt_->UseKeys(std::move(keys));
    handover::SharedBlock& block = rt_->block;
    block.data_drive = "F";
    block.company_code = "01";
    block.work_date = "03-05-2013";
    block.screen_rows = 25;
    block.colour[handover::kTitleColour] = kTitle;
    block.colour[handover::kNormalColour] = kNormal;
    block.colour[handover::kWindowColour] = kWindow;
    block.colour[handover::kAccentColour] = kAccent;
    archive::ArchiveStateOf(*rt_).template_path = "F:\\TRK\\";
    rt_->drives.SetCurrentDrive('F');
    shared::WorkDirToggle(*rt_);
    float number = 0;
    core::DbCommand(*rt_, "X\\0", number);
    library_ = std::make_unique<archive::ArchiveLibrary>(*rt_);
  }

  // CLI.TRK (or a copy under another name) with the given list width; the
  // archive opened in slot 1.
  void Open(int list_width = 40, const std::string& name = "CLI.TRK") {
    const std::string layout = "\"#:CLI@.DAT\"\r\n3,1,6,2," + std::to_string(list_width) +
                               "\r\n\"CODICE\",\"C\",6\r\n\"NOME\",\"C\",20\r\n\"DATA\",\"D\",8\r\n"
                               "\"$1\",\"\",\"\",\"\"\r\n\"1\",\"2,15\"\r\n";
    std::ofstream(dir_.path() / "TRK" / name, std::ios::binary) << layout;
    ASSERT_TRUE(library_->LoadLayout(name, 1)) << name << " did not load";
  }

  // Adds a record; returns its number.
  std::int32_t Add(std::string_view code, std::string_view name, std::string_view date = "") {
    library_->SetField(1, 1, code);
    library_->SetField(1, 2, name);
    library_->SetField(1, 3, date);
    std::int32_t rec = 0;
    library_->StoreRecord(1, archive::StoreOp::kInsert, rec);
    EXPECT_EQ(rt_->db_status, 0);
    return rec;
  }

  void Keys(std::vector<std::string> keys) { keys_->Reset(std::move(keys)); }

  core::Runtime& rt() { return *rt_; }
  archive::ArchiveLibrary& library() { return *library_; }
  TestKeys& keys() { return *keys_; }
  screen::Screen& screen() { return rt_->console.screen; }

 private:
  testkit::ScratchDir dir_{"select-test"};
  std::unique_ptr<core::Runtime> rt_;
  TestKeys* keys_ = nullptr;
  std::unique_ptr<archive::ArchiveLibrary> library_;
};

// The text of a row between two columns, as code page 437 bytes.
inline std::string Cells(const screen::Screen& s, int row, int from, int to) {
  std::string text;
  for (int c = from; c <= to; ++c) text += static_cast<char>(s.At(row, c).ch);
  return text;
}

}  // namespace suite::select
