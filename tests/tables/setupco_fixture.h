// SETUPCO run in-process on the harness (common/program_harness.h): the
// block as the menu fills it, the table to open, a key script; readers of
// the screens, the files and an index.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/frame_fixture.h"
#include "common/host_files.h"
#include "common/program_harness.h"
#include "runtime/core/runtime.h"
#include "shared/program_table.h"
#include "suite/mkcompany/company.h"
#include "tables/setupco.h"

namespace suite::tables {

using testkit::ProgramOutcome;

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

class SetupCoTest : public testkit::ProgramTest {
 protected:
  SetupCoTest() : ProgramTest(shared::Program::kSetupCo, RunSetupCoOnHost, "setupco_test") {
    block.program_name = "RIRORUZ";
    testkit::DistinctColours(block);
  }

  using ProgramTest::Write;
  void Write() { Write(company); }

  // SETUPCO started by the menu with `table` in NextProgramParam;
  // `prepare` changes the runtime before the start (a printer, say).
  ProgramOutcome RunTable(std::string_view table, std::string_view keys,
                          const std::function<void(core::Runtime&)>& prepare = {}) {
    block.next_program_param = std::string(table);
    return Run(keys, {}, prepare);
  }

  // The same in a runtime of the test's own (its keys).
  ProgramOutcome RunTableIn(core::Runtime& rt, std::string_view table) {
    block.next_program_param = std::string(table);
    return RunIn(rt);
  }

  // A runtime of the test's own set up as a run would be, for a body of
  // the test's own.
  void PrepareBlock(core::Runtime& rt, std::string_view table) {
    rt.block = block;
    rt.block.next_program_param = std::string(table);
    rt.chain.no_chain = true;
    rt.chain.block_path = BlockPath();
  }

  void SetFile(std::string_view name, std::string_view bytes) const {
    testkit::WriteFile(Drive() / std::string(name), bytes);
  }

  // The index as a reader sees it: every entry in key order as its key and
  // record number (the key read back from the data file's first bytes).
  std::vector<std::pair<std::string, int>> IndexEntries(std::string_view index,
                                                        std::string_view data, int length) {
    core::Runtime rt({{'F', Drive()}}, "");
    float number = 0;
    std::vector<std::pair<std::string, int>> entries;
    if (core::DbCommand(rt, "O\\F:" + std::string(index) + "\\2", number) != 0) return entries;
    const std::string bytes = FileBytes(data);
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
};

}  // namespace suite::tables
