#include "shared/frame.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "common/faulty_host.h"
#include "common/frame_fixture.h"
#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "runtime/dos/files.h"
#include "runtime/handover/block_file.h"
#include "shared/error_trap.h"
#include "shared/library_state.h"
#include "shared/program_main.h"
#include "shared/select/select_state.h"

namespace suite::shared {
namespace {

using testkit::CellsAt;
using testkit::ReadFile;
using testkit::RecordingLauncher;
using testkit::ScratchDir;
using testkit::Shows;
using testkit::WriteFile;

class FrameTest : public testing::Test {
 protected:
  FrameTest() : rt_({{'F', drive_.path()}, {'G', other_.path()}}, "") {
    testkit::DistinctColours(rt_.block);
    rt_.block.data_drive = "F";
    rt_.block.workstation_no = 3;
  }

  // The program directory holds stand-ins for these programs.
  void InstallPrograms(const std::vector<std::string>& names) {
    for (const std::string& n : names) testkit::MakeExecutable(bin_ / n);
    rt_.chain.program_dir = bin_.path();
    rt_.chain.block_path = bin_ / "block.txt";
    rt_.SetLauncher(launcher_);
  }

  // Runs ProgramExit and returns how the program ended.
  ProgramEnded Exit(std::string_view next) {
    try {
      ProgramExit(rt_, next);
    } catch (const ProgramEnded& e) {
      return e;
    }
  }

  ScratchDir drive_, other_, bin_;
  core::Runtime rt_;
  RecordingLauncher launcher_;
};

TEST_F(FrameTest, HeaderTextsFollowEachProgramsHeaderList) {
  const std::vector<std::string> setupco = {
      "Menu Tabelle Aziendali",        "Modifica Tabella Pagamenti",
      "Modifica Tabella Iva",          "Modifica Tabella Sconti",
      "Modifica Tabella Bolli",        "Modifica Tabella Conti Base 1",
      "Modifica Tabella Monete",       "Modifica Tabella Contropartite",
      "Modifica Tabella Conti Base 2*"};
  struct Case {
    Program program;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {Program::kSetupCo, setupco},
      {Program::kVatClose, {"Iva Annuale"}},
      {Program::kDavuzare, {"Aggiornamento Dati per Davuzare"}},
      {Program::kVatComm, {"Comunicazione Annuale Dati Iva"}},
      {Program::kVatFile, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ProgramName(c.program)));
    rt_.block.header_texts.fill("stale");
    ProgramStart(rt_, c.program);
    for (std::size_t i = 0; i < handover::SharedBlock::kHeaderTexts; ++i)
      EXPECT_EQ(rt_.block.header_texts[i], i < c.texts.size() ? c.texts[i] : "")
          << "HeaderTexts " << i;
    EXPECT_EQ(rt_.block.program_name, ProgramName(c.program));
  }
}

TEST(HeaderItems, SplitsAtCommasAndDropsSurroundingBlanks) {
  EXPECT_EQ(HeaderItems("*@inizio@*, Iva Annuale ,*"),
            (std::vector<std::string>{"*@inizio@*", "Iva Annuale", "*"}));
  EXPECT_EQ(HeaderItems("a,,b"), (std::vector<std::string>{"a", "", "b"}));
}

TEST_F(FrameTest, StartEmptiesTheLibraryAndOwnedMembersAndKeepsReceivedOnes) {
  ErrorBoxStateOf(rt_).index_flag = "S";
  select::SelectStateOf(rt_).filter_text = "1=A";
  LibraryStateOf(rt_).lock_mode = 3;
  LibraryStateOf(rt_).template_path = "G:\\TRK\\";
  FrameStateOf(rt_).saved_drive = "G:";
  rt_.db_status = 13;
  rt_.block.help_context = 94;
  rt_.block.help_step = 5;
  rt_.block.next_program_param = "3";
  rt_.block.company_code = "01";
  rt_.block.pending_input = "\r";
  rt_.block.company_data[2] = "DITTA";
  rt_.block.program_name = "RIRORUZ";
  const handover::SharedBlock before = rt_.block;

  ProgramStart(rt_, Program::kVatClose);

  EXPECT_EQ(FrameStateOf(rt_).started_by, "RIRORUZ");
  EXPECT_EQ(ErrorBoxStateOf(rt_).index_flag, "");
  EXPECT_EQ(select::SelectStateOf(rt_).filter_text, "");
  EXPECT_EQ(LibraryStateOf(rt_).lock_mode, 0);
  EXPECT_EQ(LibraryStateOf(rt_).template_path, "");
  EXPECT_EQ(FrameStateOf(rt_).saved_drive, "");
  EXPECT_EQ(rt_.db_status, 0);
  // The program's own help context, no step yet.
  EXPECT_EQ(rt_.block.help_context, TraitsOf(Program::kVatClose).help_context);
  EXPECT_EQ(rt_.block.help_step, 0);
  // What the program was started with and what it received pass on.
  handover::SharedBlock expected = before;
  expected.help_context = TraitsOf(Program::kVatClose).help_context;
  expected.help_step = 0;
  expected.program_name = "VATCLOSE";
  expected.header_texts = {};
  expected.header_texts[0] = "Iva Annuale";
  EXPECT_EQ(rt_.block, expected);
}

TEST_F(FrameTest, StartSelectsTheDialogueColoursAndInstallsTheTrap) {
  ProgramStart(rt_, Program::kDavuzare);
  EXPECT_EQ(rt_.console.screen.TextColour(), 7);
  EXPECT_EQ(rt_.console.screen.BackColour(), 1);
  ASSERT_NE(rt_.trap, nullptr);
  // The trap answers with the program's box: Esc abandons.
  rt_.UseKeys(std::make_unique<testkit::ClockKeys>(rt_.console.screen,
                                                   std::vector<std::string>{"\x1b"}, 0, 0.05));
  EXPECT_FALSE(Attempt(rt_, [] { Raise(kDiskFull); }));
  EXPECT_EQ(rt_.block.last_error_text, "Segnalato/a Disco Pieno");
}

TEST_F(FrameTest, StartRestartsTheIndexEngine) {
  float number = 0;
  ASSERT_EQ(core::DbCommand(rt_, "C\\F:ANAG\\8\\1\\A\\1", number), 0);
  ASSERT_EQ(core::DbCommand(rt_, "T\\1", number), 0);
  ProgramStart(rt_, Program::kVatComm);
  EXPECT_EQ(core::DbCommand(rt_, "T\\1", number), ToInt(index::Status::kNotOpen));
}

TEST_F(FrameTest, StartMakesRoomForFiftyDosFiles) {
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  if (saved.rlim_max != RLIM_INFINITY && saved.rlim_max < static_cast<rlim_t>(kDescriptorsNeeded))
    GTEST_SKIP() << "hard limit " << saved.rlim_max << " is below what the test checks";
  rlimit low = saved;
  low.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);

  ProgramStart(rt_, Program::kSetupCo);

  rlimit now{};
  getrlimit(RLIMIT_NOFILE, &now);
  EXPECT_GE(now.rlim_cur, static_cast<rlim_t>(kDescriptorsNeeded));
  EXPECT_EQ(rt_.files.HandleCount(), kDosFiles);
  for (int n = 1; n <= kDosFiles; ++n)
    rt_.files.Open(n, "F:FILE" + std::to_string(n) + ".DAT", dos::OpenOptions{});
  try {
    rt_.files.Open(kDosFiles + 1, "F:ONEMORE.DAT", dos::OpenOptions{});
    ADD_FAILURE() << "the 51st file opened";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), kTooManyFiles);
  }
  rt_.files.CloseAll();
  setrlimit(RLIMIT_NOFILE, &saved);
}

TEST_F(FrameTest, TitleBarFrameColourDependsOnTheProgram) {
  struct Case {
    Program program;
    int frame;
  };
  const Case cases[] = {{Program::kVatClose, 15},
                        {Program::kDavuzare, 15},
                        {Program::kVatComm, 15},
                        {Program::kSetupCo, 14},
                        {Program::kRiroruz, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ProgramName(c.program)));
    ProgramStart(rt_, c.program);
    DrawTitleBar(rt_, c.program, " C H I U S U R A");
    EXPECT_EQ(rt_.console.screen.At(1, 1).attr & 15, c.frame);
    EXPECT_TRUE(Shows(rt_.console.screen, 2, "C H I U S U R A"));
    EXPECT_EQ(rt_.console.screen.TextColour(), 7) << "NormalColour for the dialogue";
  }
}

TEST_F(FrameTest, TitleBarShowsEachProgramsOwnTitle) {
  struct Case {
    Program program;
    const char* title;
    int frame;
  };
  const Case cases[] = {
      {Program::kSetupCo, "     T A B E L L E     A Z I E N D A L I", 14},
      {Program::kDavuzare, " A G G I O R N A M E N T O   A L L E G A T I", 15},
      {Program::kVatClose, " C H I U S U R A   I V A   A N N U A L E", 15},
      {Program::kVatComm, " GENERAZIONE MODELLO COMUNICAZIONE ANNUALE DATI IVA", 15},
      {Program::kVatFile, "  GENERAZIONE FILE COMUNICAZIONE IVA ANNUALE", 14},
      {Program::kRiroruz, "     M E N U     I V A     A N N U A L E", 14},
      {Program::kArcFix, "   M A N U T E N Z I O N E   A R C H I V I", 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ProgramName(c.program)));
    rt_.console.screen.PrintAt(2, 3, "left over");
    DrawTitleBar(rt_, c.program);
    EXPECT_EQ(rt_.console.screen.At(1, 1).attr & 15, c.frame);
    EXPECT_TRUE(Shows(rt_.console.screen, 2, c.title));
    EXPECT_FALSE(Shows(rt_.console.screen, 2, "left over"));
  }
}

TEST(PathFileName, WorkstationNumberWithoutBlanks) {
  struct Case {
    std::string drive;
    std::int16_t workstation;
    std::string name;
  };
  const Case cases[] = {
      {"F", 3, "F:DBGPATH3.SYS"}, {"F", 12, "F:DBGPATH12.SYS"}, {"C", 0, "C:DBGPATH0.SYS"}};
  for (const Case& c : cases) {
    handover::SharedBlock b;
    b.data_drive = c.drive;
    b.workstation_no = c.workstation;
    EXPECT_EQ(PathFileName(b), c.name);
  }
}

TEST_F(FrameTest, PathFileReadsTheFirstLine) {
  WriteFile(drive_ / "DBGPATH3.SYS", "F:\\LAYOUT\\\r\nsecond line\r\n");
  std::string path = "before";
  EXPECT_EQ(PathFile(rt_, 1, path), 0);
  EXPECT_EQ(path, "F:\\LAYOUT\\");
  EXPECT_FALSE(rt_.files.IsOpen(1));
}

TEST_F(FrameTest, PathFileWritesTheOnlyLineAndReadsItBack) {
  WriteFile(drive_ / "DBGPATH3.SYS", "old\r\nlines\r\n");
  std::string path = "G:\\TRK\\";
  EXPECT_EQ(PathFile(rt_, 2, path), 0);
  EXPECT_EQ(ReadFile(drive_ / "DBGPATH3.SYS"), "G:\\TRK\\\r\n");
  std::string back;
  EXPECT_EQ(PathFile(rt_, 1, back), 0);
  EXPECT_EQ(back, "G:\\TRK\\");
}

TEST_F(FrameTest, PathFileFailuresAreCaughtHere) {
  struct Case {
    const char* what;
    std::string drive;
    int mode;
    const char* path_after;
  };
  const Case cases[] = {
      {"missing file", "F", 1, "F:"},
      {"unmapped drive, read", "Q", 1, "Q:"},
      {"unmapped drive, write", "Q", 0, "kept"},
      {"empty file", "G", 1, "G:"},
  };
  WriteFile(other_ / "DBGPATH3.SYS", "");
  rt_.trap = MakeErrorTrap(Program::kVatFile);  // must not be reached
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt_.block.data_drive = c.drive;
    std::string path = "kept";
    EXPECT_EQ(PathFile(rt_, c.mode, path), -1);
    EXPECT_EQ(path, c.path_after);
    EXPECT_FALSE(rt_.files.IsOpen(1));
  }
}

TEST_F(FrameTest, VatFileStartReadsTheTemplatePathAndRemembersTheDirectory) {
  WriteFile(drive_ / "DBGPATH3.SYS", "F:\\TRK\\\r\n");
  rt_.block.screen_rows = 0;
  ProgramStart(rt_, Program::kVatFile);
  EXPECT_EQ(LibraryStateOf(rt_).template_path, "F:\\TRK\\");
  EXPECT_EQ(rt_.block.screen_rows, 25);
  EXPECT_EQ(FrameStateOf(rt_).saved_drive, "F:");
  EXPECT_EQ(rt_.block.header_texts[0], "");

  std::filesystem::remove(drive_ / "DBGPATH3.SYS");
  ProgramStart(rt_, Program::kVatFile);
  EXPECT_EQ(LibraryStateOf(rt_).template_path, "F:") << "missing path file: the data drive";
}

TEST_F(FrameTest, WorkDirToggleTwiceComesBackToTheFirstDirectory) {
  std::filesystem::create_directories(drive_ / "SUB" / "DEEP");
  std::filesystem::create_directories(other_ / "ELSE");
  rt_.drives.ChangeDir("F:\\SUB\\DEEP");
  WorkDirToggle(rt_);

  // What naming an index did in the original: another drive, other dirs.
  rt_.drives.SetCurrentDrive('G');
  rt_.drives.ChangeDir("G:\\ELSE");
  rt_.drives.ChangeDir("F:\\");
  WorkDirToggle(rt_);
  EXPECT_EQ(rt_.drives.CurrentDirectoryText(), "F:\\SUB\\DEEP");

  rt_.drives.ChangeDir("..");
  WorkDirToggle(rt_);
  EXPECT_EQ(rt_.drives.CurrentDirectoryText(), "F:\\SUB\\DEEP");
}

TEST_F(FrameTest, SuccessorRule) {
  struct Case {
    const char* program;
    const char* next;
    const char* arc_fix_flag;
    const char* successor;
  };
  const Case cases[] = {
      {"VATFILE", "", "", "RIRORUZ"},       {"VATFILE", "", "N", "RIRORUZ"},
      {"VATFILE", "", "s", "RIRORUZ"},      {"VATFILE", "", "S", "ARCFIX"},
      {"VATFILE", "ZIDUZO", "S", "ZIDUZO"}, {"VATCLOSE", "", "S", "RIRORUZ"},
      {"VATCOMM", "ZIDUZO", "", "ZIDUZO"},  {"SETUPCO", "", "S", "RIRORUZ"},
      {"ARCFIX", "", "S", "RIRORUZ"},       {"", "", "S", "RIRORUZ"},
      {"vatfile", "", "S", "RIRORUZ"},
  };
  InstallPrograms({"riroruz", "arcfix", "ziduzo"});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " next \"" + c.next + "\" flag \"" + c.arc_fix_flag +
                 "\"");
    EXPECT_EQ(SuccessorOf(c.program, c.next, c.arc_fix_flag), c.successor);
    launcher_.requests.clear();
    rt_.block.program_name = c.program;
    rt_.block.arc_fix_flag = c.arc_fix_flag;
    const ProgramEnded ended = Exit(c.next);
    EXPECT_EQ(ended.status, 0);
    ASSERT_EQ(launcher_.requests.size(), 1u);
    std::string lower = c.successor;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(launcher_.requests[0].program, bin_ / lower);
    EXPECT_EQ(launcher_.requests[0].arguments.at(0), lower);
  }
}

TEST_F(FrameTest, ExitClosesIndexesAndFilesAndWritesTheBlock) {
  InstallPrograms({"riroruz"});
  ProgramStart(rt_, Program::kVatClose);
  float number = 0;
  ASSERT_EQ(core::DbCommand(rt_, "C\\F:ANAG\\8\\1\\A\\2", number), 0);
  rt_.files.Open(4, "F:DATA.DAT", dos::OpenOptions{});
  rt_.block.next_program_param = "VATCOMM.DBG\\!NR 7";

  EXPECT_EQ(Exit("").status, 0);
  EXPECT_FALSE(rt_.files.IsOpen(4));
  EXPECT_EQ(core::DbCommand(rt_, "T\\2", number), ToInt(index::Status::kNotOpen));
  EXPECT_EQ(handover::ReadBlockFile(bin_ / "block.txt"), rt_.block);
}

TEST_F(FrameTest, ExitUnderNoChainReportsTheSuccessor) {
  rt_.chain.no_chain = true;
  rt_.chain.block_path = bin_ / "block.txt";
  rt_.SetLauncher(launcher_);
  ProgramStart(rt_, Program::kDavuzare);
  const ProgramEnded ended = Exit("");
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(ended.output, "CHAIN RIRORUZ\n");
  EXPECT_TRUE(launcher_.requests.empty());
  EXPECT_EQ(handover::ReadBlockFile(bin_ / "block.txt").program_name, "DAVUZARE");
}

TEST_F(FrameTest, MissingSuccessorShowsTheBoxAndEscEndsTheProgram) {
  InstallPrograms({});
  ProgramStart(rt_, Program::kVatClose);
  rt_.console.screen.PrintAt(20, 1, "left over");
  auto keys = std::make_unique<testkit::ClockKeys>(rt_.console.screen,
                                                   std::vector<std::string>{"\r", "\x1b"}, 0, 0.05);
  testkit::ClockKeys& seen = *keys;
  rt_.UseKeys(std::move(keys));

  const ProgramEnded ended = Exit("");
  EXPECT_EQ(ended.status, 1);
  EXPECT_TRUE(launcher_.requests.empty());
  ASSERT_EQ(seen.polls, 2) << "Enter tried again, Esc gave up";
  EXPECT_TRUE(Shows(seen.seen[0], 11, "Programma non Disponibile"));
  EXPECT_TRUE(Shows(seen.seen[1], 11, "Programma non Disponibile"));
  EXPECT_EQ(rt_.console.screen.RowText(20), "") << "the screen is cleared at the end";
  EXPECT_EQ(rt_.block.last_error_text, "Segnalato/a Programma non Disponibile");
}

TEST_F(FrameTest, EnterRetriesAStartThatFailed) {
  InstallPrograms({"ziduzo"});
  launcher_.failures = 1;
  rt_.UseKeys(std::make_unique<testkit::ClockKeys>(rt_.console.screen,
                                                   std::vector<std::string>{"\r"}, 0, 0.05));
  ProgramStart(rt_, Program::kVatComm);
  const ProgramEnded ended = Exit("ZIDUZO");
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(launcher_.requests.size(), 2u);
}

TEST_F(FrameTest, DataDriveIsReadyWhenMappedOntoADirectoryThatIsThere) {
  rt_.drives.Map('H', drive_ / "unmounted");
  struct Case {
    const char* drive;
    bool ready;
  };
  const Case cases[] = {{"F", true}, {"g", true},   {"Q", false}, {"H", false},
                        {"", false}, {"FG", false}, {"1", false}};
  for (const Case& c : cases) {
    rt_.block.data_drive = c.drive;
    EXPECT_EQ(DataDriveReady(rt_), c.ready) << "\"" << c.drive << "\"";
  }
}

// A data drive that is not ready gives one box when the program starts, on
// a cleared screen and before the title: Esc goes back to the menu before
// the program's own work has opened anything; Enter checks again, and once
// the drive is there the program runs. The menu itself has no data drive.
TEST_F(FrameTest, DataDriveNotReadyIsOneBoxAtTheStart) {
  struct Case {
    Program program;
    const char* drive;
    std::vector<std::string> keys;
    bool mounts_on_enter;
    bool body_runs;
    bool box;
  };
  const std::vector<Case> cases = {
      {Program::kDavuzare, "Q", {"x", "\x1b"}, false, false, true},
      {Program::kVatComm, "H", {"\x1b"}, false, false, true},
      {Program::kVatFile, "Q", {"\x1b"}, false, false, true},
      {Program::kVatClose, "H", {"\r", "\r"}, true, true, true},
      {Program::kSetupCo, "F", {}, false, true, false},
      {Program::kRiroruz, "Q", {}, false, true, false},
  };
  InstallPrograms({"riroruz"});
  const std::filesystem::path unmounted = drive_ / "unmounted";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << ProgramName(c.program) << " on " << c.drive);
    std::filesystem::remove_all(unmounted);
    rt_.drives.Map('H', unmounted);
    rt_.block.data_drive = c.drive;
    rt_.console.screen.PrintAt(2, 1, "the screen before");
    launcher_.requests.clear();

    class MountingKeys : public testkit::ClockKeys {
     public:
      MountingKeys(const screen::Screen& s, std::vector<std::string> k, bool mounts,
                   std::filesystem::path dir)
          : ClockKeys(s, std::move(k), 36000.0, 0.05), mounts_(mounts), dir_(std::move(dir)) {}
      std::string Poll() override {
        std::string key = ClockKeys::Poll();
        if (key == "\r" && mounts_) std::filesystem::create_directories(dir_);
        return key;
      }

     private:
      bool mounts_;
      std::filesystem::path dir_;
    };
    auto keys =
        std::make_unique<MountingKeys>(rt_.console.screen, c.keys, c.mounts_on_enter, unmounted);
    MountingKeys& seen = *keys;
    rt_.UseKeys(std::move(keys));

    bool ran = false;
    const ProgramEnded ended = RunFrame(rt_, c.program, [&](core::Runtime&) { ran = true; });
    EXPECT_EQ(ran, c.body_runs);
    EXPECT_EQ(ended.status, 0);
    ASSERT_EQ(launcher_.requests.size(), 1u) << "back to the menu";
    EXPECT_EQ(launcher_.requests[0].program, bin_ / "riroruz");
    EXPECT_EQ(seen.seen.empty(), !c.box);
    for (const screen::Screen& shown : seen.seen) {
      EXPECT_TRUE(Shows(shown, 11, "Disco non Pronto"));
      EXPECT_EQ(shown.RowText(2), "") << "cleared, no title";
      if (!TraitsOf(c.program).library_start) {  // VATFILE selects its colours later
        EXPECT_EQ(shown.At(2, 1).attr, screen::Attribute(7, 1)) << "in the program's colours";
      }
    }
    EXPECT_FALSE(rt_.files.IsOpen(1));
  }
}

// A data drive on a network file system is refused once it is found ready,
// before the program's work and its title, with a message that says why and
// how to share a company; a local drive, and the menu (no data drive),
// start as always.
TEST_F(FrameTest, DataDriveOnANetworkFileSystemIsRefusedAtTheStart) {
  struct Case {
    Program program;
    long type;  // statfs f_type the host reports for drive F
    const char* refused_as;
  };
  const Case cases[] = {
      {Program::kVatClose, 0x6969, "NFS"},
      {Program::kVatFile, 0xFF534D42, "SMB/CIFS"},  // the library start too
      {Program::kArcFix, 0xFE534D42, "SMB/CIFS"},
      {Program::kSetupCo, 0x01021994, nullptr},  // tmpfs
      {Program::kDavuzare, 0xEF53, nullptr},     // ext4
      {Program::kRiroruz, 0x6969, nullptr},      // works on no drive
  };
  InstallPrograms({"riroruz"});
  testkit::FaultyHostFiles host;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << ProgramName(c.program) << " on " << std::hex << c.type);
    host.ReportFileSystemType(c.type);
    rt_.drives = dos::Drives(host);
    rt_.drives.Map('F', drive_.path());
    rt_.console.screen.PrintAt(2, 1, "the screen before");
    bool ran = false;
    std::string message;
    try {
      RunFrame(rt_, c.program, [&](core::Runtime&) { ran = true; });
    } catch (const StartFailure& e) {
      message = e.what();
    }
    EXPECT_EQ(ran, c.refused_as == nullptr);
    if (c.refused_as == nullptr) {
      EXPECT_EQ(message, "");
      continue;
    }
    const std::string named = "il disco dati F: (" + drive_.path().string() +
                              ") è su un file system di rete (" + c.refused_as + ")";
    EXPECT_EQ(message.rfind(named, 0), 0u) << message;
    EXPECT_NE(message.find("sessione di terminale su quel computer"), std::string::npos);
    EXPECT_NE(message.find("WorkstationNo"), std::string::npos);
    EXPECT_EQ(rt_.console.screen.RowText(2), "the screen before") << "no title drawn";
    EXPECT_FALSE(rt_.files.IsOpen(1));
  }
  rt_.drives = dos::Drives();
}

TEST_F(FrameTest, RunFrameRunsStartBodyAndExit) {
  InstallPrograms({"riroruz"});
  std::string seen_name;
  const ProgramEnded ended = RunFrame(
      rt_, Program::kSetupCo, [&](core::Runtime& rt) { seen_name = rt.block.program_name; });
  EXPECT_EQ(seen_name, "SETUPCO");
  EXPECT_EQ(ended.status, 0);
  ASSERT_EQ(launcher_.requests.size(), 1u);
  EXPECT_EQ(launcher_.requests[0].program, bin_ / "riroruz");
}

}  // namespace
}  // namespace suite::shared
