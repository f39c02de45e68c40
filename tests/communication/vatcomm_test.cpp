// The program as the user meets it: the dialogue, the record it appends,
// the hand-over, and the failures on the way.
#include "communication/vatcomm.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/host_files.h"
#include "communication/program_fixture.h"
#include "runtime/dos/files.h"

namespace suite::communication {
namespace {

using company::Company;

struct DialogueCase {
  const char* name;
  const char* keys;
  bool appends;
};
void PrintTo(const DialogueCase& c, std::ostream* os) { *os << c.name; }

class Dialogue : public ProgramTest, public ::testing::WithParamInterface<DialogueCase> {};

TEST_P(Dialogue, AsksUntilTheAnswerIsSOrN) {
  Company c = FixtureCompany();
  c.journals[2003] = {MakeEntry("15/03/03", "V1", {{"20", "1000", "200"}})};
  Write(c);
  const Outcome o = Run(GetParam().keys);
  EXPECT_EQ(o.status, 0);
  EXPECT_TRUE(testkit::Shows(o.screen, 2, "GENERAZIONE MODELLO COMUNICAZIONE ANNUALE DATI IVA"));
  EXPECT_EQ(testkit::ColumnOf(o.screen, 22, "Confermi (S/N) "), 10);
  if (GetParam().appends) {
    EXPECT_EQ(o.output, "CHAIN ZIDUZO\n");
    EXPECT_EQ(o.block.next_program_param, "VATCOMM.DBG\\!NR 1");
    EXPECT_EQ(o.block.exit_summary, "VATCOMM: comunicazione n. 1 registrata");
    EXPECT_EQ(Records().size(), 1u);
    EXPECT_EQ(testkit::ColumnOf(o.screen, 10, "Lettura dati in corso, Attendere..."), 20);
    EXPECT_EQ(o.screen.At(10, 20).attr, screen::Attribute(11, 1));  // PromptColour
  } else {
    EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
    EXPECT_EQ(o.block.next_program_param, "");
    EXPECT_EQ(o.block.exit_summary, "");
    EXPECT_TRUE(Records().empty());
    EXPECT_FALSE(testkit::Shows(o.screen, 10, "Lettura dati"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Dialogue,
    ::testing::Values(DialogueCase{"UpperN", "N", false}, DialogueCase{"LowerN", "n", false},
                      DialogueCase{"OtherKeysThenN", "x1<Enter><Esc><Up> n", false},
                      DialogueCase{"UpperS", "S", true}, DialogueCase{"LowerS", "s", true},
                      DialogueCase{"OtherKeysThenS", "<F3>q<Tab>S", true}),
    [](const ::testing::TestParamInfo<DialogueCase>& p) { return std::string(p.param.name); });

// A pro-rata setting that is no share of VAT deducted (the old closing's
// 400, a value typed by hand) stops the run: applied as a percentage it
// would deduct more VAT than the purchases carry.
struct SettingCase {
  std::int16_t setting;
  bool refused;
};
void PrintTo(const SettingCase& c, std::ostream* os) { *os << "setting " << c.setting; }

class ProRataSetting : public ProgramTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(ProRataSetting, OutsideTheSharesDeductedStopsTheRunWithoutARecord) {
  Company c = FixtureCompany();
  c.pro_rata_setting = GetParam().setting;
  c.journals[2003] = {MakeEntry("15/03/03", "A1", {{"20", "1000", "200"}})};
  Write(c);
  const Outcome o = Run("S<Snap box><Enter>");
  const std::string shown = "Pro-rata non valido: " + std::to_string(GetParam().setting);
  const std::string box = SnapText("box");
  if (GetParam().refused) {
    EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
    EXPECT_TRUE(Records().empty());
    EXPECT_NE(box.find(shown), std::string::npos) << box;
    EXPECT_NE(box.find("Eseguire la Chiusura Iva Annuale definitiva"), std::string::npos) << box;
    EXPECT_EQ(box.find("Lettura dati"), std::string::npos) << box;
    EXPECT_EQ(o.block.exit_summary, "VATCOMM: comunicazione non calcolata: pro-rata " +
                                        std::to_string(GetParam().setting) + " non valido");
  } else {
    EXPECT_EQ(o.output, "CHAIN ZIDUZO\n");
    EXPECT_EQ(Records().size(), 1u);
    EXPECT_EQ(box.find("Pro-rata non valido"), std::string::npos) << box;
  }
}

INSTANTIATE_TEST_SUITE_P(Values, ProRataSetting,
                         ::testing::Values(SettingCase{400, true}, SettingCase{101, true},
                                           SettingCase{998, true}, SettingCase{1000, true},
                                           SettingCase{-150, true}, SettingCase{32767, true},
                                           SettingCase{100, false}, SettingCase{1, false},
                                           SettingCase{999, false}, SettingCase{-999, false},
                                           SettingCase{-100, false}));

TEST_F(ProgramTest, AYearWithoutEntriesAppendsARecordOfZeros) {
  Write(FixtureCompany());
  Run("S");
  const std::vector<ledger::CommunicationRecord> records = Records();
  ASSERT_EQ(records.size(), 1u);
  const ledger::CommunicationRecord& r = records[0];
  EXPECT_EQ(r.Field(1), "2003");
  for (int field : {2, 3, 4, 22, 23, 24, 26, 28})
    EXPECT_EQ(r.Field(field), " ") << "field " << field;
  EXPECT_EQ(r.Field(5), std::string(16, ' '));
  EXPECT_EQ(r.Field(6), std::string(11, ' '));
  EXPECT_EQ(r.Field(7), "  ");
  EXPECT_EQ(r.Field(25), "        ");  // a date entered later: blanks, not zero bytes
  EXPECT_EQ(r.Field(27), "  ");
  EXPECT_EQ(r.Field(31), std::string(21, ' '));
  for (int field = 8; field <= 21; ++field)
    EXPECT_EQ(r.Field(field), std::string(8, '\0')) << "field " << field;  // the double 0
  EXPECT_EQ(r.Field(29), std::string(8, '\0'));
  EXPECT_EQ(r.Field(30), std::string(8, '\0'));
  EXPECT_FALSE(r.IsTransmitted());
  // Reading a year that has no journal leaves no empty journal behind.
  for (const char* name : {"MOV301.DAT", "MVI301.DAT", "MOV401.DAT", "MVI401.DAT"})
    EXPECT_FALSE(std::filesystem::exists(Drive() / name)) << name;
}

// An index the scan cannot use: without it the entries, lines or codes it
// leads to would be left out and the totals stored would look complete.
enum class IndexDamage { kMissing, kEmpty, kDamaged };

struct UnusableIndexCase {
  const char* name;
  const char* index_file;
  const char* index_name;
  IndexDamage damage;
  const char* box_row;  // row 11 of the box
};
void PrintTo(const UnusableIndexCase& c, std::ostream* os) { *os << c.name; }

class UnusableIndex : public ProgramTest,
                      public ::testing::WithParamInterface<UnusableIndexCase> {};

TEST_P(UnusableIndex, IsNamedInTheBoxAndEscEndsTheRunWithoutARecord) {
  const UnusableIndexCase& p = GetParam();
  Company c = FixtureCompany();
  c.journals[2003] = {MakeEntry("15/03/03", "V1", {{"20", "1000", "200"}})};
  Write(c);
  const std::filesystem::path index = Drive() / p.index_file;
  switch (p.damage) {
    case IndexDamage::kMissing:
      std::filesystem::remove(index);
      break;
    case IndexDamage::kEmpty:
      testkit::WriteFile(index, "");
      break;
    case IndexDamage::kDamaged:
      testkit::WriteFile(index, std::string(5000, '\x5a'));
      break;
  }
  const Outcome o = Run("S<Snap box><Esc>");
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(o.block.next_program_param, "");
  EXPECT_TRUE(Records().empty());
  EXPECT_EQ(o.keys_left, 0u);  // one Esc was all it took
  const std::vector<std::string> box = Snap("box");
  ASSERT_EQ(box.size(), 25u);
  EXPECT_EQ(box[10], p.box_row);
  EXPECT_EQ(box[11], "                   ║            Non Disponibile            ║");
  EXPECT_EQ(o.block.last_error_text,
            "Segnalato/a Indice " + std::string(p.index_name) + " Non Disponibile");
}

constexpr const char* kJournalRow = "                   ║            Indice MOV301              ║";
constexpr const char* kLinesRow = "                   ║            Indice MVI301              ║";
constexpr const char* kCodesRow = "                   ║            Indice TABIVA              ║";

INSTANTIATE_TEST_SUITE_P(
    Indexes, UnusableIndex,
    ::testing::Values(
        UnusableIndexCase{"JournalMissing", "MOV301.IDX", "MOV301", IndexDamage::kMissing,
                          kJournalRow},
        UnusableIndexCase{"JournalEmpty", "MOV301.IDX", "MOV301", IndexDamage::kEmpty, kJournalRow},
        UnusableIndexCase{"JournalDamaged", "MOV301.IDX", "MOV301", IndexDamage::kDamaged,
                          kJournalRow},
        UnusableIndexCase{"LinesDamaged", "MVI301.IDX", "MVI301", IndexDamage::kDamaged, kLinesRow},
        UnusableIndexCase{"CodesMissing", "TABIVA.IDX", "TABIVA", IndexDamage::kMissing,
                          kCodesRow}),
    [](const ::testing::TestParamInfo<UnusableIndexCase>& p) { return std::string(p.param.name); });

TEST_F(ProgramTest, EveryRunAppendsOneMoreRecord) {
  Company c = FixtureCompany();
  c.journals[2003] = {MakeEntry("15/03/03", "V1", {{"20", "1000", "200"}})};
  Write(c);
  const Outcome first = Run("S");
  const Outcome second = Run("S");
  EXPECT_EQ(first.block.next_program_param, "VATCOMM.DBG\\!NR 1");
  EXPECT_EQ(second.block.next_program_param, "VATCOMM.DBG\\!NR 2");
  const std::vector<ledger::CommunicationRecord> records = Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].bytes, records[1].bytes);
  ExpectTotals(records[1], {{ledger::Total::kActiveTotal, 1000}, {ledger::Total::kVatDue, 200}});
  // The block the chain handed on carries the parameter too.
  EXPECT_NE(testkit::ReadFile(BlockPath()).find("NextProgramParam=VATCOMM.DBG\\\\!NR 2"),
            std::string::npos);
}

// A partial record at the end is named in the box, and the new record is
// neither written over it nor after it (which would regrow it with zero
// bytes); Esc stores nothing.
TEST_F(ProgramTest, APartialRecordAtTheEndIsNeverWrittenOver) {
  Write(FixtureCompany());
  const std::string old = std::string(400, 'A') + std::string(50, 'B');
  testkit::WriteFile(Drive() / "IVAAN01.DAT", old);
  const Outcome o = Run("S<Snap box><Esc>");
  EXPECT_NE(testkit::ReadFile(SnapDir() / "box.txt").find("IVAAN01.DAT Incompleto: Usare ARCFIX"),
            std::string::npos);
  EXPECT_EQ(o.block.last_error_text, "Segnalato/a IVAAN01.DAT Incompleto: Usare ARCFIX");
  EXPECT_EQ(FileBytes("IVAAN01.DAT"), old);
}

// A key source that types "S" and then finds no key, moving the clock on
// by 0.05 s a poll; at poll `release_at` it keeps the screen as it stands
// and lets go of another workstation's lock on the communication archive.
class ReleasingKeys : public testkit::ClockKeys {
 public:
  ReleasingKeys(const screen::Screen& screen, dos::FileTable& other, int release_at,
                screen::Screen& at_release)
      : ClockKeys(screen, {"S"}, 36000.0, 0.05, 5000),
        screen_(screen),
        other_(other),
        release_at_(release_at),
        at_release_(at_release) {}
  std::string Poll() override {
    std::string key = ClockKeys::Poll();
    seen.clear();  // nothing kept but the screen at the release
    if (polls == release_at_) {
      at_release_ = screen_;
      other_.UnlockFile(1);
    }
    return key;
  }

 private:
  const screen::Screen& screen_;
  dos::FileTable& other_;
  int release_at_;
  screen::Screen& at_release_;
};

TEST_F(ProgramTest, ALockedArchiveWaitsInTheErrorBoxUntilItIsFree) {
  Write(FixtureCompany());
  dos::Drives drives;
  drives.Map('F', Drive());
  dos::FileTable other(drives);
  other.Open(1, "F:IVAAN01.DAT",
             dos::OpenOptions{.mode = dos::OpenMode::kRandom, .record_length = 200});
  other.LockFile(1);

  screen::Screen at_release;
  const Outcome o = Run("", {}, [&](core::Runtime& rt) {
    rt.UseKeys(std::make_unique<ReleasingKeys>(rt.console.screen, other, 150, at_release));
  });
  EXPECT_EQ(o.output, "CHAIN ZIDUZO\n");
  EXPECT_EQ(o.block.next_program_param, "VATCOMM.DBG\\!NR 1");
  EXPECT_EQ(Records().size(), 1u);
  EXPECT_EQ(o.block.last_error_text, "Segnalato/a Accesso Impedito ... Attendere");
  // The box was up while the lock was held, and closed by itself to retry.
  EXPECT_TRUE(testkit::Shows(at_release, 11, "Accesso Impedito ... Attendere"));
  EXPECT_FALSE(testkit::Shows(o.screen, 11, "Accesso Impedito"));
  other.Close(1);
}

TEST_F(ProgramTest, AMissingFormProgramIsReportedAndTheRecordStays) {
  Write(FixtureCompany());
  const std::filesystem::path programs = Scratch() / "bin";
  std::filesystem::create_directories(programs);
  testkit::RecordingLauncher launcher;
  const Outcome o = Run("S<Snap box><Esc>", {}, [&](core::Runtime& rt) {
    rt.chain.no_chain = false;
    rt.chain.program_dir = programs;
    rt.SetLauncher(launcher);
  });
  EXPECT_EQ(o.status, 1);
  EXPECT_TRUE(launcher.requests.empty());
  EXPECT_EQ(o.block.last_error_text, "Segnalato/a Programma non Disponibile");
  EXPECT_NE(testkit::ReadFile(SnapDir() / "box.txt").find("Programma non Disponibile"),
            std::string::npos);
  EXPECT_EQ(o.block.next_program_param, "VATCOMM.DBG\\!NR 1");
  EXPECT_EQ(Records().size(), 1u);
}

TEST_F(ProgramTest, TheFormProgramIsStartedFromTheProgramsDirectory) {
  Write(FixtureCompany());
  const std::filesystem::path programs = Scratch() / "bin";
  testkit::MakeExecutable(programs / "ziduzo");
  testkit::RecordingLauncher launcher;
  const Outcome o = Run("S", {}, [&](core::Runtime& rt) {
    rt.chain.no_chain = false;
    rt.chain.program_dir = programs;
    rt.SetLauncher(launcher);
  });
  EXPECT_EQ(o.status, 0);
  ASSERT_EQ(launcher.requests.size(), 1u);
  EXPECT_EQ(launcher.requests[0].program, programs / "ziduzo");
  EXPECT_NE(testkit::ReadFile(BlockPath()).find("NextProgramParam=VATCOMM.DBG\\\\!NR 1"),
            std::string::npos);
}

}  // namespace
}  // namespace suite::communication
