// One harness for the program tests: a company written by the company
// writer onto a scratch drive F, the shared block a run starts from, a
// program run in-process from a key script, and the outcome (status,
// output, block, screen, beeps) with the files it left.
//
// A program's fixture derives from ProgramTest, naming the program and its
// body; a test writes the company it needs (Write), sets what the block
// should hold beyond the defaults, runs (Run, or RunIn for a runtime of its
// own, with its own keys or clock) and reads the outcome and the drive.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "runtime/basic/text.h"
#include "runtime/core/runtime.h"
#include "runtime/dos/drives.h"
#include "runtime/dos/files.h"
#include "runtime/dos/host_files.h"
#include "runtime/handover/shared_block.h"
#include "runtime/index/command_text.h"
#include "runtime/index/engine.h"
#include "runtime/input/script_keys.h"
#include "runtime/screen/backend.h"
#include "runtime/screen/screen.h"
#include "shared/frame.h"
#include "shared/program_table.h"
#include "suite/mkcompany/company.h"
#include "suite/mkcompany/company_writer.h"

namespace suite::testkit {

// Counts the refusal beeps of a run.
class BeepCounter : public screen::Backend {
 public:
  void Beep() override { ++beeps; }
  int beeps = 0;
};

// How a run ended and what it left.
struct ProgramOutcome {
  int status = -1;
  std::string output;             // "CHAIN NAME\n" after a hand-over
  handover::SharedBlock block;    // as the program left it
  screen::Screen screen;          // the screen at the end
  std::vector<std::string> rows;  // its rows 1..25 as text, at [0..24]
  int beeps = 0;
  std::size_t keys_left = 0;  // of a key script not used up

  std::string Row(int row) const { return rows[static_cast<std::size_t>(row - 1)]; }
  // Columns first..last of a row, trailing blanks removed (ASCII rows).
  std::string Cells(int row, int first, int last) const {
    std::string text = Row(row);
    text.resize(static_cast<std::size_t>(last), ' ');
    return std::string(
        basic::WithoutTrailingBlanks(text.substr(static_cast<std::size_t>(first - 1))));
  }
};

// What Write puts on the drive besides the company's tables and journals.
enum class DriveContents {
  kCompanyOnly,
  kWithPathFileAndLayouts,  // the path file and the template folder's layouts
};

class ProgramTest : public ::testing::Test {
 protected:
  using Body = void (*)(core::Runtime&);
  // A body that makes some host calls on files through `host` (UseHost).
  using HostBody = void (*)(core::Runtime&, dos::HostFiles& host);

  ProgramTest(shared::Program program, Body body, std::string_view scratch_prefix = "program_test")
      : program_(program), body_(body), scratch_(scratch_prefix), drive_(scratch_ / "drive") {
    std::filesystem::create_directories(drive_);
    block.data_drive = "F";
    block.company_code = "01";
    block.work_date = "12-31-2003";
  }
  ProgramTest(shared::Program program, HostBody body,
              std::string_view scratch_prefix = "program_test")
      : ProgramTest(program, Body{nullptr}, scratch_prefix) {
    host_body_ = body;
  }

  // The host calls of a HostBody go through `host` in the runs after this
  // (a fault-injecting one); it must outlive them.
  void UseHost(dos::HostFiles& host) { host_ = &host; }

  // Writes `c` onto drive F; the block takes its company code.
  void Write(const company::Company& c, DriveContents contents = DriveContents::kCompanyOnly) {
    dos::Drives drives;
    drives.Map('F', drive_);
    dos::FileTable files(drives);
    index::Engine engine(
        [&](std::string_view name, bool create) { return drives.Resolve(name, create); });
    const company::DriveAccess access{drives, files, engine, 'F'};
    company::WriteCompany(access, c);
    if (contents == DriveContents::kWithPathFileAndLayouts)
      company::WritePathFileAndLayouts(access, c);
    float number = 0;
    engine.Command(index::CloseAll(), number);
    block.company_code = c.company_code;
  }

  // Runs the program on drive F with the key script `keys`, headless and
  // under SUITE_NO_CHAIN; `variables` are the environment it sees (ZT_WIN,
  // GPRORATA); `prepare` may change the runtime before the run.
  ProgramOutcome Run(std::string_view keys, std::vector<std::string> variables = {},
                     const std::function<void(core::Runtime&)>& prepare = {}) {
    core::Runtime rt({{'F', drive_}}, keys, SnapDir().string());
    rt.chain.variables = std::move(variables);
    return RunIn(rt, prepare);
  }

  // The same in a runtime of the test's own (its keys, its clock).
  ProgramOutcome RunIn(core::Runtime& rt, const std::function<void(core::Runtime&)>& prepare = {}) {
    rt.block = block;
    rt.chain.no_chain = true;
    rt.chain.block_path = BlockPath();
    if (prepare) prepare(rt);
    BeepCounter beeps;
    screen::Backend* const shown = rt.console.backend;
    rt.console.backend = &beeps;
    const shared::ProgramEnded ended =
        host_body_ != nullptr
            ? shared::RunFrame(rt, program_, [&](core::Runtime& r) { host_body_(r, *host_); })
            : shared::RunFrame(rt, program_, body_);
    rt.console.backend = shown;
    ProgramOutcome out;
    out.status = ended.status;
    out.output = ended.output;
    out.block = rt.block;
    out.screen = rt.console.screen;
    for (int row = 1; row <= 25; ++row) out.rows.push_back(rt.console.screen.RowText(row));
    out.beeps = beeps.beeps;
    if (auto* script = dynamic_cast<input::ScriptKeys*>(rt.console.keys))
      out.keys_left = script->KeysLeft();
    return out;
  }

  const std::filesystem::path& Drive() const { return drive_; }
  const std::filesystem::path& Scratch() const { return scratch_.path(); }
  // The block file a hand-over writes.
  std::filesystem::path BlockPath() const { return scratch_ / "block.txt"; }

  // Where <Snap NAME> writes NAME.txt.
  std::filesystem::path SnapDir() const {
    const std::filesystem::path dir = scratch_ / "screens";
    std::filesystem::create_directories(dir);
    return dir;
  }
  std::vector<std::string> Snap(std::string_view name) const {
    std::ifstream in(SnapDir() / (std::string(name) + ".txt"));
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    return rows;
  }
  // The whole of NAME.txt; empty when it was not written.
  std::string SnapText(std::string_view name) const {
    return ReadFile(SnapDir() / (std::string(name) + ".txt"));
  }

  // A whole file of drive F; empty when missing.
  std::string FileBytes(std::string_view file) const { return ReadFile(drive_ / file); }
  // A record of a file of drive F as it is now (zero bytes past its end).
  std::string RecordOf(std::string_view file, int length, std::int64_t record) const {
    std::ifstream in(drive_ / file, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    in.seekg((record - 1) * length);
    in.read(bytes.data(), length);
    return bytes;
  }

  // The block a run starts from: drive F, company 01, 31 December 2003.
  handover::SharedBlock block;

 private:
  shared::Program program_;
  Body body_;
  HostBody host_body_ = nullptr;
  dos::HostFiles* host_ = &dos::RealHostFiles();
  ScratchDir scratch_;
  std::filesystem::path drive_;
};

}  // namespace suite::testkit
