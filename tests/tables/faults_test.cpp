// SETUPCO's start and what goes wrong on the way: a parameter that names no
// table, a table not built yet, a table locked by another workstation, a
// partial record, a value that does not fit its field, an index that cannot
// be built, a code no index can key. Nothing of the files is lost in any of
// them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "common/child_process.h"
#include "ledger/vat_code.h"
#include "runtime/dos/files.h"
#include "shared/error_trap.h"
#include "tables/company_tables.h"
#include "tables/screen.h"
#include "tables/setupco_archives.h"
#include "tables/setupco_fixture.h"

namespace suite::tables {
namespace {

TEST(TableChoice, NumericValueOfTheParameter) {
  const std::pair<const char*, int> cases[] = {
      {"2", 2}, {" 10", 10}, {"1", 1},   {"abc", 0}, {"", 0},
      {"0", 0}, {"11", 0},   {"2.5", 0}, {"-3", 0},  {"1D400", 0},
  };
  for (const auto& [param, choice] : cases) EXPECT_EQ(TableChoiceOf(param), choice) << param;
}

class Faults : public SetupCoTest {
 protected:
  std::string Table() const { return FileBytes("TABIVA.SYS"); }
};

TEST_F(Faults, ParameterThatIsNoTableGoesBackWithoutOpeningOne) {
  Write();
  std::filesystem::remove(Drive() / "TABIVA.SYS");
  const ProgramOutcome o = RunTable("abc", "");
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_FALSE(std::filesystem::exists(Drive() / "TABIVA.SYS"));
  EXPECT_EQ(o.block.program_name, "SETUPCO");
  EXPECT_EQ(o.block.header_texts[8], "Modifica Tabella Conti Base 2*");
}

TEST(CompanyTables, EveryTableOfTheMenuIsThere) {
  for (int choice = 1; choice <= 10; ++choice)
    EXPECT_NE(FindCompanyTable(choice), nullptr) << "table " << choice;
  EXPECT_EQ(FindCompanyTable(11), nullptr);
}

// Keys one per poll; at the poll `release_at` the other workstation's lock
// goes, and the keys come once the error box has had its 3 seconds and
// tried again.
class ReleasingKeys : public input::KeySource {
 public:
  ReleasingKeys(std::function<void()> release, int release_at, std::vector<std::string> keys)
      : release_(std::move(release)), release_at_(release_at), keys_(std::move(keys)) {}
  std::string Poll() override {
    now_ += 0.05;
    if (++polls_ == release_at_) release_();
    if (polls_ < release_at_ + kBoxPolls) return {};
    if (next_ < keys_.size()) return keys_[next_++];
    throw input::KeyScriptExhausted();
  }
  double Now() override { return now_; }

 private:
  static constexpr int kBoxPolls = 100;  // more than 3 s of polls
  std::function<void()> release_;
  int release_at_;
  std::vector<std::string> keys_;
  std::size_t next_ = 0;
  int polls_ = 0;
  double now_ = 36000;
};

TEST_F(Faults, TableLockedByAnotherWorkstationWaitsAndThenEdits) {
  Write();
  const std::string before = Table();
  core::Runtime other({{'F', Drive()}}, "");
  other.files.Open(1, "F:TABIVA.SYS", dos::OpenOptions{.record_length = 40});
  other.files.LockFile(1);

  core::Runtime rt({{'F', Drive()}}, "", SnapDir().string());
  screen::Screen waiting;
  rt.UseKeys(std::make_unique<ReleasingKeys>(
      [&] {
        waiting = rt.console.screen;
        other.files.Close(1);
      },
      200, std::vector<std::string>{std::string("\0t", 2), "1", "9", "\r", "\x1b"}));
  const ProgramOutcome o = RunTableIn(rt, "2");
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_NE(waiting.RowText(11).find("Accesso Impedito ... Attendere"), std::string::npos);
  std::string expected = before;
  ledger::VatCodeRecord first =
      ledger::VatCodeRecord::Decode(std::string_view(before).substr(0, 40));
  first.vat_rate = 19;
  std::string record(40, ' ');
  first.Encode(record);
  expected.replace(0, 40, record);
  EXPECT_EQ(Table(), expected);
}

TEST_F(Faults, TableLockedAndGivenUpIsLeftAsItWas) {
  Write();
  const std::string before = Table();
  core::Runtime other({{'F', Drive()}}, "");
  other.files.Open(1, "F:TABIVA.SYS", dos::OpenOptions{.record_length = 40});
  other.files.LockFile(1);
  const ProgramOutcome o = RunTable("2", "<Snap WAIT><Esc>");
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_NE(LineOf(SnapText("WAIT"), 11).find("Accesso Impedito ... Attendere"), std::string::npos);
  EXPECT_EQ(o.keys_left, 0u);
  other.files.Close(1);
  EXPECT_EQ(Table(), before);
}

TEST_F(Faults, PartialRecordIsToldAndKept) {
  Write();
  const std::string whole = Table();
  SetFile("TABIVA.SYS", whole + "99\x01\x02\x03\x04\x05");
  const std::int64_t records = static_cast<std::int64_t>(whole.size()) / 40;
  // The new code would land on the partial record: it is not written.
  const ProgramOutcome o = RunTable("2", "<Snap PART><Enter><Ctrl+N>zz<Enter>7<Enter><Esc>");
  EXPECT_NE(SnapText("PART").find("incompleto"), std::string::npos) << SnapText("PART");
  ASSERT_EQ(Table().size(), whole.size() + 7);
  EXPECT_EQ(Table().substr(whole.size()), "99\x01\x02\x03\x04\x05");
  EXPECT_EQ(Table().substr(0, 2), "ZZ");
  EXPECT_EQ(Table().substr(40, whole.size() - 40), whole.substr(0, whole.size() - 40));
  EXPECT_EQ(Lookup("TABIVA", "ZZ"), 1);
  EXPECT_EQ(static_cast<std::int64_t>(IndexEntries("TABIVA", "TABIVA.SYS", 40).size()), records);
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
}

// An index that cannot be built leaves the save undone: the records stay
// the old ones, which the old index (here none at all) still fits.
TEST_F(Faults, IndexThatCannotBeBuiltIsReportedAndTheTableLeftAsItWas) {
  Write();
  const std::string before = Table();
  std::filesystem::remove(Drive() / "TABIVA.IDX");
  std::filesystem::create_directory(Drive() / "TABIVA.IDX");
  const ProgramOutcome o = RunTable("2", "<Ctrl+Right>19<Enter><Esc><Snap IDX><Esc>");
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_NE(LineOf(SnapText("IDX"), 11).find("Errore su Indice TABIVA"), std::string::npos)
      << SnapText("IDX");
  EXPECT_EQ(o.block.last_error_text, "Segnalato/a Errore su Indice TABIVA");
  EXPECT_EQ(Table(), before);
  EXPECT_FALSE(std::filesystem::exists(Drive() / "TABIVA.SAV"));
  EXPECT_FALSE(std::filesystem::exists(Drive() / "TABIVA.NEW"));
}

TEST_F(Faults, ValueThatDoesNotFitASingleKeepsItsRecordAndTheOthersAreSaved) {
  company.vat_codes = {company::VatCode("20", 20, 0, "A"), company::VatCode("10", 10, 0, "B"),
                       company::VatCode("04", 4, 0, "C")};
  Write();
  const std::string before = Table();
  core::Runtime rt({{'F', Drive()}}, "<Snap OVER><Esc>", SnapDir().string());
  PrepareBlock(rt, "2");
  shared::RunFrame(rt, shared::Program::kSetupCo, [](core::Runtime& r) {
    TableFile file(r, ledger::Archive::kVatCodes);
    ASSERT_TRUE(file.Open());
    TableGrid grid(DescriptionOf(*FindCompanyTable(2)));
    LoadVatCodes(r, file, grid);
    grid.At(1, 2) = "21";
    grid.At(2, 2) = "1E+39";
    grid.At(3, 2) = "5";
    SaveVatCodes(r, file, grid);
  });
  EXPECT_NE(LineOf(SnapText("OVER"), 11).find("Valore Fuori Limiti"), std::string::npos)
      << SnapText("OVER");
  const auto rate = [&](int n) {
    return ledger::VatCodeRecord::Decode(std::string_view(Table()).substr((n - 1) * 40, 40))
        .vat_rate;
  };
  EXPECT_EQ(rate(1), 21.0f);
  EXPECT_EQ(Table().substr(40, 40), before.substr(40, 40));
  EXPECT_EQ(rate(3), 5.0f);
  EXPECT_EQ(Lookup("TABIVA", "10"), 2);
}

// "\" parts the fields of an index command, so a code holding one could
// never be keyed: typed, it is refused, and the status line says why
// until the next key brings the key line back.
TEST_F(Faults, CodeHoldingABackslashIsRefusedWithItsReason) {
  Write();
  const std::string before = Table();
  const ProgramOutcome o = RunTable("2", "<Ctrl+N>a\\<Enter><Snap WHY>ab<Enter><Snap NEXT><Esc>");
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(o.beeps, 1);
  EXPECT_EQ(LineOf(SnapText("WHY"), 25), "Il carattere \\ non \u00e8 ammesso nel codice");
  EXPECT_EQ(LineOf(SnapText("NEXT"), 25), kEditorKeys.Line());
  EXPECT_EQ(Table().substr(0, 2), "AB");
  EXPECT_EQ(Table().substr(40), before);
  EXPECT_EQ(Lookup("TABIVA", "AB"), 1);
}

// A table that already holds such a code opens as ever; Esc goes to the
// code (on its page) and says why instead of leaving; once it is mended,
// the save and the archive utility's rebuild both build the index.
TEST_F(Faults, TableHoldingABackslashCodeIsOpenedMendedAndSaved) {
  company.layouts = std::filesystem::path(SUITE_SOURCE_DIR) / "layouts";
  Write(company, testkit::DriveContents::kWithPathFileAndLayouts);
  std::string table = Table();
  const std::int64_t records = static_cast<std::int64_t>(table.size()) / 40;
  ASSERT_GT(records, 14);
  table.replace(14 * 40, 2, "R\\");  // record 15: the second page's second row
  SetFile("TABIVA.SYS", table);
  const ProgramOutcome o = RunTable("2", "<Snap OPEN><Esc><Snap WHY>r2<Enter><Esc>");
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(LineOf(SnapText("OPEN"), 11).find("Errore"), std::string::npos) << SnapText("OPEN");
  EXPECT_EQ(o.beeps, 1);
  EXPECT_EQ(LineOf(SnapText("WHY"), 25), "Il carattere \\ non \u00e8 ammesso nel codice");
  EXPECT_NE(LineOf(SnapText("WHY"), 8).find("Pag.    2"), std::string::npos) << SnapText("WHY");
  EXPECT_NE(LineOf(SnapText("WHY"), 11).find("R\\"), std::string::npos) << SnapText("WHY");
  table.replace(14 * 40, 2, "R2");
  EXPECT_EQ(Table(), table);
  EXPECT_EQ(Lookup("TABIVA", "R2"), 15);
  EXPECT_EQ(static_cast<std::int64_t>(IndexEntries("TABIVA", "TABIVA.SYS", 40).size()), records);

  std::ofstream(Scratch() / "arcfix_block.txt")
      << "DataDrive=F\nCompanyCode=01\nWorkDate=12-31-2003\nWorkstationNo=1\n";
  testkit::ChildCommand command;
  command.program = std::string(SUITE_BIN_DIR) + "/arcfix";
  command.arguments = {"rebuild", "TABIVA.TRK"};
  command.environment = {"SUITE_DRIVE_F=" + Drive().string(),
                         "SUITE_BLOCK=" + (Scratch() / "arcfix_block.txt").string()};
  command.out = Scratch() / "arcfix_out.txt";
  const testkit::ChildResult rebuilt = testkit::RunChild(command);
  EXPECT_EQ(rebuilt.status, 0) << rebuilt.out;
  EXPECT_EQ(Lookup("TABIVA", "R2"), 15);
}

}  // namespace
}  // namespace suite::tables
