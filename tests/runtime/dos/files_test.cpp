#include "runtime/dos/files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/error_of.h"
#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "runtime/error.h"

namespace suite::dos {
namespace {

using testkit::ErrorOf;
using testkit::ReadFile;
using testkit::ScratchDir;
using testkit::WriteFile;
using namespace std::string_literals;

class FilesTest : public ::testing::Test {
 protected:
  FilesTest() { drives_.Map('F', f_.path()); }

  std::filesystem::path F(std::string_view rel) const { return f_.path() / rel; }
  static OpenOptions Random(int length, Share share = Share::kShared) {
    return OpenOptions{OpenMode::kRandom, std::nullopt, share, length};
  }
  static OpenOptions Mode(OpenMode mode, std::optional<Access> access = std::nullopt) {
    return OpenOptions{mode, access, Share::kShared, 128};
  }

  ScratchDir f_;
  Drives drives_;
  FileTable files_{drives_};
};

TEST_F(FilesTest, RandomRecordsAreExactlyTheRecordLength) {
  files_.Open(1, "f:\\new.dat", Random(4));
  files_.Put(1, 1, "AB");          // padded with zero bytes
  files_.Put(1, 3, "0123456789");  // cut to the record length, record 2 left as a gap
  EXPECT_EQ(ReadFile(F("NEW.DAT")),
            "AB\0\0\0\0\0\0"s
            "0123");  // created in upper case
  EXPECT_EQ(files_.Length(1), 12);

  struct Case {
    int64_t record;
    std::string bytes;
    bool eof;
  };
  const Case cases[] = {
      {1, "AB\0\0"s, false}, {2, "\0\0\0\0"s, false},  // the gap reads as zeros, inside the file
      {3, "0123", false},    {4, "\0\0\0\0"s, true},   // past the end: zeros, and EOF
      {3, "0123", false},                              // EOF follows the last Get only
  };
  for (const Case& c : cases) {
    EXPECT_EQ(files_.Get(1, c.record), c.bytes) << c.record;
    EXPECT_EQ(files_.Eof(1), c.eof) << c.record;
  }
  EXPECT_EQ(ErrorOf([&] { files_.Get(1, 0); }), kBadRecordNumber);
  EXPECT_EQ(ErrorOf([&] { files_.Put(1, -1, "x"); }), kBadRecordNumber);
  EXPECT_EQ(ErrorOf([&] { files_.Get(1, int64_t{1} << 62); }), kBadRecordNumber);
}

TEST_F(FilesTest, RecordRangesAreWhatTheirGetsAndPutsWouldBe) {
  files_.Open(1, "f:\\range.dat", Random(4));
  files_.PutRecords(1, 2, "BBBBCCCC");  // record 1 left as a gap
  files_.PutRecords(1, 5, "");          // nothing, not even a longer file
  EXPECT_EQ(ReadFile(F("RANGE.DAT")), "\0\0\0\0BBBBCCCC"s);

  struct Case {
    int64_t first, count;
    std::string bytes;
  };
  const Case cases[] = {
      {1, 3, "\0\0\0\0BBBBCCCC"s},   // the gap as zeros
      {2, 1, "BBBB"},                // one record
      {3, 2, "CCCC\0\0\0\0"s},       // past the end: zeros
      {9, 2, std::string(8, '\0')},  // wholly past the end
      {2, 0, ""},                    // none
  };
  for (const Case& c : cases)
    EXPECT_EQ(files_.GetRecords(1, c.first, c.count), c.bytes) << c.first << "+" << c.count;

  struct Refused {
    const char* what;
    std::function<void()> statement;
    int error;
  };
  const Refused refused[] = {
      {"record 0", [&] { files_.GetRecords(1, 0, 1); }, kBadRecordNumber},
      {"put at record 0", [&] { files_.PutRecords(1, 0, "AAAA"); }, kBadRecordNumber},
      {"past the records a file holds", [&] { files_.GetRecords(1, 2, int64_t{1} << 62); },
       kBadRecordNumber},
      {"negative count", [&] { files_.GetRecords(1, 1, -1); }, kIllegalFunction},
      {"part of a record", [&] { files_.PutRecords(1, 1, "AAAAAA"); }, kIllegalFunction},
  };
  for (const Refused& r : refused) EXPECT_EQ(ErrorOf(r.statement), r.error) << r.what;
  EXPECT_EQ(ReadFile(F("RANGE.DAT")), "\0\0\0\0BBBBCCCC"s);  // nothing written by those
}

TEST_F(FilesTest, ExistingFilesAreFoundWithoutRegardToCase) {
  WriteFile(F("mov301.dat"),
            "0000011111"s
            "22222");
  files_.Open(3, "F:MOV301.DAT", Random(5));
  EXPECT_EQ(files_.Get(3, 2), "11111");
  files_.Put(3, 2, "xxxxx");
  files_.Close(3);
  EXPECT_EQ(ReadFile(F("mov301.dat")), "00000xxxxx22222");
  EXPECT_FALSE(std::filesystem::exists(F("MOV301.DAT")));
}

TEST_F(FilesTest, BinaryBytesAtOffsets) {
  WriteFile(F("HEAD.DBF"),
            "\x03"
            "abcdef");
  files_.Open(2, "HEAD.DBF", Mode(OpenMode::kBinary));
  EXPECT_EQ(files_.Read(2, 1, 3), "abc");
  EXPECT_FALSE(files_.Eof(2));
  files_.Write(2, 8, "Z");  // past the end: the gap becomes a zero byte
  EXPECT_EQ(files_.Read(2, 5, 6), "ef\0Z\0\0"s);
  EXPECT_TRUE(files_.Eof(2));
  EXPECT_EQ(files_.Length(2), 9);
  EXPECT_EQ(ErrorOf([&] { files_.Read(2, -1, 1); }), kBadRecordNumber);
}

TEST_F(FilesTest, SequentialInputThroughTheTable) {
  WriteFile(F("LAYOUT.TRK"),
            "#:MOV+@.DAT\r\n\"@3,5\",C,10\nultima\x1A"
            "scarto");
  files_.Open(1, "layout.trk", Mode(OpenMode::kInput));
  EXPECT_EQ(files_.LineInput(1), "#:MOV+@.DAT");
  EXPECT_EQ(files_.InputItem(1), "@3,5");
  EXPECT_EQ(files_.InputItem(1), "C");
  EXPECT_EQ(files_.InputItem(1), "10");
  EXPECT_FALSE(files_.Eof(1));
  EXPECT_EQ(files_.LineInput(1), "ultima");
  EXPECT_TRUE(files_.Eof(1));
  EXPECT_EQ(ErrorOf([&] { files_.LineInput(1); }), kInputPastEnd);
  EXPECT_EQ(ErrorOf([&] { files_.Open(2, "MISSING.TXT", Mode(OpenMode::kInput)); }), kFileNotFound);
  EXPECT_FALSE(std::filesystem::exists(F("MISSING.TXT")));  // input never creates
}

TEST_F(FilesTest, OutputTruncatesAndAppendAddsAtTheEnd) {
  WriteFile(F("OUT.TXT"), "old contents");
  files_.Open(1, "OUT.TXT", Mode(OpenMode::kOutput));
  files_.Print(1, "Totale:");
  files_.PrintLine(1, " 12");
  files_.Close(1);
  EXPECT_EQ(ReadFile(F("OUT.TXT")), "Totale: 12\r\n");

  files_.Open(1, "OUT.TXT", Mode(OpenMode::kAppend));
  files_.PrintLine(1, "seconda");
  files_.Close(1);
  EXPECT_EQ(ReadFile(F("OUT.TXT")), "Totale: 12\r\nseconda\r\n");

  // A DOS text file often ends in Ctrl+Z: appending after it would hide the
  // new lines from every reader.
  WriteFile(F("DOS.TXT"), "riga\r\n\x1A");
  files_.Open(1, "DOS.TXT", Mode(OpenMode::kAppend));
  files_.PrintLine(1, "nuova");
  files_.Close(1);
  EXPECT_EQ(ReadFile(F("DOS.TXT")), "riga\r\nnuova\r\n");

  files_.Open(1, "new.txt", Mode(OpenMode::kAppend));
  files_.Print(1, "x");
  files_.Close(1);
  EXPECT_EQ(ReadFile(F("NEW.TXT")), "x");
}

TEST_F(FilesTest, NumbersModesAndAccessAreChecked) {
  WriteFile(F("A.TXT"), "a\r\n");
  files_.Open(1, "A.TXT", Mode(OpenMode::kInput));
  files_.Open(2, "R.DAT", Random(8));
  WriteFile(F("RO.DAT"), "");  // reading alone never creates
  files_.Open(3, "RO.DAT", OpenOptions{OpenMode::kRandom, Access::kRead, Share::kShared, 8});
  files_.Open(4, "WO.DAT", OpenOptions{OpenMode::kRandom, Access::kWrite, Share::kShared, 8});
  struct Case {
    const char* what;
    std::function<void()> statement;
    int error;
  };
  const std::vector<Case> cases = {
      {"number 0", [&] { files_.Get(0, 1); }, kBadFileNumber},
      {"number 256", [&] { files_.Open(256, "X", Random(8)); }, kBadFileNumber},
      {"not open", [&] { files_.Get(9, 1); }, kBadFileNumber},
      {"open twice", [&] { files_.Open(1, "B.TXT", Mode(OpenMode::kOutput)); }, kFileAlreadyOpen},
      {"get on input", [&] { files_.Get(1, 1); }, kBadFileMode},
      {"line input on random", [&] { files_.LineInput(2); }, kBadFileMode},
      {"print on random", [&] { files_.Print(2, "x"); }, kBadFileMode},
      {"read on random", [&] { files_.Read(2, 0, 1); }, kBadFileMode},
      {"put on read access", [&] { files_.Put(3, 1, "x"); }, kPathAccessError},
      {"get on write access", [&] { files_.Get(4, 1); }, kPathAccessError},
      {"record length 0", [&] { files_.Open(5, "Z.DAT", Random(0)); }, kIllegalFunction},
      {"record length 32768", [&] { files_.Open(5, "Z.DAT", Random(32768)); }, kIllegalFunction},
      {"input with write access",
       [&] { files_.Open(5, "A.TXT", Mode(OpenMode::kInput, Access::kWrite)); }, kIllegalFunction},
      {"a directory",
       [&] {
         std::filesystem::create_directory(F("DIR"));
         files_.Open(5, "DIR", Random(8));
       },
       kPathAccessError},
      {"printer device", [&] { files_.Open(5, "LPT1", Mode(OpenMode::kOutput)); },
       kDeviceUnavailable},
      {"bad name", [&] { files_.Open(5, "..\\X", Random(8)); }, kBadFileName},
      {"unmapped drive", [&] { files_.Open(5, "Q:X", Random(8)); }, kDiskNotReady},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.statement), c.error) << c.what;
  EXPECT_FALSE(files_.IsOpen(5));
  files_.Close(9);  // closing a number that is not open is no error
}

TEST_F(FilesTest, HandleCountLimitsOpenFiles) {
  EXPECT_EQ(files_.HandleCount(), FileTable::kStartHandles);
  for (int n = 1; n <= FileTable::kStartHandles; ++n)
    files_.Open(n, "F" + std::to_string(n), Random(1));
  EXPECT_EQ(ErrorOf([&] { files_.Open(100, "F100", Random(1)); }), kTooManyFiles);

  files_.SetHandleCount(50);  // the start-up raise
  for (int n = FileTable::kStartHandles + 1; n <= 50; ++n)
    files_.Open(n + 100, "F" + std::to_string(n), Random(1));
  EXPECT_EQ(ErrorOf([&] { files_.Open(200, "F51", Random(1)); }), kTooManyFiles);
  EXPECT_EQ(files_.FreeFile(), FileTable::kStartHandles + 1);
  files_.Close(3);
  EXPECT_EQ(files_.FreeFile(), 3);
  files_.Open(200, "F51", Random(1));  // a place was freed
  files_.CloseAll();
  EXPECT_FALSE(files_.IsOpen(1));
  EXPECT_EQ(files_.FreeFile(), 1);
}

TEST_F(FilesTest, NulDeviceSwallowsWritesAndReadsNothing) {
  files_.Open(1, "C:\\PCX\\NUL", Mode(OpenMode::kOutput));  // any drive, even unmapped
  files_.PrintLine(1, "gone");
  files_.Open(2, "nul", Mode(OpenMode::kInput));
  EXPECT_TRUE(files_.Eof(2));
  EXPECT_EQ(ErrorOf([&] { files_.LineInput(2); }), kInputPastEnd);
  EXPECT_EQ(ErrorOf([&] { files_.LockFile(1); }), kBadFileMode);
  EXPECT_TRUE(std::filesystem::is_empty(f_.path()));
}

TEST_F(FilesTest, AttachedOutputWritesToTheGivenDescriptor) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  files_.AttachOutput(6, fds[1]);
  files_.PrintLine(6, "stampa");
  files_.Close(6);
  char buffer[32] = {};
  const ssize_t got = read(fds[0], buffer, sizeof buffer);
  close(fds[0]);
  EXPECT_EQ(std::string(buffer, static_cast<size_t>(std::max<ssize_t>(got, 0))), "stampa\r\n");
}

TEST_F(FilesTest, ColumnFollowsWhatWasPrintedOnTheCurrentLine) {
  files_.Open(1, "LIST.TXT", Mode(OpenMode::kOutput));
  EXPECT_EQ(files_.Column(1), 1);
  struct Case {
    std::string printed;
    int64_t column;
  };
  const Case cases[] = {
      {"Codice", 7},   {"\x1b\x0f", 7},  // control bytes take no room
      {" 22\x8a", 11},                   // code page 437 letters do
      {"\r\n", 1},     {"ab\ncd", 3},   {"x\r", 1}, {"\f", 1},
  };
  for (const Case& c : cases) {
    files_.Print(1, c.printed);
    EXPECT_EQ(files_.Column(1), c.column) << c.printed;
  }
  files_.PrintLine(1, "riga");
  EXPECT_EQ(files_.Column(1), 1);
  files_.Open(2, "LIST.TXT", Mode(OpenMode::kInput));
  EXPECT_EQ(ErrorOf([&] { files_.Column(2); }), kBadFileMode);
}

// A device that keeps what it is given and fails its first `failures` closes.
class RecordingDevice final : public OutputDevice {
 public:
  RecordingDevice(std::string& written, int& closes, int failures)
      : written_(written), closes_(closes), failures_(failures) {}
  void Write(std::string_view bytes) override { written_ += bytes; }
  void Close() override {
    ++closes_;
    if (failures_-- > 0) throw RuntimeError(kOutOfPaper, "closing");
  }

 private:
  std::string& written_;
  int& closes_;
  int failures_;
};

TEST_F(FilesTest, AttachedDeviceTakesThePrintAndKeepsItsNumberWhileItsCloseFails) {
  std::string written;
  int closes = 0;
  files_.AttachDevice(6, std::make_unique<RecordingDevice>(written, closes, 1));
  files_.Print(6, "riga");
  files_.PrintLine(6, " uno");
  EXPECT_EQ(written, "riga uno\r\n");
  EXPECT_EQ(ErrorOf([&] { files_.Get(6, 1); }), kBadFileMode);
  EXPECT_EQ(ErrorOf([&] { files_.AttachDevice(6, nullptr); }), kFileAlreadyOpen);

  EXPECT_EQ(ErrorOf([&] { files_.Close(6); }), kOutOfPaper);
  EXPECT_TRUE(files_.IsOpen(6));  // the close can be run again
  files_.Close(6);
  EXPECT_FALSE(files_.IsOpen(6));
  EXPECT_EQ(closes, 2);
}

TEST_F(FilesTest, TableDropsAnAttachedDeviceWithoutClosingIt) {
  std::string written;
  int closes = 0;
  {
    FileTable table(drives_);
    table.AttachDevice(6, std::make_unique<RecordingDevice>(written, closes, 0));
    table.Print(6, "x");
  }
  EXPECT_EQ(closes, 0);
}

TEST_F(FilesTest, KillExistsAndMakeDir) {
  WriteFile(F("telann3.tmp"), "x");
  EXPECT_TRUE(Exists(drives_, "TELANN3.TMP"));
  Kill(drives_, "TELANN3.TMP");
  EXPECT_FALSE(std::filesystem::exists(F("telann3.tmp")));
  EXPECT_FALSE(Exists(drives_, "TELANN3.TMP"));
  EXPECT_EQ(ErrorOf([&] { Kill(drives_, "TELANN3.TMP"); }), kFileNotFound);

  MakeDir(drives_, "iva");
  EXPECT_TRUE(std::filesystem::is_directory(F("IVA")));
  EXPECT_FALSE(Exists(drives_, "IVA"));          // a directory is no file
  EXPECT_FALSE(Exists(drives_, "NOPE\\X.IVC"));  // missing directory: not there
  EXPECT_EQ(ErrorOf([&] { Exists(drives_, "Q:X"); }), kDiskNotReady);
  EXPECT_EQ(ErrorOf([&] { MakeDir(drives_, "IVA"); }), kPathAccessError);
  EXPECT_EQ(ErrorOf([&] { MakeDir(drives_, "NOPE\\SUB"); }), kPathNotFound);
  EXPECT_EQ(ErrorOf([&] { Kill(drives_, "IVA"); }), kPathAccessError);

  WriteFile(F("OPEN.DAT"), "x");
  files_.Open(1, "OPEN.DAT", Random(1));
  EXPECT_EQ(ErrorOf([&] { Kill(drives_, "OPEN.DAT"); }), kPermissionDenied);
  files_.Close(1);
  Kill(drives_, "OPEN.DAT");
}

TEST_F(FilesTest, ReplacedTellsWhetherTheNameStillNamesTheOpenFile) {
  struct Case {
    const char* name;
    std::function<void()> change;
    bool replaced;
  };
  const Case cases[] = {
      {"left alone", [] {}, false},
      {"written in place", [&] { WriteFile(F("TABLE.SYS"), "new"); }, false},
      {"another moved over it",
       [&] {
         WriteFile(F("TABLE.NEW"), "new");
         std::filesystem::rename(F("TABLE.NEW"), F("TABLE.SYS"));
       },
       true},
      {"removed", [&] { std::filesystem::remove(F("TABLE.SYS")); }, true},
  };
  for (const Case& c : cases) {
    WriteFile(F("TABLE.SYS"), "old");
    files_.Open(1, "F:TABLE.SYS", Random(3));
    c.change();
    EXPECT_EQ(files_.Replaced(1), c.replaced) << c.name;
    files_.Close(1);
  }
  files_.Open(1, "NUL", Random(3));
  EXPECT_FALSE(files_.Replaced(1));
  files_.Close(1);
  EXPECT_EQ(ErrorOf([&] { return files_.Replaced(1); }), kBadFileNumber);
}

TEST_F(FilesTest, CopyIsByteForByteFromTheStart) {
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  std::string data(3 * 16384 + 123, '\0');  // several pieces and a part
  for (char& c : data) c = static_cast<char>(random());
  WriteFile(F("TELANN3.TMP"), data);
  WriteFile(F("IVA") / "DA001-03.IVC", "a much longer old file that must not survive " + data);
  Copy(drives_, "TELANN3.TMP", "\\iva\\da001-03.ivc");
  EXPECT_TRUE(ReadFile(F("IVA") / "DA001-03.IVC") == data) << "seed " << seed;

  EXPECT_EQ(ErrorOf([&] { Copy(drives_, "TELANN3.TMP", "telann3.tmp"); }), kPathAccessError);
  EXPECT_TRUE(ReadFile(F("TELANN3.TMP")) == data) << "a copy onto itself keeps the file";
  EXPECT_EQ(ErrorOf([&] { Copy(drives_, "MISSING", "X"); }), kFileNotFound);
  EXPECT_FALSE(std::filesystem::exists(F("X")));
}

}  // namespace
}  // namespace suite::dos
