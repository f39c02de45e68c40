// The ways out of the programs' questions: the real executables, headless
// on a demo company as mkcompany writes it, each left at one question with
// the key the question takes for it. Each goes back to the menu and leaves
// every file of the drive as it was, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/child_process.h"
#include "common/host_files.h"
#include "common/scratch_dir.h"

namespace suite {
namespace {

namespace fs = std::filesystem;
using testkit::ReadFile;
using testkit::WriteFile;

// Every file under `drive` by its path there, with its bytes; not the
// index engine's lock files (NAME.IDX-lock), the table of its readers,
// which any program that only reads an index writes.
std::map<std::string, std::string> FilesOf(const fs::path& drive) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(drive))
    if (entry.is_regular_file() && !entry.path().string().ends_with(".IDX-lock"))
      files[fs::relative(entry.path(), drive).string()] = ReadFile(entry.path());
  return files;
}

// The names of the files that differ between two looks at a drive.
std::vector<std::string> Changed(const std::map<std::string, std::string>& before,
                                 const std::map<std::string, std::string>& after) {
  std::vector<std::string> changed;
  for (const auto& [name, bytes] : before) {
    const auto found = after.find(name);
    if (found == after.end())
      changed.push_back(name + " (removed)");
    else if (found->second != bytes)
      changed.push_back(name);
  }
  for (const auto& [name, bytes] : after)
    if (!before.contains(name)) changed.push_back(name + " (new)");
  return changed;
}

struct WayOut {
  const char* where;
  const char* program;
  const char* param;  // NextProgramParam, as the menu hands it over
  const char* keys;   // up to the question, then its way out
};

const WayOut kWaysOut[] = {
    {"DAVUZARE, start date", "davuzare", "", "<Esc>"},
    {"DAVUZARE, end date", "davuzare", "", "<Enter><Esc>"},
    {"DAVUZARE, register", "davuzare", "", "<Enter><Enter><Esc>"},
    {"DAVUZARE, update question", "davuzare", "", "<Enter><Enter><Enter><Esc>"},
    {"DAVUZARE, start date after a refused answer", "davuzare", "",
     "<Enter><Enter><Enter>X<Enter><Esc>"},
    {"DAVUZARE, initialisation question", "davuzare", "", "<Enter><Enter><Enter><Enter><Esc>"},
    {"VATCLOSE, closing type", "vatclose", "", "<Esc>"},
    {"VATCLOSE, closing type after a stray key", "vatclose", "", "x<Esc>"},
    {"SETUPCO, VAT codes changed and abandoned", "setupco", "2", "ZZ<Enter>Nuovo<Enter><Ctrl+Q>S"},
    {"SETUPCO, exchange settings (a text file) abandoned", "setupco", "8", "2<Enter><Ctrl+Q>s"},
    {"SETUPCO, abandon refused once, then taken", "setupco", "7", "<Ctrl+Q>N<Ctrl+Q>S"},
};

class WaysOut : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(drive_);
    testkit::ChildCommand write;
    write.program = fs::path(SUITE_BIN_DIR) / "mkcompany";
    write.arguments = {"--drive", drive_.string(), "--entries", "200", "--seed", "3"};
    write.environment = testkit::EnvironmentWithout({"SUITE_"});
    write.out = work_ / "mkcompany.out";
    const testkit::ChildResult written = testkit::RunChild(write);
    ASSERT_EQ(written.status, 0) << written.out;
  }

  testkit::ChildResult Run(const WayOut& w) {
    WriteFile(work_ / "block.txt", std::string("DataDrive=F\nCompanyCode=01\nWorkDate=12-31-2003\n"
                                               "WorkstationNo=1\nNextProgramParam=") +
                                       w.param + "\n");
    WriteFile(work_ / "keys.txt", w.keys);
    testkit::ChildCommand command;
    command.program = fs::path(SUITE_BIN_DIR) / w.program;
    command.environment = testkit::EnvironmentWithout({"SUITE_"});
    for (const std::string& e :
         {"SUITE_DRIVE_F=" + drive_.string(), "SUITE_BLOCK=" + (work_ / "block.txt").string(),
          "SUITE_KEYS=" + (work_ / "keys.txt").string(),
          "SUITE_SCREEN_DIR=" + screens_.path().string(), std::string("SUITE_NO_CHAIN=1"),
          std::string("SUITE_PRINTER=/dev/null")})
      command.environment.push_back(e);
    command.out = work_ / "child.out";
    command.err = work_ / "child.err";
    return testkit::RunChild(command);
  }

  testkit::ScratchDir work_{"ways_out"}, screens_{"ways_out_screens"};
  fs::path drive_ = work_ / "F";
};

TEST_F(WaysOut, EachQuestionLeavesForTheMenuWithTheDriveAsItWas) {
  for (const WayOut& w : kWaysOut) {
    const std::map<std::string, std::string> before = FilesOf(drive_);
    const testkit::ChildResult ran = Run(w);
    EXPECT_EQ(ran.status, 0) << w.where << ": " << ran.err;
    EXPECT_EQ(ran.out, "CHAIN RIRORUZ\n") << w.where;
    EXPECT_EQ(Changed(before, FilesOf(drive_)), std::vector<std::string>{}) << w.where;
  }
}

}  // namespace
}  // namespace suite
