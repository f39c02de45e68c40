/*
 * Checks that record files in dBASE format are written byte for byte as expected, read back
 * through the layout, and report damage as numbered errors. Each fixture writes a layout file in
 * its constructor, and a test then loads it into a slot, which creates the data file with its
 * header. From there tests set fields in the slot's record buffer, write the buffer to a record
 * number, and read it back or inspect the file directly. Several tests alter the file behind the
 * library's back to imitate deletion, truncation or a bad header.
 */
#include "shared/archive/dbase.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "shared/archive/archive_fixture.h"

namespace suite::archive {
namespace {

// Five fields of 5 + 8 + 8 + 1 + 4 bytes: a record of 27 with its deletion
// byte, a header of 32 x 5 + 33 = 193.
class DbaseTest : public ArchiveTest {
 protected:
  DbaseTest() {
    // The digit in a field's type place gives the decimals of a numeric field: AMOUNT has 2 and
    // QTY has 0. MOV+@ becomes MOV301 under the fixture's settings.
    WriteLayout("DBF.TRK", {"#:MOV+@.DBF", "5,1,5,0,0", "CODE,C,5", "AMOUNT,2,8", "DATE,D,8",
                            "PAID,L,1", "QTY,0,4", "\"$1\",\"\",\"\",\"\""});
  }

  std::filesystem::path DataFile() const { return DriveF() / "MOV301.DBF"; }

  // Works on slot 1 only, so the layout must be loaded there first. The arguments follow the
  // layout's field order, and the record number returned is the one StoreRecord puts in `rec`.
  std::int32_t Add(const std::string& code, const std::string& amount, const std::string& date,
                   const std::string& paid, const std::string& qty) {
    const std::string values[] = {code, amount, date, paid, qty};
    for (int f = 1; f <= 5; ++f) lib().SetField(1, f, values[f - 1]);
    std::int32_t rec = 0;
    lib().StoreRecord(1, StoreOp::kInsert, rec);
    EXPECT_EQ(rt().db_status, 0);
    return rec;
  }
};

// Builds the 32 bytes expected for one field: 11 + 1 + 4 + 1 + 1 + 14. The name is padded with
// spaces, not zeros, and must not exceed 11 characters, or the padding length would wrap round.
std::string Descriptor(const std::string& name, char type, int width, int decimals) {
  std::string d = name + std::string(11 - name.size(), ' ');
  d += type;
  d += std::string(4, '\0');
  d += static_cast<char>(width);
  d += static_cast<char>(decimals);
  d += std::string(14, '\0');
  return d;
}

TEST_F(DbaseTest, AnEmptyFileGetsItsHeaderAndRecordOneFollowsIt) {
  ASSERT_EQ(Load("DBF.TRK", 1), 1);
  // The fixture's work date 03-05-2013 gives the bytes 13, 3, 5. The record count takes the next
  // four bytes, then header length 193 and record length 27 take two each, low byte first.
  std::string header = {3, 13, 3, 5, 0, 0, 0, 0, static_cast<char>(193), 0, 27, 0};
  header += std::string(20, '\0');
  header += Descriptor("CODE", 'C', 5, 0) + Descriptor("AMOUNT", 'N', 8, 2) +
            Descriptor("DATE", 'D', 8, 0) + Descriptor("PAID", 'L', 1, 0) +
            Descriptor("QTY", 'N', 4, 0);
  header += '\r';
  ASSERT_EQ(header.size(), 193u);
  EXPECT_EQ(testkit::ReadFile(DataFile()), header);
  EXPECT_EQ(lib().ArchiveInfo(1).record_length, 27);
  EXPECT_EQ(lib().RecordCount(1), 0);
  EXPECT_TRUE(std::filesystem::exists(DriveF() / "MOV301.IDX"));

  EXPECT_EQ(Add("A0001", "12.5", "05/03/19", "1", "42"), 1);
  std::string expected = header;
  // Byte 4 is the low byte of the record count, the one header byte that the insert changes.
  expected[4] = 1;
  // A space for "not deleted", then A0001, 12.50 right-aligned in 8, the date as YYYYMMDD, T for
  // "1", and 42 right-aligned in 4.
  expected += " A0001   12.5020190305T  42";
  EXPECT_EQ(testkit::ReadFile(DataFile()), expected);
  EXPECT_EQ(lib().RecordCount(1), 1);

  lib().ReadRecord(1, 1);
  EXPECT_EQ(lib().GetField(1, 1), "A0001");
  EXPECT_EQ(lib().GetField(1, 2), "12.50");
  EXPECT_EQ(lib().GetField(1, 3), "05/03/19");
  EXPECT_EQ(lib().GetField(1, 4), "1");
  EXPECT_EQ(lib().GetField(1, 5), "42");
}

TEST_F(DbaseTest, TheCountGrowsOnlyWhenARecordIsAddedPastIt) {
  ASSERT_EQ(Load("DBF.TRK", 1), 1);
  Add("A0001", "1", "01/01/03", "1", "1");
  lib().SetField(1, 1, "B0001");
  lib().WriteRecord(1, 1);
  EXPECT_EQ(lib().RecordCount(1), 1);
  // Skips record 2: the count follows the highest record written, and the file has room for all
  // three.
  lib().WriteRecord(3, 1);
  EXPECT_EQ(lib().RecordCount(1), 3);
  EXPECT_EQ(std::filesystem::file_size(DataFile()), 193u + 3 * 27);
  lib().ReadRecord(1, 1);
  EXPECT_EQ(lib().GetField(1, 1), "B0001");
}

TEST_F(DbaseTest, AnIndependentReaderSeesTheSameFile) {
  std::string python;
  for (const char* candidate : {"/usr/bin/python3", "python3"}) {
    // Succeeds only if the interpreter runs and can import the module, so one without dbfread is
    // passed over.
    const std::string probe = std::string(candidate) + " -c 'import dbfread' >/dev/null 2>&1";
    if (std::system(probe.c_str()) == 0) {
      python = candidate;
      break;
    }
  }
  if (python.empty()) GTEST_SKIP() << "python3 with dbfread (python3-dbfread) is not installed";

  ASSERT_EQ(Load("DBF.TRK", 1), 1);
  Add("A0001", "12.5", "05/03/19", "1", "42");
  Add("B\x85", "-3", "", "2", "-7");  // "à" in code page 437, an empty date
  Add("C0003", "0.5", "31/12/99", "0", "0");
  // Record 3 deleted by hand, as dBASE marks it.
  {
    std::fstream f(DataFile(), std::ios::in | std::ios::out | std::ios::binary);
    // Record 3 starts after the header and two records, at 193 + 54 = 247, and its first byte is
    // the deletion mark. The stream closes with this block, so the mark is written before the
    // reader starts.
    f.seekp(193 + 2 * 27);
    f.put('*');
  }
  const std::string command =
      python + " " + SHARED_ARCHIVE_TEST_DIR "/read_dbf.py " + DataFile().string();
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  std::array<char, 256> chunk{};
  while (fgets(chunk.data(), static_cast<int>(chunk.size()), pipe) != nullptr)
    output += chunk.data();
  // pclose waits for the script and yields its exit status, so a crash in it is reported before
  // the output is compared.
  ASSERT_EQ(pclose(pipe), 0) << output;
  EXPECT_EQ(output,
            "FIELD|CODE       |C|5|0\n"
            "FIELD|AMOUNT     |N|8|2\n"
            "FIELD|DATE       |D|8|0\n"
            "FIELD|PAID       |L|1|0\n"
            "FIELD|QTY        |N|4|0\n"
            "RECORD|A0001|12.5|2019-03-05|True|42\n"
            "RECORD|Bà|-3.0|None|False|-7\n"
            "DELETED|1\n");
}

TEST_F(DbaseTest, ARebuildThatFailsKeepsTheOldIndex) {
  ASSERT_EQ(Load("DBF.TRK", 1), 1);
  Add("A0001", "1", "01/01/03", "1", "1");
  Add("A0002", "1", "01/01/03", "1", "1");
  Add("A0003", "1", "01/01/03", "1", "1");
  // The last record loses its tail: the rebuild cannot read it.
  std::filesystem::resize_file(DataFile(), 193 + 2 * 27 + 10);
  std::int32_t rec = 0;
  int error = 0;
  try {
    lib().StoreRecord(1, StoreOp::kRebuild, rec);
  } catch (const RuntimeError& e) {
    error = e.number();
  }
  EXPECT_EQ(error, kInputPastEnd);
  EXPECT_EQ(rt().console.screen.SavedAreas(), 0u);
  // Opens the index by name again, so the search below shows that the file still holds the key of
  // the record that could not be read.
  EXPECT_EQ(Db("O\\F:MOV301\\1").status, 0);
  const Answer found = Db("S\\1\\1\\A0003");
  EXPECT_EQ(found.status, 0);
  EXPECT_EQ(found.number, 3);
}

class DbaseRawTest : public ArchiveTest {
 protected:
  // No keys, so no index is involved. The fields take 4 + 3 + 6 + 4 = 17 bytes, making a record of
  // 18 and a header of 32 x 4 + 33 = 161.
  DbaseRawTest() {
    WriteLayout("RAW.TRK",
                {"#:RAW.DBF", "4,0,0,0,0", "RAW,$,4", "TEXT,C,3", "NUM,2,6", "MEMO,M,4"});
  }
};

TEST_F(DbaseRawTest, ADeletedRecordReadsAsBlanks) {
  ASSERT_EQ(Load("RAW.TRK", 2), 2);
  for (const auto& [f, value] : {std::pair{1, "wxyz"}, {2, "abc"}, {3, "1.5"}, {4, "memo"}})
    lib().SetField(2, f, value);
  lib().WriteRecord(1, 2);
  {
    std::fstream f(DriveF() / "RAW.DBF", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(32 * 4 + 33);
    f.put('*');
  }
  lib().ReadRecord(1, 2);
  EXPECT_EQ(lib().GetField(2, 1), "    ");
  EXPECT_EQ(lib().GetField(2, 2), "   ");
  EXPECT_EQ(lib().GetField(2, 3), "");
  EXPECT_EQ(lib().GetField(2, 4), "");
  // The buffer keeps the deletion mark but none of the 17 bytes stored behind it.
  EXPECT_EQ(lib().SlotAt(2).record, "*" + std::string(17, ' '));
}

TEST_F(DbaseRawTest, RawValuesOverwriteTheirOwnLengthOnly) {
  ASSERT_EQ(Load("RAW.TRK", 2), 2);
  lib().SetField(2, 1, "wxyz");
  lib().SetField(2, 2, "abc");
  // A shorter value leaves the rest of a `$` field as it was, so "12" over "wxyz" gives "12yz".
  lib().SetField(2, 1, "12");
  EXPECT_EQ(lib().GetField(2, 1), "12yz");
  lib().SetField(2, 1, "123456");  // never past the field
  EXPECT_EQ(lib().GetField(2, 1), "1234");
  EXPECT_EQ(lib().GetField(2, 2), "abc");
}

TEST_F(DbaseRawTest, ATruncatedFileOrAShortHeaderIsAnError) {
  ASSERT_EQ(Load("RAW.TRK", 2), 2);
  lib().SetField(2, 2, "abc");
  lib().WriteRecord(1, 2);
  lib().WriteRecord(2, 2);
  lib().CloseArchive(2);
  const auto path = DriveF() / "RAW.DBF";
  // From 161 + 2 x 18 = 197 bytes to 192: record 2 keeps 13 of its 18 bytes. The count comes from
  // the header, so it stays 2 and the loss shows only when that record is read.
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - 5);
  lib().OpenArchive("F:RAW.DBF", 2);
  EXPECT_EQ(lib().RecordCount(2), 2);
  lib().ReadRecord(1, 2);
  int error = 0;
  try {
    lib().ReadRecord(2, 2);
  } catch (const RuntimeError& e) {
    error = e.number();
  }
  EXPECT_EQ(error, kInputPastEnd);

  // A header whose record size is smaller than the layout's fields.
  lib().CloseArchive(2);
  {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    // Offset 10 is the low byte of the record length. With 9 bytes, the deletion byte, RAW and
    // TEXT still fit (1 + 4 + 3 = 8), but NUM would need bytes up to 14, so reading it is an
    // error.
    f.seekp(10);
    f.put(static_cast<char>(9));
  }
  lib().OpenArchive("F:RAW.DBF", 2);
  EXPECT_EQ(lib().ArchiveInfo(2).record_length, 9);
  EXPECT_EQ(lib().GetField(2, 2), "   ");
  error = 0;
  try {
    lib().GetField(2, 3);
  } catch (const RuntimeError& e) {
    error = e.number();
  }
  EXPECT_EQ(error, kIllegalFunction);
}

// The working date is month-day-year and only the last two digits of the year are kept. Empty or
// malformed parts give 0, never a negative byte. The slot has no fields, which leaves the 32 fixed
// bytes and the terminator.
TEST(DbaseHeaderBytes, DateBytesComeFromTheWorkingDate) {
  Slot slot;
  const struct {
    const char* work_date;
    int year, month, day;
  } cases[] = {
      {"03-05-2013", 13, 3, 5}, {"12-31-1999", 99, 12, 31}, {"", 0, 0, 0}, {"-1-xx-20-1", 0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.work_date);
    const std::string header = DbaseHeader(slot, c.work_date);
    EXPECT_EQ(header.size(), 33u);
    EXPECT_EQ(header[1], c.year);
    EXPECT_EQ(header[2], c.month);
    EXPECT_EQ(header[3], c.day);
  }
}

}  // namespace
}  // namespace suite::archive
