// The vatcomm executable on a data drive mounted read-only: the user is
// told the disk is write-protected, and giving up leaves for the menu with
// nothing stored.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "common/small_disk.h"
#include "communication/program_fixture.h"

namespace suite::communication {
namespace {

TEST_F(ProgramTest, AWriteProtectedDriveIsNamedAndNothingIsStored) {
  company::Company c = FixtureCompany();
  c.journals[2003] = {MakeEntry("15/03/03", "V1", {{"20", "1000", "200"}})};
  Write(c);
  const std::filesystem::path dir = Scratch();
  std::ofstream(dir / "block.txt")
      << "DataDrive=F\nCompanyCode=01\nWorkDate=12-31-2003\nWorkstationNo=1\n";
  std::ofstream(dir / "keys.txt") << "S<Snap box><Esc><Esc><Esc><Esc>\n";
  const testkit::ScratchDir disk("vatcomm_read_only");
  const testkit::SmallDiskRun run = testkit::RunOnSmallDisk(
      disk.path(), "4m",
      "cp -r \"$COMPANY\"/. \"$DISK\"/ && mount -o remount,ro \"$DISK\" && \"$PROGRAM\"; "
      "status=$?; stat -c %s \"$DISK/IVAAN01.DAT\" > \"$SIZE_FILE\"; exit $status",
      testkit::ProgramOnSmallDisk("vatcomm", Drive(), disk.path(), dir, SnapDir(),
                                  {"SIZE_FILE=" + (dir / "size.txt").string()}));
  if (!run.mounted) GTEST_SKIP() << "no private tmpfs here: " << run.result.err;
  EXPECT_EQ(run.result.signal, 0) << run.result.err;
  EXPECT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_EQ(run.result.out, "CHAIN RIRORUZ\n");
  const std::vector<std::string> box = Snap("box");
  ASSERT_EQ(box.size(), 25u);
  EXPECT_EQ(box[10], "                   ║      Disco Protetto in Scrittura      ║");
  // The communication archive as it was copied.
  EXPECT_EQ(testkit::ReadFile(dir / "size.txt"),
            std::to_string(FileBytes("IVAAN01.DAT").size()) + "\n");
}

}  // namespace
}  // namespace suite::communication
