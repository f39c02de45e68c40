#include "shared/archive/archive_library.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "common/error_of.h"
#include "runtime/basic/codec.h"
#include "runtime/index/status.h"
#include "runtime/input/keys.h"
#include "shared/archive/archive_fixture.h"
#include "shared/error_messages.h"
#include "shared/frame.h"

namespace suite::archive {
namespace {

using testkit::ErrorOf;

// A record file of 33 bytes a record with two keys: the code, and the date
// as YYMMDD followed by the code.
class RecordFileTest : public ArchiveTest {
 protected:
  RecordFileTest() {
    WriteLayout("MOV.TRK",
                {"#:MOV+@.DAT", "5,2,12,2,40", "CODE,$,5", "NAME,C,10", "AMOUNT,#,8", "DATE,D,8",
                 "QTY,%,2", "\"$1\",\"\",\"\",\"\"", "\"$4\",\"$1\",\"\",\"\"", "\"1,5\",2"});
  }

  std::filesystem::path DataFile() const { return DriveF() / "MOV301.DAT"; }

  // Stores a new record through StoreRecord "I"; returns its number.
  std::int32_t Add(int slot, const std::string& code, const std::string& date) {
    lib().SetField(slot, 1, code);
    lib().SetField(slot, 2, "NAME " + code);
    lib().SetField(slot, 3, "12.5");
    lib().SetField(slot, 4, date);
    lib().SetField(slot, 5, "3");
    std::int32_t rec = 0;
    lib().StoreRecord(slot, StoreOp::kInsert, rec);
    EXPECT_EQ(rt().db_status, 0) << code;
    return rec;
  }

  // The record number key k of `slot` finds for `key`, or 0.
  float Find(int slot, int k, const std::string& key) {
    const Answer a = Db("S\\" + std::to_string(k) + "\\" + std::to_string(slot) + "\\" + key);
    return a.status == 0 ? a.number : 0;
  }
};

TEST_F(RecordFileTest, LoadLayoutOpensTheDataFileAndItsIndex) {
  ASSERT_EQ(Load("MOV.TRK", 2), 2);
  const ArchiveDetails info = lib().ArchiveInfo(2);
  EXPECT_EQ(info.layout_name, "MOV.TRK");
  EXPECT_EQ(info.data_name, "F:MOV301.DAT");
  EXPECT_EQ(info.record_length, 33);
  EXPECT_EQ(info.field_count, 5);
  EXPECT_EQ(info.key_count, 2);
  EXPECT_EQ(info.key_length, 12);
  EXPECT_TRUE(std::filesystem::exists(DataFile()));
  EXPECT_TRUE(std::filesystem::exists(DriveF() / "MOV301.IDX"));
  EXPECT_TRUE(rt().files.IsOpen(102));
  EXPECT_FALSE(rt().files.IsOpen(LayoutFileNumber));
  EXPECT_EQ(lib().RecordCount(2), 0);
  // Naming the index moved to F:; the program is back where it was.
  EXPECT_EQ(rt().drives.CurrentDirectoryText(), "C:\\WORK");
  EXPECT_EQ(lib().SlotAt(2).list_width, 40);
  EXPECT_EQ(lib().SlotAt(2).list_column_defs[1], "1,5");
}

TEST_F(RecordFileTest, RecordsLieOnDiskFieldAfterField) {
  ASSERT_EQ(Load("MOV.TRK", 1), 1);
  EXPECT_EQ(Add(1, "A0001", "05/03/19"), 1);
  std::string expected = "A0001NAME A0001";
  std::string amount(8, '\0');
  basic::PutDouble(amount, 0, 12.5);
  expected += amount + "20190305" + std::string{3, 0};
  EXPECT_EQ(testkit::ReadFile(DataFile()), expected);

  lib().ReadRecord(1, 1);
  EXPECT_EQ(lib().GetField(1, 0), "1");
  EXPECT_EQ(lib().GetField(1, 1), "A0001");
  EXPECT_EQ(lib().GetField(1, 2), "NAME A0001");
  EXPECT_EQ(lib().GetField(1, 3), "12.5");
  EXPECT_EQ(lib().GetField(1, 4), "05/03/19");
  EXPECT_EQ(lib().GetField(1, 5), "3");
  EXPECT_EQ(lib().KeyText(1, 1), "A0001");
  EXPECT_EQ(lib().KeyText(1, 2), "190305  A000");
}

TEST_F(RecordFileTest, FieldNumbersOutsideTheLayout) {
  ASSERT_EQ(Load("MOV.TRK", 1), 1);
  EXPECT_EQ(lib().GetField(1, 6), "");  // an entry never defined has width 0
  lib().SetFieldDef(1, 8, "EXTRA", "C", 3);
  EXPECT_EQ(lib().GetField(1, 8), std::string(3, static_cast<char>(168)));
  const std::string before = lib().SlotAt(1).record;
  lib().SetField(1, 8, "abc");
  lib().SetField(1, 0, "99");
  EXPECT_EQ(lib().SlotAt(1).record, before);
  EXPECT_EQ(ErrorOf([&] { lib().GetField(1, MaxFields + 1); }), kSubscriptRange);
  EXPECT_EQ(ErrorOf([&] { lib().GetField(1, -1); }), kSubscriptRange);
  EXPECT_EQ(ErrorOf([&] { lib().GetField(MaxSlots + 1, 1); }), kSubscriptRange);
  // Entry 0 holds the field count: widening it makes entry 8 a field.
  lib().SetFieldDef(1, 0, "", "", 8);
  EXPECT_EQ(lib().ArchiveInfo(1).field_count, 8);
  EXPECT_EQ(ErrorOf([&] { lib().SetFieldDef(1, 0, "", "", MaxFields + 1); }), kSubscriptRange);
  EXPECT_EQ(ErrorOf([&] { lib().SetFieldDef(1, 3, "X", "C", -1); }), kIllegalFunction);
}

TEST_F(RecordFileTest, RecordNumbersOutsideTheFileAreErrors) {
  ASSERT_EQ(Load("MOV.TRK", 1), 1);
  Add(1, "A0001", "05/03/19");
  // Half a record at the end is no record.
  std::ofstream(DataFile(), std::ios::binary | std::ios::app) << "XYZ";
  EXPECT_EQ(lib().RecordCount(1), 1);
  EXPECT_EQ(ErrorOf([&] { lib().ReadRecord(0, 1); }), kBadRecordNumber);
  EXPECT_EQ(ErrorOf([&] { lib().ReadRecord(2, 1); }), kBadRecordNumber);
  EXPECT_EQ(ErrorOf([&] { lib().WriteRecord(0, 1); }), kBadRecordNumber);
  lib().ReadRecord(1, 1);
  EXPECT_EQ(lib().GetField(1, 1), "A0001");
}

TEST_F(RecordFileTest, StoreRecordKeepsTheIndexInStep) {
  ASSERT_EQ(Load("MOV.TRK", 2), 2);
  EXPECT_EQ(Add(2, "A0003", "01/01/03"), 1);
  EXPECT_EQ(Add(2, "a0001", "02/01/03"), 2);  // keys go to the index in upper case
  EXPECT_EQ(Add(2, "A0002", "03/01/03"), 3);
  EXPECT_EQ(lib().RecordCount(2), 3);
  EXPECT_EQ(Find(2, 1, "A0001"), 2);
  EXPECT_EQ(Find(2, 2, "030102  A000"), 2);

  // "M": only the keys that changed are replaced.
  lib().ReadForUpdate(2, 2);
  lib().SetField(2, 1, "B0001");
  std::int32_t rec = 2;
  lib().StoreRecord(2, StoreOp::kModify, rec);
  EXPECT_EQ(rt().db_status, 0);
  EXPECT_EQ(Find(2, 1, "A0001"), 0);
  EXPECT_EQ(Find(2, 1, "B0001"), 2);
  EXPECT_EQ(Find(2, 2, "030102  B000"), 2);
  // A second change needs no second read for update.
  lib().SetField(2, 4, "09/09/09");
  lib().StoreRecord(2, StoreOp::kModify, rec);
  EXPECT_EQ(rt().db_status, 0);
  EXPECT_EQ(Find(2, 2, "090909  B000"), 2);
  lib().ReadRecord(2, 2);
  EXPECT_EQ(lib().GetField(2, 4), "09/09/09");

  // "C": out of the index, blank in the file.
  lib().ReadForUpdate(3, 2);
  rec = 3;
  lib().StoreRecord(2, StoreOp::kClear, rec);
  EXPECT_EQ(rt().db_status, 0);
  EXPECT_EQ(Find(2, 1, "A0002"), 0);
  EXPECT_EQ(Db("T\\2").number, 2);
  EXPECT_EQ(lib().RecordCount(2), 3);
  lib().ReadRecord(3, 2);
  EXPECT_EQ(lib().GetField(2, 1), "     ");
  EXPECT_EQ(lib().GetField(2, 2), "          ");
  EXPECT_EQ(lib().GetField(2, 3), "0");
  EXPECT_EQ(lib().GetField(2, 4), "");

  // A new record after the cleared one gets a number of its own.
  EXPECT_EQ(Add(2, "A0004", "04/01/03"), 4);
}

TEST_F(RecordFileTest, AFailedKeyReplacementWritesNothing) {
  ASSERT_EQ(Load("MOV.TRK", 2), 2);
  Add(2, "A0001", "01/01/03");
  lib().ReadForUpdate(1, 2);
  lib().SetField(2, 1, "B0001");
  // Another workstation changed the record's keys meanwhile.
  Db("R\\1\\1\\2\\A0001\\C0001");
  const std::string before = testkit::ReadFile(DataFile());
  std::int32_t rec = 1;
  lib().StoreRecord(2, StoreOp::kModify, rec);
  EXPECT_NE(rt().db_status, 0);
  EXPECT_EQ(testkit::ReadFile(DataFile()), before);
  EXPECT_EQ(Find(2, 2, "030101  A000"), 1);  // key 2 left alone: the record still has it
}

// "\" parts the fields of an index command: a key holding one is refused
// with a message of its own, and nothing is sent or written.
TEST_F(RecordFileTest, AKeyHoldingABackslashIsNotStored) {
  ASSERT_EQ(Load("MOV.TRK", 2), 2);
  Add(2, "A0001", "01/01/03");
  const std::string before = testkit::ReadFile(DataFile());
  const std::pair<StoreOp, std::int32_t> stores[] = {{StoreOp::kInsert, 0}, {StoreOp::kModify, 1}};
  for (const auto& [op, record] : stores) {
    SCOPED_TRACE(static_cast<char>(op));
    if (op == StoreOp::kModify) lib().ReadForUpdate(1, 2);
    lib().SetField(2, 1, "A\\001");
    std::int32_t rec = record;
    try {
      lib().StoreRecord(2, op, rec);
      ADD_FAILURE() << "stored";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), kIndexFailure);
      EXPECT_EQ(shared::ErrorMessage(shared::Program::kVatFile, e.number(), e.index_text()),
                "Errore su Indice \\ nella Chiave");
    }
    EXPECT_EQ(rec, record);
    EXPECT_EQ(testkit::ReadFile(DataFile()), before);
    EXPECT_EQ(Db("T\\2").number, 1);
    EXPECT_EQ(Find(2, 1, "A0001"), 1);
  }
  // A key that stays as it was is not sent by "M", whatever it holds: a
  // record the file already has with one can still be changed elsewhere.
  std::string patched = before;
  patched[1] = '\\';
  testkit::WriteFile(DataFile(), patched);
  lib().ReadForUpdate(1, 2);
  lib().SetField(2, 2, "OTHER NAME");
  std::int32_t rec = 1;
  lib().StoreRecord(2, StoreOp::kModify, rec);
  EXPECT_EQ(rt().db_status, 0);
  lib().ReadRecord(1, 2);
  EXPECT_EQ(lib().GetField(2, 2), "OTHER NAME");
}

TEST_F(RecordFileTest, AnUnknownOperationChangesNothing) {
  ASSERT_EQ(Load("MOV.TRK", 2), 2);
  Add(2, "A0001", "01/01/03");
  lib().SetField(2, 1, "Z9999");
  const std::string before = testkit::ReadFile(DataFile());
  // Values no operation's letter stands for, as a bad cast would give them.
  for (const char letter : {'Z', 'i', '\0', 'm'}) {
    std::int32_t rec = 1;
    lib().StoreRecord(2, static_cast<StoreOp>(letter), rec);
    EXPECT_EQ(rt().db_status, -1) << static_cast<int>(letter);
    EXPECT_EQ(rec, 1);
  }
  EXPECT_EQ(testkit::ReadFile(DataFile()), before);
  EXPECT_EQ(Db("T\\2").number, 1);
}

TEST_F(RecordFileTest, WithoutKeysRecordsAreAppended) {
  WriteLayout("NOKEY.TRK", {"#:NOKEY.DAT", "1,0,0,0,0", "TEXT,C,4"});
  ASSERT_EQ(Load("NOKEY.TRK", 4), 4);
  EXPECT_FALSE(std::filesystem::exists(DriveF() / "NOKEY.IDX"));
  for (const char* text : {"ab", "cd"}) {
    lib().SetField(4, 1, text);
    std::int32_t rec = 0;
    lib().StoreRecord(4, StoreOp::kInsert, rec);
    EXPECT_EQ(rt().db_status, 0);
  }
  EXPECT_EQ(testkit::ReadFile(DriveF() / "NOKEY.DAT"), "ab  cd  ");
}

TEST_F(RecordFileTest, RebuildIndexesEveryRecordOnTheSlotsOwnHandle) {
  ASSERT_EQ(Load("MOV.TRK", 3), 3);
  for (int i = 1; i <= 6; ++i) Add(3, "A000" + std::to_string(i), "01/01/03");
  // A record the index never saw.
  lib().SetField(3, 1, "Z0007");
  lib().WriteRecord(7, 3);
  EXPECT_EQ(Find(3, 1, "Z0007"), 0);
  const screen::Screen before = rt().console.screen;

  std::int32_t rec = 0;
  lib().StoreRecord(3, StoreOp::kRebuild, rec);
  EXPECT_EQ(rt().db_status, 0);
  EXPECT_EQ(rec, 0);
  EXPECT_EQ(Find(3, 1, "Z0007"), 7);
  EXPECT_EQ(Find(3, 1, "A0003"), 3);
  EXPECT_EQ(Db("T\\3").number, 7);
  EXPECT_EQ(rt().console.screen.SavedAreas(), 0u);
  EXPECT_EQ(rt().console.screen.FileText(), before.FileText());
  EXPECT_EQ(rt().drives.CurrentDirectoryText(), "C:\\WORK");
  // The slot goes on with its index.
  EXPECT_EQ(Add(3, "A0008", "01/01/03"), 8);
  EXPECT_EQ(Find(3, 1, "A0008"), 8);
}

TEST_F(RecordFileTest, AFailedRebuildRaises98AndSaysWhere) {
  ASSERT_EQ(Load("MOV.TRK", 1), 1);
  Add(1, "A0001", "01/01/03");
  Add(1, "A0002", "01/01/03");
  // The index file cannot be made again: a directory holds its name.
  Db("K\\0");
  std::filesystem::remove(DriveF() / "MOV301.IDX");
  std::filesystem::create_directory(DriveF() / "MOV301.IDX");
  std::int32_t rec = 0;
  try {
    lib().StoreRecord(1, StoreOp::kRebuild, rec);
    ADD_FAILURE() << "the rebuild did not fail";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), kIndexFailure);
    // Record 1 could not be added: no index was made to add it to.
    EXPECT_EQ(e.index_text(), " 1 " + std::to_string(index::ToInt(index::Status::kNoBuild)));
  }
  EXPECT_EQ(rt().console.screen.SavedAreas(), 0u);
  EXPECT_EQ(rt().drives.CurrentDirectoryText(), "C:\\WORK");
}

TEST_F(RecordFileTest, BadLayoutsLeaveTheSlotEmpty) {
  const struct {
    const char* what;
    std::vector<std::string_view> lines;
  } cases[] = {
      {"too few items", {"#:BAD.DAT", "3,0,0,0,0", "A,C,3", "B,C,3"}},
      {"bad width", {"#:BAD.DAT", "2,0,0,0,0", "A,C,3", "B,C,x3"}},
      {"negative width", {"#:BAD.DAT", "2,0,0,0,0", "A,C,3", "B,C,-3"}},
      {"too many keys", {"#:BAD.DAT", "1,11,5,0,0", "A,C,3"}},
      {"empty file", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Load("MOV.TRK", 5), 5);  // a slot in use before
    WriteLayout("BAD.TRK", c.lines);
    EXPECT_EQ(Load("BAD.TRK", 5), 0);
    EXPECT_EQ(lib().ArchiveInfo(5).layout_name, "");
    EXPECT_EQ(lib().ArchiveInfo(5).field_count, 0);
    EXPECT_FALSE(rt().files.IsOpen(LayoutFileNumber));
    EXPECT_FALSE(rt().files.IsOpen(105));
    EXPECT_FALSE(std::filesystem::exists(DriveF() / "BAD.DAT"));
  }
  EXPECT_EQ(Load("MISSING.TRK", 5), 0);
  EXPECT_EQ(Load("MOV.TRK", 0), 0);
  EXPECT_EQ(Load("MOV.TRK", MaxSlots + 1), 0);
  EXPECT_EQ(lib().ArchiveInfo(MaxSlots + 1).data_name, "");
  EXPECT_EQ(lib().ArchiveInfo(0).record_length, 0);
}

TEST_F(RecordFileTest, AKeyPartPastTheFieldCountGivesEmptyKeys) {
  WriteLayout("ODD.TRK", {"#:ODD.DAT", "1,1,6,0,0", "A,C,3", "\"$1,3\",\"$2\",\"\",\"\""});
  ASSERT_EQ(Load("ODD.TRK", 1), 1);
  lib().SetField(1, 1, "abc");
  EXPECT_EQ(lib().KeyText(1, 1), "");
  EXPECT_EQ(lib().KeyText(1, 2), "");
}

TEST_F(ArchiveTest, IndexBaseNameChangesDriveAndDirectory) {
  std::filesystem::create_directories(DriveF() / "DATI" / "2003");
  std::filesystem::create_directories(DriveC() / "WORK" / "2003");
  const struct {
    const char* start;  // current drive and directory before
    const char* path;
    const char* base;
    const char* current;  // after
  } cases[] = {
      {"C:\\WORK", "F:\\DATI\\2003\\MOV301.DBF", "MOV301", "F:\\DATI\\2003"},
      {"C:\\WORK", "F:\\TABIVA.SYS", "TABIVA", "F:\\"},
      {"F:\\", "F:DATI\\PROGV.DAT", "PROGV", "F:\\DATI"},  // relative to F's directory
      {"F:\\DATI", "C:ARC", "ARC", "C:\\WORK"},            // a drive only: its directory stays
      {"C:\\WORK", "2003\\X.DAT", "X", "C:\\WORK\\2003"},  // no drive: the current one
      {"C:\\WORK", "TELANN3.TMP", "TELANN3", "C:\\WORK"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    rt().drives.SetCurrentDrive(c.start[0]);
    rt().drives.ChangeDir(c.start);
    EXPECT_EQ(lib().IndexBaseName(c.path), c.base);
    EXPECT_EQ(rt().drives.CurrentDirectoryText(), c.current);
  }
  EXPECT_EQ(ErrorOf([&] { lib().IndexBaseName("F:\\NONE\\A.DAT"); }), kPathNotFound);
  EXPECT_EQ(ErrorOf([&] { lib().IndexBaseName("Q:\\A.DAT"); }), kDiskNotReady);
}

TEST_F(RecordFileTest, DataInADirectoryHasItsIndexBesideIt) {
  std::filesystem::create_directories(DriveF() / "DATI");
  WriteLayout("SUB.TRK", {"#:\\DATI\\SUB@.DAT", "1,1,3,0,0", "A,C,3", "\"$1\",\"\",\"\",\"\""});
  ASSERT_EQ(Load("SUB.TRK", 6), 6);
  EXPECT_TRUE(std::filesystem::exists(DriveF() / "DATI" / "SUB01.DAT"));
  EXPECT_TRUE(std::filesystem::exists(DriveF() / "DATI" / "SUB01.IDX"));
  EXPECT_EQ(rt().drives.CurrentDirectoryText(), "C:\\WORK");
  lib().SetField(6, 1, "xyz");
  std::int32_t rec = 0;
  lib().StoreRecord(6, StoreOp::kInsert, rec);
  EXPECT_EQ(Find(6, 1, "XYZ"), 1);
}

TEST_F(RecordFileTest, LockModeIsTheShareModeOfLaterOpens) {
  lib().SetLockMode(3);
  EXPECT_EQ(ArchiveStateOf(rt()).lock_mode, 3);
  ASSERT_EQ(Load("MOV.TRK", 1), 1);
  dos::FileTable other(rt().drives);
  EXPECT_EQ(
      ErrorOf([&] { other.Open(1, "F:MOV301.DAT", dos::OpenOptions{dos::OpenMode::kBinary}); }),
      kPermissionDenied);
  lib().CloseArchive(1);
  EXPECT_EQ(
      ErrorOf([&] { other.Open(1, "F:MOV301.DAT", dos::OpenOptions{dos::OpenMode::kBinary}); }), 0);
  EXPECT_EQ(ErrorOf([&] { lib().SetLockMode(4); }), kIllegalFunction);
  EXPECT_EQ(ArchiveStateOf(rt()).lock_mode, 3);
}

// Answers every poll with Enter and keeps the screen as the first poll saw
// it, so that a box which closes at once can still be read.
class EnterKeys : public input::KeySource {
 public:
  explicit EnterKeys(const screen::Screen& screen) : screen_(screen) {}
  std::string Poll() override {
    if (seen_.empty()) seen_ = screen_.FileText();
    return std::string(input::key::kEnter);
  }
  double Now() override { return 0; }
  const std::string& Seen() const { return seen_; }

 private:
  const screen::Screen& screen_;
  std::string seen_;
};

// A data file the host will not open (here a folder in its place, as a
// file whose permissions refuse it) ends the program the same way, and
// its index is not built afresh over nothing.
TEST_F(RecordFileTest, AFileTheHostRefusesEndsTheProgram) {
  std::filesystem::create_directories(DataFile());
  auto keys = std::make_unique<EnterKeys>(rt().console.screen);
  const EnterKeys& seen = *keys;
  rt().UseKeys(std::move(keys));
  bool ended = false;
  try {
    Load("MOV.TRK", 2);
  } catch (const shared::ProgramEnded& end) {
    ended = true;
    EXPECT_EQ(end.output, "CHAIN RIRORUZ\n");
  }
  EXPECT_TRUE(ended);
  EXPECT_NE(seen.Seen().find("Accesso Impedito al file F:MOV301.DAT"), std::string::npos)
      << seen.Seen();
  EXPECT_FALSE(std::filesystem::exists(DriveF() / "MOV301.IDX"));
}

TEST_F(RecordFileTest, AFileHeldByAnotherWorkstationEndsTheProgram) {
  int ready[2];
  int done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  std::filesystem::create_directories(DriveF());
  testkit::WriteFile(DataFile(), "");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The other workstation: holds the file exclusively until told to stop.
    dos::Drives drives;
    drives.Map('F', DriveF());
    dos::FileTable files(drives);
    dos::OpenOptions options{dos::OpenMode::kBinary};
    options.share = dos::Share::kExclusive;
    files.Open(1, "F:MOV301.DAT", options);
    char byte = 1;
    if (write(ready[1], &byte, 1) != 1) _exit(2);
    if (read(done[0], &byte, 1) < 0) _exit(3);
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);

  auto keys = std::make_unique<EnterKeys>(rt().console.screen);
  const EnterKeys& seen = *keys;
  rt().UseKeys(std::move(keys));
  bool ended = false;
  try {
    Load("MOV.TRK", 2);
  } catch (const shared::ProgramEnded& end) {
    ended = true;
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(end.output, "CHAIN RIRORUZ\n");
  }
  EXPECT_TRUE(ended);
  EXPECT_NE(seen.Seen().find("Accesso Impedito al file F:MOV301.DAT"), std::string::npos)
      << seen.Seen();
  EXPECT_FALSE(rt().files.IsOpen(102));

  ASSERT_EQ(write(done[1], &byte, 1), 1);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
}

}  // namespace
}  // namespace suite::archive
