// arcfix's changes of a table the passes hold: made under the table's
// whole-file lock, which waits in the error box while another workstation
// holds a slot of the table; other archives are changed without it. The
// other workstation is a file table of the test's own, holding a slot as a
// pass holds one.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "common/program_harness.h"
#include "ledger/catalogue.h"
#include "ledger/records.h"
#include "ledger/table_hold.h"
#include "ledger/vat_code.h"
#include "runtime/dos/files.h"
#include "runtime/error.h"
#include "runtime/input/keys.h"
#include "runtime/input/script_keys.h"
#include "shared/error_trap.h"
#include "shared/hold_slots.h"
#include "suite/arcfix/arcfix.h"

namespace suite::arcfix {
namespace {

// A key script, but while the error box is up the keys come from `at_box`,
// called the first time the box is seen; every poll there moves the clock
// on, as a key script's empty polls do. `after_box` is called before the
// first key of the script once the box has gone.
class BoxKeys : public input::KeySource {
 public:
  BoxKeys(std::string_view script, const screen::Screen& screen, std::string screen_dir,
          std::function<std::string()> at_box, std::function<void()> after_box)
      : screen_(screen),
        script_(script, screen, std::move(screen_dir), 36000.0),
        at_box_(std::move(at_box)),
        after_box_(std::move(after_box)) {}

  std::string Poll() override {
    if (screen_.RowText(shared::kBoxTop + 3).find(shared::kBoxPrompt) == std::string::npos) {
      if (box_polls_ > 0 && after_box_) std::exchange(after_box_, nullptr)();
      return script_.Poll();
    }
    if (box_polls_++ == 0) {
      box_text = screen_.RowText(shared::kBoxTop + 1);
      answer_ = at_box_();
    }
    return std::exchange(answer_, "");
  }
  double Now() override { return script_.Now() + input::ScriptKeys::kPollStep * box_polls_; }

  std::string box_text;  // row 11 of the box, the first time it was up

 private:
  const screen::Screen& screen_;
  input::ScriptKeys script_;
  std::function<std::string()> at_box_;
  std::function<void()> after_box_;
  std::string answer_;
  double box_polls_ = 0;
};

class TableLockTest : public testkit::ProgramTest {
 protected:
  TableLockTest() : ProgramTest(shared::Program::kArcFix, RunArcFix, "arcfix_table_lock") {
    block.workstation_no = 1;
    drives_.Map('F', Drive());
  }

  // Two VAT codes and a customer, on a drive of their own.
  void WriteCompany() {
    std::filesystem::remove_all(Drive());
    std::filesystem::create_directories(Drive());
    company::Company c = company::BaseCompany("01", 2003);
    c.vat_codes = {company::VatCode("20", 20, 0, "ORDINARIA"),
                   company::VatCode("10", 10, 50, "RIDOTTA")};
    c.customers.push_back(company::NewCustomer(
        {"BIANCHI SRL", "12010002", "01234567897", "01234567897", "", "", "", "", false}));
    c.layouts = std::filesystem::path(SUITE_SOURCE_DIR) / "layouts";
    Write(c, testkit::DriveContents::kWithPathFileAndLayouts);
  }

  // `file` opened by another workstation, on a file table of its own.
  std::unique_ptr<dos::FileTable> Other(const std::string& file, int record_length) {
    auto other = std::make_unique<dos::FileTable>(drives_);
    other->Open(1, "F:" + file,
                dos::OpenOptions{.mode = dos::OpenMode::kRandom, .record_length = record_length});
    return other;
  }

  dos::Drives drives_;
};

enum class AtBox { kRelease, kEsc };

struct ChangeCase {
  const char* name;
  const char* layout;
  const char* file;
  int record_length;
  std::int64_t record;  // the first in the list's order
  const char* form;     // keys of the record form, to the choice
  AtBox at_box;         // the slot is let go, and the box waits on or Esc
  bool waits;           // whether the box comes up
  std::size_t from;     // the field changed: its bytes in the record
  const char* stored;   // what they hold after the run
};

// Code 10 (record 2) first in the list: its description is the fourth
// field. The customer's name is the first.
const ChangeCase kChanges[] = {
    {"vat code, the pass ends", "TABIVA.TRK", "TABIVA.SYS", ledger::VatCodeRecord::kLength, 2,
     "<Enter><Enter><Enter><Del><Del><Del><Del><Del><Del><Del>MINIMA<Enter>", AtBox::kRelease, true,
     10, "MINIMA "},
    {"vat code, Esc", "TABIVA.TRK", "TABIVA.SYS", ledger::VatCodeRecord::kLength, 2,
     "<Enter><Enter><Enter><Del><Del><Del><Del><Del><Del><Del>MINIMA<Enter>", AtBox::kEsc, true, 10,
     "RIDOTTA"},
    {"customer", "CLI.TRK", "CLI01.DAT", ledger::CustomerRecord::kLength, 1,
     "<Del><Del><Del><Del><Del><Del><Del><Del><Del><Del><Del>ZETA SRL<Enter>", AtBox::kEsc, false,
     0, "ZETA SRL "},
};

TEST_F(TableLockTest, ATableAPassHoldsIsChangedUnderItsWholeLock) {
  for (const ChangeCase& c : kChanges) {
    SCOPED_TRACE(c.name);
    WriteCompany();
    const std::string before = FileBytes(c.file);
    const std::unique_ptr<dos::FileTable> pass = Other(c.file, c.record_length);
    const std::int64_t slot = shared::SlotsAtEnd(c.record_length, ledger::kTableHoldSlots).last;
    pass->LockRecord(1, slot, slot);
    bool free_after_box = false;
    const auto at_box = [&] {
      pass->UnlockRecord(1, slot, slot);
      return c.at_box == AtBox::kEsc ? std::string(input::key::kEsc) : std::string();
    };
    // Once the change is done or given up, arcfix holds the table no more,
    // though it waits for a key.
    const auto after_box = [&] {
      const std::unique_ptr<dos::FileTable> editor = Other(c.file, c.record_length);
      try {
        editor->LockFile(1);
        free_after_box = true;
      } catch (const RuntimeError&) {
        // still locked
      }
    };
    // The layout, the list in key order and its first record, the form,
    // "Registra Modifiche", the key that closes the outcome's message, out
    // of the list and the work ended.
    const std::string keys = std::string(c.layout) + "<Enter><Enter><Enter><Enter>" + c.form +
                             "<Esc><Enter><Enter><Esc>F<Enter>";
    core::Runtime rt({{'F', Drive()}}, "", SnapDir().string());
    BoxKeys* box_keys = nullptr;
    const testkit::ProgramOutcome out = RunIn(rt, [&](core::Runtime& r) {
      auto owned =
          std::make_unique<BoxKeys>(keys, r.console.screen, SnapDir().string(), at_box, after_box);
      box_keys = owned.get();
      r.UseKeys(std::move(owned));
    });
    EXPECT_EQ(out.output, "CHAIN RIRORUZ\n");
    const std::string record = RecordOf(c.file, c.record_length, c.record);
    EXPECT_EQ(record.substr(c.from, std::string_view(c.stored).size()), c.stored);
    if (!c.waits) {
      EXPECT_EQ(box_keys->box_text, "");
      continue;
    }
    EXPECT_NE(box_keys->box_text.find("Accesso Impedito"), std::string::npos) << box_keys->box_text;
    EXPECT_TRUE(free_after_box);
    if (c.at_box == AtBox::kEsc) {
      EXPECT_EQ(FileBytes(c.file), before);
    }
  }
}

}  // namespace
}  // namespace suite::arcfix
