// SETUPCO run in-process on a company written by the company writer: the
// block as the menu fills it, a key script, the hand-over recorded, the
// refusal beeps counted; readers of the files and of an index.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "runtime/core/runtime.h"
#include "runtime/input/script_keys.h"
#include "runtime/screen/backend.h"
#include "shared/frame.h"
#include "shared/frame_fixture.h"
#include "suite/mkcompany/company.h"
#include "suite/mkcompany/company_writer.h"
#include "tables/setupco.h"

namespace suite::tables::testing {

class BeepCount : public screen::Backend {
 public:
  void Beep() override { ++beeps; }
  int beeps = 0;
};

struct Outcome {
  shared::ProgramEnded ended;
  handover::SharedBlock block;
  screen::Screen screen;
  int beeps = 0;
  std::size_t keys_left = 0;
};

inline std::string Repeat(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// A screen line made of texts at their columns (from 1), trailing blanks
// removed as in the screen files.
inline std::string Line(const std::vector<std::pair<int, std::string>>& parts) {
  std::string line;
  for (const auto& [column, text] : parts) {
    const auto at = static_cast<std::size_t>(column - 1);
    if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
  }
  return line;
}

// Line `row` (from 1) of a screen file.
inline std::string LineOf(const std::string& screen_file, int row) {
  std::size_t begin = 0;
  for (int r = 1; r < row && begin != std::string::npos; ++r) {
    begin = screen_file.find('\n', begin);
    if (begin != std::string::npos) ++begin;
  }
  if (begin == std::string::npos) return {};
  return screen_file.substr(begin, screen_file.find('\n', begin) - begin);
}

class SetupCoTest : public ::testing::Test {
 protected:
  std::filesystem::path Drive() const { return scratch_ / "f"; }

  void Write() {
    std::filesystem::create_directories(Drive());
    core::Runtime rt({{'F', Drive()}}, "");
    company::WriteCompany(company::DriveAccess{rt.drives, rt.files, rt.index, 'F'}, company);
  }

  void PrepareBlock(core::Runtime& rt, std::string_view table) {
    rt.block.data_drive = "F";
    rt.block.company_code = company.company_code;
    rt.block.work_date = "12-31-2003";
    rt.block.program_name = "RIRORUZ";
    rt.block.next_program_param = std::string(table);
    frametest::DistinctColours(rt.block);
    rt.block.Currency(2).rate = lira_factor;
    rt.chain.no_chain = true;
    rt.chain.block_path = scratch_ / "block.txt";
  }

  // SETUPCO started by the menu with `table` in NextProgramParam;
  // `prepare` changes the runtime before the start (a printer, say).
  Outcome Run(std::string_view table, std::string_view keys,
              const std::function<void(core::Runtime&)>& prepare = {}) {
    core::Runtime rt({{'F', Drive()}}, keys, ScreenDir());
    PrepareBlock(rt, table);
    if (prepare) prepare(rt);
    BeepCount beeps;
    rt.console.backend = &beeps;
    Outcome o;
    o.ended = shared::RunFrame(rt, shared::Program::kSetupCo, [&](core::Runtime& r) {
      if (host != nullptr)
        RunSetupCoOnHost(r, *host);
      else
        RunSetupCo(r);
    });
    o.block = rt.block;
    o.screen = rt.console.screen;
    o.beeps = beeps.beeps;
    if (auto* script = dynamic_cast<input::ScriptKeys*>(rt.console.keys))
      o.keys_left = script->KeysLeft();
    rt.console.backend = nullptr;
    return o;
  }

  std::string ScreenDir() {
    std::filesystem::create_directories(scratch_ / "screens");
    return (scratch_ / "screens").string();
  }
  std::string Snap(std::string_view name) {
    return testkit::ReadFile(scratch_ / "screens" / (std::string(name) + ".txt"));
  }
  std::string File(std::string_view name) const {
    return testkit::ReadFile(Drive() / std::string(name));
  }
  void SetFile(std::string_view name, std::string_view bytes) const {
    testkit::WriteFile(Drive() / std::string(name), bytes);
  }

  // Record n (from 1) of a file of `length`-byte records.
  std::string Record(std::string_view file, int length, int n) const {
    return File(file).substr(static_cast<std::size_t>((n - 1) * length),
                             static_cast<std::size_t>(length));
  }

  // The index as a reader sees it: every entry in key order as its key and
  // record number (the key read back from the data file's first bytes).
  std::vector<std::pair<std::string, int>> IndexEntries(std::string_view index,
                                                        std::string_view data, int length) {
    core::Runtime rt({{'F', Drive()}}, "");
    float number = 0;
    std::vector<std::pair<std::string, int>> entries;
    if (core::DbCommand(rt, "O\\F:" + std::string(index) + "\\2", number) != 0) return entries;
    const std::string bytes = File(data);
    for (std::int16_t s = core::DbCommand(rt, "F\\1\\2", number); s == 0;
         s = core::DbCommand(rt, "N\\2", number)) {
      const int rec = static_cast<int>(number);
      entries.emplace_back(bytes.substr(static_cast<std::size_t>((rec - 1) * length), 2), rec);
    }
    return entries;
  }

  // The record number a reader finds for `code` ("S\1\2\"), 0 for none.
  int Lookup(std::string_view index, std::string_view code) {
    core::Runtime rt({{'F', Drive()}}, "");
    float number = 0;
    if (core::DbCommand(rt, "O\\F:" + std::string(index) + "\\2", number) != 0) return -1;
    if (core::DbCommand(rt, "S\\1\\2\\" + std::string(code), number) != 0) return 0;
    return static_cast<int>(number);
  }

  company::Company company = company::BaseCompany("01", 2003);
  float lira_factor = 0.0f;        // the rate of the second currency setting
  dos::HostFiles* host = nullptr;  // the text tables' host calls; none: the real ones
  testkit::ScratchDir scratch_{"setupco_test"};
};

}  // namespace suite::tables::testing
