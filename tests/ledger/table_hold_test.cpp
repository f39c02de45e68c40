// The hold of a pass on the VAT codes, and the lookups of the passes' code
// cache under it. The other workstations are file tables of the test's own
// (a whole-file lock as the company tables program keeps one, a slot as
// another pass takes it) and, for a change of the index, the index tool in
// a process of its own.
#include "ledger/table_hold.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/child_process.h"
#include "common/error_of.h"
#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "ledger/open_archives.h"
#include "ledger/vat_code_cache.h"
#include "runtime/dos/files.h"
#include "runtime/error.h"
#include "runtime/index/command_text.h"
#include "runtime/index/engine.h"
#include "suite/mkcompany/company.h"
#include "suite/mkcompany/company_writer.h"

namespace suite::ledger {
namespace {

namespace fs = std::filesystem;
using testkit::ErrorOf;

std::string Encoded(const VatCodeRecord& code) {
  std::string bytes(static_cast<std::size_t>(VatCodeRecord::kLength), ' ');
  code.Encode(bytes);
  return bytes;
}

const VatCodeRecord kTwenty = company::VatCode("20", 20, 0, "ORDINARIA");
const VatCodeRecord kTen = company::VatCode("10", 10, 50, "RIDOTTA");
const VatCodeRecord kNew = company::VatCode("77", 0, 100, "NUOVO", ' ', '0');

class TableHoldTest : public ::testing::Test {
 protected:
  TableHoldTest() {
    fs::create_directories(Drive());
    drives_.Map('F', Drive());
    company::Company c = company::BaseCompany("01", 2003);
    c.vat_codes = {kTwenty, kTen};
    dos::FileTable files(drives_);
    index::Engine engine(
        [&](std::string_view name, bool create) { return drives_.Resolve(name, create); });
    company::WriteCompany(company::DriveAccess{drives_, files, engine, 'F'}, c);
    float number = 0;
    engine.Command(index::CloseAll(), number);

    rt_.block.data_drive = "F";
    rt_.block.company_code = "01";
    rt_.block.work_date = "12-31-2003";
  }

  fs::path Drive() const { return dir_.path() / "drive"; }

  // The table as the pass opens it, on file and channel 2.
  void OpenCodes() {
    const OpenedArchive opened = OpenArchive(rt_, Archive::kVatCodes, InputsFrom(rt_.block));
    ASSERT_EQ(opened.index_status, 0);
    ASSERT_EQ(opened.records, 2);
  }

  // TABIVA.SYS opened by another workstation.
  std::unique_ptr<dos::FileTable> Other() {
    auto other = std::make_unique<dos::FileTable>(drives_);
    other->Open(
        1, "F:TABIVA.SYS",
        dos::OpenOptions{.mode = dos::OpenMode::kRandom, .record_length = VatCodeRecord::kLength});
    return other;
  }

  testkit::ScratchDir dir_{"table_hold_test"};
  dos::Drives drives_;
  core::Runtime rt_{{{'F', dir_.path() / "drive"}}, ""};
};

TEST_F(TableHoldTest, AHoldIsASlotThatAWholeLockCannotStandBeside) {
  OpenCodes();
  const shared::HoldSlots slots = TableHoldSlots(Archive::kVatCodes);
  EXPECT_EQ(slots.count, kTableHoldSlots);
  EXPECT_GT((slots.last - slots.count) * VatCodeRecord::kLength, std::int64_t{1} << 40);

  const std::unique_ptr<dos::FileTable> editor = Other();
  const std::unique_ptr<dos::FileTable> pass = Other();
  pass->LockRecord(1, slots.last, slots.last);  // another pass's hold
  const shared::Result<TableHold> hold = TakeTableHold(rt_, Archive::kVatCodes);
  ASSERT_TRUE(hold);
  EXPECT_EQ(hold->slot, slots.last - 1);  // beside the other's
  // The records stay readable by every workstation; the table cannot be
  // locked whole.
  EXPECT_EQ(VatCodeRecord::Decode(editor->Get(1, 1)).vat_code, "20");
  EXPECT_EQ(ErrorOf([&] { editor->LockFile(1); }), kPermissionDenied);
  pass->UnlockRecord(1, slots.last, slots.last);
  EXPECT_EQ(ErrorOf([&] { editor->LockFile(1); }), kPermissionDenied);
  ReleaseTableHold(rt_, *hold);
  editor->LockFile(1);

  // Locked whole, the table cannot be held: 70, which the box waits out
  // (without a trap it goes on up).
  EXPECT_EQ(ErrorOf([&] { (void)TakeTableHold(rt_, Archive::kVatCodes); }), kPermissionDenied);
  editor->UnlockFile(1);
  EXPECT_TRUE(TakeTableHold(rt_, Archive::kVatCodes));
}

TEST_F(TableHoldTest, ATableMovedIntoPlaceIsOpenedAgainAndHeldThere) {
  OpenCodes();
  // A save that writes the new table beside the old one and moves it over.
  testkit::WriteFile(Drive() / "TABIVA.NEW", Encoded(kNew) + Encoded(kTwenty) + Encoded(kTen));
  fs::rename(Drive() / "TABIVA.NEW", Drive() / "TABIVA.SYS");

  const shared::Result<TableHold> hold = TakeTableHold(rt_, Archive::kVatCodes);
  ASSERT_TRUE(hold);
  EXPECT_FALSE(rt_.files.Replaced(kVatCodesChannel));
  EXPECT_EQ(VatCodeRecord::Decode(rt_.files.Get(kVatCodesChannel, 1)).vat_code, "77");
  EXPECT_EQ(rt_.files.Length(kVatCodesChannel), 3 * VatCodeRecord::kLength);
  EXPECT_EQ(ErrorOf([&] { Other()->LockFile(1); }), kPermissionDenied);  // held on the new file
}

// An error trap that, at the first failure, lets the table change under the
// waiting statement as a save would (code 77 put first: 20 and 10 move on
// by one record) and then lets the statement run again.
class ChangeWhileWaiting final : public core::ErrorTrap {
 public:
  ChangeWhileWaiting(fs::path drive, fs::path scratch, dos::FileTable& holder)
      : drive_(std::move(drive)), scratch_(std::move(scratch)), holder_(holder) {}

  bool Retry(core::Runtime&, const RuntimeError& error, int) override {
    EXPECT_EQ(error.number(), kPermissionDenied);
    if (++failures > 1) return false;
    holder_.Put(1, 1, Encoded(kNew));
    holder_.Put(1, 2, Encoded(kTwenty));
    holder_.Put(1, 3, Encoded(kTen));
    // The index built again by another process, as the save builds it.
    testkit::WriteFile(scratch_ / "rebuild.txt",
                       "Y\\0\nC\\F:TABIVA\\2\\1\\A\\1\nO\\F:TABIVA\\1\n"
                       "B\\77\nB\\20\nB\\10\nW\\1\nY\\3\n");
    testkit::ChildCommand command;
    command.program = std::string(SUITE_BIN_DIR) + "/dbcmd";
    command.environment = {"SUITE_DRIVE_F=" + drive_.string()};
    command.input = (scratch_ / "rebuild.txt").string();
    command.out = scratch_ / "rebuild.out";
    const testkit::ChildResult built = testkit::RunChild(command);
    EXPECT_EQ(built.status, 0) << built.out;
    holder_.UnlockRecord(1, 1, 1);
    return true;
  }

  int failures = 0;

 private:
  fs::path drive_, scratch_;
  dos::FileTable& holder_;
};

TEST_F(TableHoldTest, ACodeWhoseReadWaitedIsLookedUpAgain) {
  OpenCodes();
  const std::unique_ptr<dos::FileTable> holder = Other();
  holder->LockRecord(1, 1, 1);  // 20's record, while the lookup finds it
  auto trap = std::make_unique<ChangeWhileWaiting>(Drive(), dir_.path(), *holder);
  ChangeWhileWaiting& changes = *trap;
  rt_.trap = std::move(trap);

  VatCodeCache codes(kVatCodesChannel, kVatCodesChannel);
  const std::optional<VatCodeFacts> twenty = codes.Find(rt_, "20");
  EXPECT_EQ(changes.failures, 1);
  ASSERT_TRUE(twenty);
  // 20's own facts, from its new record, not those of 77 that took its old
  // record number.
  EXPECT_EQ(twenty->non_deductible_pct, 0.0f);
  EXPECT_EQ(twenty->annex_kind, '1');
  EXPECT_EQ(codes.Searches(), 2);
  EXPECT_EQ(codes.Find(rt_, "10")->non_deductible_pct, 50.0f);
}

}  // namespace
}  // namespace suite::ledger
