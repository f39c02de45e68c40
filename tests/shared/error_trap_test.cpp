#include "shared/error_trap.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "common/faulty_host.h"
#include "common/frame_fixture.h"
#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "runtime/dos/files.h"
#include "runtime/input/script_keys.h"

namespace suite::shared {
namespace {

using testkit::CellsAt;
using testkit::ClockKeys;
using testkit::ColumnOf;
using testkit::Shows;

constexpr const char* kEnter = "\r";
constexpr const char* kEsc = "\x1b";

class ErrorBoxTest : public testing::Test {
 protected:
  ErrorBoxTest() : rt_(core::DriveMap{}, "") { testkit::DistinctColours(rt_.block); }

  // The program's trap, and keys from a list on a clock starting at
  // `start` and moving 0.05 s per poll.
  ClockKeys& Use(Program program, std::vector<std::string> keys, double start = 36000.0,
                 double step = 0.05) {
    rt_.trap = MakeErrorTrap(program);
    auto source = std::make_unique<ClockKeys>(rt_.console.screen, std::move(keys), start, step);
    ClockKeys& ref = *source;
    rt_.UseKeys(std::move(source));
    return ref;
  }

  core::Runtime rt_;
};

TEST_F(ErrorBoxTest, MessageIsCentredInTheBox) {
  struct Case {
    Program program;
    int number;
    const char* message;
    int column;
  };
  const Case cases[] = {
      {Program::kVatClose, kIllegalFunction, "Funzione Illegale", 31},  // 10.5 -> 10 blanks
      {Program::kVatClose, kDiskFull, "Disco Pieno", 35},               // 13.5 -> 14 blanks
      {Program::kVatFile, kTableCodeMissing, "Errore N. 97", 34},       // 13 blanks
      {Program::kVatFile, kPathNotFound, "Percorso non Trovato", 30},   // 9 blanks
      {Program::kVatFile, kPathAccessError, "Percorso/Archivio non Accessibile", 23},  // 2.5 -> 2
      {Program::kVatClose, kDeviceTimeout, "Stampante Spenta o senza Carta", 25},      // 4 blanks
      {Program::kVatFile, kDeviceTimeout, "Dispositivo Spento", 31},                   // 10 blanks
      {Program::kDavuzare, kTableCodeMissing, "Aliquota Iva non Trovata", 28},         // 7 blanks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ClockKeys& keys = Use(c.program, {kEsc});
    EXPECT_EQ(ErrorBox(rt_, c.program, RuntimeError(c.number)), kEsc);
    ASSERT_EQ(keys.seen.size(), 1u);
    const screen::Screen& box = keys.seen[0];
    EXPECT_EQ(ColumnOf(box, 11, c.message), c.column);
    EXPECT_EQ(CellsAt(box, 11, 21, c.column - 21),
              std::string(static_cast<std::size_t>(c.column - 21), ' '));
    EXPECT_EQ(ColumnOf(box, 13, kBoxPrompt), 23);
    EXPECT_EQ(box.At(13, 23).attr & 15, 11) << "the prompt in PromptColour";
    EXPECT_EQ(box.At(11, 40).attr >> 4, 4) << "the inside in AccentColour";
    EXPECT_EQ(box.At(10, 20).ch, 201) << "the frame's corner";
  }
}

TEST_F(ErrorBoxTest, AreaIsRestoredAndPromptColourStaysSelected) {
  rt_.console.screen.PrintAt(11, 15, "text under the box, long enough to pass it");
  const screen::Screen before = rt_.console.screen;
  Use(Program::kVatComm, {kEnter});
  EXPECT_EQ(ErrorBox(rt_, Program::kVatComm, RuntimeError(kDiskFull)), kEnter);
  for (int row = 1; row <= screen::kRows; ++row)
    EXPECT_EQ(rt_.console.screen.RowText(row), before.RowText(row)) << "row " << row;
  EXPECT_EQ(rt_.console.screen.TextColour(), 11);
}

// What the program prints after a box stands in PromptColour on the
// background the program had selected, not on the box's accent.
TEST_F(ErrorBoxTest, AfterTheBoxTheBackgroundIsTheProgramsAgain) {
  struct Case {
    Program program;
    int back;    // the program's background before the box
    int prompt;  // PromptColour
    unsigned char after;
  };
  const Case cases[] = {
      {Program::kDavuzare, 1, 11, screen::Attribute(11, 1)},
      {Program::kVatComm, 2, 11, screen::Attribute(11, 2)},
      {Program::kVatFile, 0, 14, screen::Attribute(14, 0)},
      // A whole attribute as PromptColour: its text colour, the program's back.
      {Program::kVatComm, 1, 0x3E, screen::Attribute(14, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << ProgramName(c.program) << " back " << c.back);
    rt_.block.colour[handover::kPromptColour] = static_cast<std::int16_t>(c.prompt);
    rt_.console.screen.SetTextColour(7);
    rt_.console.screen.SetBackColour(c.back);
    Use(c.program, {kEnter, kEsc});
    int runs = 0;
    EXPECT_FALSE(Attempt(rt_, [&] {
      ++runs;
      throw RuntimeError(kDiskNotReady, "drive");
    }));
    EXPECT_EQ(runs, 2);
    rt_.console.screen.PrintAt(12, 30, "00042");
    EXPECT_EQ(rt_.console.screen.At(12, 30).attr, c.after);
    EXPECT_EQ(rt_.console.screen.At(12, 34).attr, c.after);
  }
}

TEST_F(ErrorBoxTest, IndexFlagNamesTheMissingIndexFor53Only) {
  ErrorBoxStateOf(rt_).index_flag = "S";
  ClockKeys& keys = Use(Program::kVatFile, {kEsc, kEsc});
  ErrorBox(rt_, Program::kVatFile, RuntimeError(kFileNotFound, "", "MOV301"));
  ErrorBox(rt_, Program::kVatFile, RuntimeError(kDiskFull));
  ASSERT_EQ(keys.seen.size(), 2u);
  // (38 - 6 - 7) / 2 = 12.5 -> 12 blanks.
  EXPECT_EQ(ColumnOf(keys.seen[0], 11, "Indice MOV301"), 33);
  EXPECT_EQ(ColumnOf(keys.seen[0], 12, "Non Disponibile"), 33);
  EXPECT_TRUE(Shows(keys.seen[1], 11, "Disco Pieno"));

  ErrorBoxStateOf(rt_).index_flag = "N";
  ClockKeys& plain = Use(Program::kVatFile, {kEsc});
  ErrorBox(rt_, Program::kVatFile, RuntimeError(kFileNotFound));
  EXPECT_TRUE(Shows(plain.seen[0], 11, "Programma non Disponibile"));
}

// A failure about a named file says which: 53 in the index form's places,
// any other number below its message. Without the file the box is as ever.
TEST_F(ErrorBoxTest, AFailureAboutAFileNamesIt) {
  struct Case {
    RuntimeError error;
    const char* row11;
    int column11;
    const char* row12;
    int column12;
    const char* last_error_text;
  };
  const Case cases[] = {
      // (38 - 12 - 9) / 2 = 8.5 -> 8 blanks.
      {RuntimeError(kFileNotFound).AboutFile("VAL_BASE.INI"), "Archivio VAL_BASE.INI", 29,
       "Non Disponibile", 33, "Segnalato/a Archivio VAL_BASE.INI Non Disponibile"},
      {RuntimeError(kInputPastEnd).AboutFile("VAL_BASE.INI"), "Maschera Danneggiata", 30,
       "Archivio VAL_BASE.INI", 29, "Segnalato/a Maschera Danneggiata"},
      {RuntimeError(kFileNotFound), "Programma non Disponibile", 27, "", 0,
       "Segnalato/a Programma non Disponibile"},
  };
  for (const Case& c : cases) {
    ClockKeys& keys = Use(Program::kSetupCo, {kEsc});
    Attempt(rt_, [&] { throw c.error; });
    ASSERT_EQ(keys.seen.size(), 1u) << c.row11;
    EXPECT_EQ(ColumnOf(keys.seen[0], 11, c.row11), c.column11) << c.row11;
    if (*c.row12 != '\0') {
      EXPECT_EQ(ColumnOf(keys.seen[0], 12, c.row12), c.column12) << c.row11;
    } else {
      EXPECT_EQ(CellsAt(keys.seen[0], 12, 21, 38), std::string(38, ' ')) << c.row11;
    }
    EXPECT_EQ(rt_.block.last_error_text, c.last_error_text) << c.row11;
  }
}

TEST_F(ErrorBoxTest, TooLongATextIsCutAtTheFrame) {
  ClockKeys& keys = Use(Program::kVatFile, {kEsc});
  ErrorBox(rt_, Program::kVatFile, RuntimeError(kIndexFailure, "", std::string(60, 'X')));
  const screen::Screen& box = keys.seen[0];
  EXPECT_EQ(CellsAt(box, 11, 21, 17), "Errore su Indice ");
  EXPECT_EQ(box.At(11, 60).ch, 186) << "the right frame stays";
  EXPECT_EQ(box.At(11, 61).ch, 0);
}

TEST_F(ErrorBoxTest, OtherKeysAreIgnored) {
  ClockKeys& keys = Use(Program::kSetupCo, {"x", std::string("\0H", 2), "", "\t", "N", kEsc});
  EXPECT_EQ(ErrorBox(rt_, Program::kSetupCo, RuntimeError(kDiskFull)), kEsc);
  EXPECT_EQ(keys.polls, 6);
}

TEST_F(ErrorBoxTest, LockedClosesByItselfAfterThreeSecondsOfVirtualTime) {
  // The key script's own clock: no key, 0.05 s per empty poll.
  core::Runtime rt(core::DriveMap{}, "");
  rt.trap = MakeErrorTrap(Program::kVatClose);
  const double start = rt.Now();
  EXPECT_EQ(ErrorBox(rt, Program::kVatClose, RuntimeError(kPermissionDenied)), "");
  EXPECT_GE(rt.Now() - start, kLockWaitSeconds);
  EXPECT_LT(rt.Now() - start, kLockWaitSeconds + 0.2);
}

TEST_F(ErrorBoxTest, LockWaitCountsOnPastMidnight) {
  // Quarters of seconds add up exactly: the clock wraps to 0 at the 6th
  // poll and 3 s have passed at the 12th.
  ClockKeys& keys = Use(Program::kVatFile, {}, 86398.5, 0.25);
  EXPECT_EQ(ErrorBox(rt_, Program::kVatFile, RuntimeError(kPermissionDenied)), "");
  EXPECT_EQ(keys.polls, 12);
}

TEST_F(ErrorBoxTest, NotFoundWaitsForAKeyWhateverTheTime) {
  core::Runtime rt(core::DriveMap{}, "");
  rt.trap = MakeErrorTrap(Program::kVatClose);
  EXPECT_THROW(ErrorBox(rt, Program::kVatClose, RuntimeError(kFileNotFound)),
               input::KeyScriptExhausted);
  EXPECT_GT(rt.Now() - 36000.0, 100.0) << "polled far past 3 s";
}

TEST_F(ErrorBoxTest, LockedStatementIsRetriedUntilItSucceeds) {
  core::Runtime rt(core::DriveMap{}, "");
  rt.trap = MakeErrorTrap(Program::kVatComm);
  int runs = 0;
  const double start = rt.Now();
  EXPECT_TRUE(Attempt(rt, [&] {
    if (++runs < 4) Raise(kPermissionDenied, "record locked");
  }));
  EXPECT_EQ(runs, 4);
  EXPECT_GE(rt.Now() - start, 3 * kLockWaitSeconds);
  EXPECT_EQ(rt.block.last_error_text, "Segnalato/a Accesso Impedito ... Attendere");
}

// A file the host's permissions refuse stays refused: its box waits for a
// key however long nobody presses one. A lock another holder keeps (EACCES
// from the lock call) is waited out, the box closing by itself.
TEST_F(ErrorBoxTest, RefusedFileWaitsForAKeyWhileALockIsWaitedOut) {
  testkit::ScratchDir dir;
  testkit::WriteFile(dir / "DATA.DAT", std::string(20, 'r'));
  testkit::FaultyHostFiles host;
  dos::Drives drives(host);
  drives.Map('F', dir.path());
  dos::FileTable files(drives, host);
  const dos::OpenOptions random{dos::OpenMode::kRandom, std::nullopt, dos::Share::kShared, 10};

  std::vector<std::string> keys(200, "");  // 10 s without a key, then Esc
  keys.push_back(kEsc);
  ClockKeys& refused = Use(Program::kVatClose, keys);
  host.Fail(testkit::HostCall::kOpen, EACCES);
  int runs = 0;
  EXPECT_FALSE(Attempt(rt_, [&] {
    ++runs;
    files.Open(1, "F:DATA.DAT", random);
  }));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(refused.polls, 201);
  EXPECT_TRUE(Shows(refused.seen.back(), 11, "Percorso/Archivio non Accessibile"));
  EXPECT_FALSE(files.IsOpen(1));

  host.Fail(testkit::HostCall::kOpen, 0);
  files.Open(1, "F:DATA.DAT", random);
  host.Fail(testkit::HostCall::kLock, EACCES);
  ClockKeys& locked = Use(Program::kVatClose, {});
  const double start = rt_.Now();
  runs = 0;
  EXPECT_TRUE(Attempt(rt_, [&] {
    if (++runs == 3) host.Fail(testkit::HostCall::kLock, 0);  // the holder lets go
    files.LockRecord(1, 1, 1);
  }));
  EXPECT_EQ(runs, 3);
  EXPECT_GE(rt_.Now() - start, 2 * kLockWaitSeconds);
  EXPECT_LT(rt_.Now() - start, 2 * kLockWaitSeconds + 0.2);
  EXPECT_TRUE(Shows(locked.seen.front(), 11, "Accesso Impedito ... Attendere"));
}

TEST_F(ErrorBoxTest, EnterRetriesEscAbandonsWithTheResultUnset) {
  Use(Program::kSetupCo, {kEnter, kEsc});
  int runs = 0;
  std::string result;
  EXPECT_FALSE(Attempt(rt_, [&] {
    ++runs;
    Raise(kDiskNotReady);
    result = "read";
  }));
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(result, "");

  Use(Program::kSetupCo, {kEnter});
  runs = 0;
  EXPECT_TRUE(Attempt(rt_, [&] {
    if (++runs == 1) Raise(kAccountMissing);
    result = "read";
  }));
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(result, "read");
}

TEST_F(ErrorBoxTest, LastErrorTextIsSetByAllButVatFile) {
  struct Case {
    Program program;
    const char* text;
  };
  const Case cases[] = {
      {Program::kVatClose, "Segnalato/a Codice Iva Mancante in Tabella"},
      {Program::kDavuzare, "Segnalato/a Aliquota Iva non Trovata"},
      {Program::kVatFile, "before"},
  };
  for (const Case& c : cases) {
    rt_.block.last_error_text = "before";
    Use(c.program, {kEsc});
    Attempt(rt_, [] { Raise(kTableCodeMissing); });
    EXPECT_EQ(rt_.block.last_error_text, c.text);
  }
}

// The index a failed rebuild names travels with its 98 to every reader.
TEST_F(ErrorBoxTest, IndexFailureBringsItsTextToTheBoxAndLastErrorText) {
  ClockKeys& keys = Use(Program::kVatClose, {kEsc});
  Attempt(rt_, [] { throw RuntimeError(kIndexFailure, "rebuild", " 12 5"); });
  EXPECT_EQ(rt_.block.last_error_text, "Segnalato/a Errore su Indice  12 5");
  ASSERT_EQ(keys.seen.size(), 1u);
  EXPECT_TRUE(Shows(keys.seen[0], 11, "Errore su Indice  12 5"));
  EXPECT_EQ(ErrorMessage(Program::kVatClose, kIndexFailure, RuntimeError(kDiskFull).index_text()),
            "Errore su Indice ")
      << "other failures carry no text";
}

// A number that is none names its record on the row below the message and
// after it in LastErrorText; 6 without a record is the message alone.
TEST_F(ErrorBoxTest, OverflowCarryingARecordNamesItBelowTheMessage) {
  ClockKeys& keys = Use(Program::kVatComm, {kEsc, kEsc});
  Attempt(rt_, [] { throw RuntimeError(kOverflow, "NaN", "Tabella Iva Cod. 10 Rec. 2 Ind"); });
  EXPECT_EQ(rt_.block.last_error_text,
            "Segnalato/a Valore Fuori Limiti Tabella Iva Cod. 10 Rec. 2 Ind");
  Attempt(rt_, [] { Raise(kOverflow); });
  EXPECT_EQ(rt_.block.last_error_text, "Segnalato/a Valore Fuori Limiti");
  ASSERT_EQ(keys.seen.size(), 2u);
  // (38 - 19) / 2 = 9.5 -> 10 blanks; (38 - 30) / 2 = 4.
  EXPECT_EQ(ColumnOf(keys.seen[0], 11, "Valore Fuori Limiti"), 31);
  EXPECT_EQ(ColumnOf(keys.seen[0], 12, "Tabella Iva Cod. 10 Rec. 2 Ind"), 25);
  EXPECT_EQ(ColumnOf(keys.seen[1], 11, "Valore Fuori Limiti"), 31);
  EXPECT_EQ(CellsAt(keys.seen[1], 12, 21, 38), std::string(38, ' '));
}

TEST_F(ErrorBoxTest, PendingInputClosesTheBoxAtOnceForABoundedNumberOfRetries) {
  struct Case {
    Program program;
    int failures;  // the statement fails this many times, then succeeds
    int keys_used;
    bool result;
    int runs;
  };
  const Case cases[] = {
      // Three immediate retries, then the box waits and Esc abandons.
      {Program::kVatClose, 100, 1, false, kImmediateRetries + 1},
      {Program::kVatComm, 100, 1, false, kImmediateRetries + 1},
      // A failure that clears by itself needs no key at all.
      {Program::kVatComm, 2, 0, true, 3},
      // The other programs wait at once.
      {Program::kVatFile, 100, 1, false, 1},
      {Program::kSetupCo, 100, 1, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program == Program::kVatClose  ? "VATCLOSE"
                             : c.program == Program::kVatComm ? "VATCOMM"
                                                              : "other") +
                 " failures " + std::to_string(c.failures));
    rt_.block.pending_input = "\r";
    ClockKeys& keys = Use(c.program, {kEsc});
    int runs = 0;
    EXPECT_EQ(Attempt(rt_,
                      [&] {
                        if (++runs <= c.failures) Raise(kDeviceTimeout);
                      }),
              c.result);
    EXPECT_EQ(runs, c.runs);
    EXPECT_EQ(keys.polls, c.keys_used);
  }
}

TEST_F(ErrorBoxTest, ImmediateRetriesCountOneErrorNumberInARow) {
  rt_.block.pending_input = "\r";
  ClockKeys& keys = Use(Program::kVatClose, {kEsc});
  // 61, 61, 61, 27, 27, 27: no run of more than three: no key needed.
  const int numbers[] = {kDiskFull, kDiskFull, kDiskFull, kOutOfPaper, kOutOfPaper, kOutOfPaper};
  std::size_t runs = 0;
  EXPECT_TRUE(Attempt(rt_, [&] {
    if (runs < std::size(numbers)) Raise(numbers[runs++]);
  }));
  EXPECT_EQ(keys.polls, 0);
}

TEST(Attempt, WithoutATrapTheFailureGoesOn) {
  core::Runtime rt(core::DriveMap{}, "");
  EXPECT_THROW(Attempt(rt, [] { Raise(kDiskFull); }), RuntimeError);
}

TEST(Attempt, OtherExceptionsPassThroughTheTrap) {
  core::Runtime rt(core::DriveMap{}, "<Enter>");
  rt.trap = MakeErrorTrap(Program::kVatClose);
  EXPECT_THROW(Attempt(rt, [] { throw std::logic_error("not a run-time error"); }),
               std::logic_error);
  EXPECT_EQ(rt.block.last_error_text, "");
}

}  // namespace
}  // namespace suite::shared
