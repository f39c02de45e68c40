// Read-ahead of random files: the records served from a block are the
// records on file, and a block never hides a lock of another open or a
// change made through the same number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/error_of.h"
#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "runtime/dos/files.h"
#include "runtime/error.h"

namespace suite::dos {
namespace {

using testkit::ErrorOf;
using testkit::ScratchDir;
using testkit::WriteFile;

constexpr int kLength = 10;
constexpr int kRecords = 200;

std::string RecordText(int r) {
  std::string text = "rec " + std::to_string(r);
  text.resize(kLength, '.');
  return text;
}

class ReadAheadTest : public ::testing::Test {
 protected:
  ReadAheadTest() {
    std::string bytes;
    for (int r = 1; r <= kRecords; ++r) bytes += RecordText(r);
    bytes += "tail";  // a last record cut short
    WriteFile(dir_ / "JOURNAL.DAT", bytes);
    drives_.Map('F', dir_.path());
    files_.Open(1, "F:JOURNAL.DAT",
                OpenOptions{OpenMode::kRandom, std::nullopt, Share::kShared, kLength});
    files_.Open(2, "F:JOURNAL.DAT",
                OpenOptions{OpenMode::kRandom, std::nullopt, Share::kShared, kLength});
    files_.SetReadAhead(1, 256);  // blocks of 25 records and a bit
  }

  ScratchDir dir_;
  Drives drives_;
  FileTable files_{drives_};
};

TEST_F(ReadAheadTest, RecordsAndEndOfFileAreAsWithoutReadAhead) {
  // In order, with small gaps, backwards, and across the short end.
  std::vector<int> order;
  for (int r = 1; r <= kRecords + 2; ++r) order.push_back(r);
  for (int r = 1; r <= kRecords; r += 3) order.push_back(r);
  order.insert(order.end(), {150, 120, 90, 201, 199, 200, 201, 202});
  for (int r : order) {
    const std::string plain = files_.Get(2, r);
    const bool plain_eof = files_.Eof(2);
    EXPECT_EQ(files_.Get(1, r), plain) << r;
    EXPECT_EQ(files_.Eof(1), plain_eof) << r;
  }
}

// View gives the bytes Get gives, from the block or from the number's own
// buffer, whatever size of block came before (a block's room is kept).
TEST_F(ReadAheadTest, ViewsAreTheRecordsGetGives) {
  for (const int bytes : {256, 64, 2048, 0}) {
    files_.SetReadAhead(1, bytes);
    for (int r : {1, 2, 3, 60, 61, 199, 200, 201, 202, 7}) {
      const std::string plain = files_.Get(2, r);
      const bool plain_eof = files_.Eof(2);
      EXPECT_EQ(files_.View(1, r), plain) << bytes << "/" << r;
      EXPECT_EQ(files_.Eof(1), plain_eof) << bytes << "/" << r;
      EXPECT_EQ(files_.View(2, r), plain) << bytes << "/" << r;
    }
  }
}

TEST_F(ReadAheadTest, ABlockWithALockOfAnotherOpenIsNotKept) {
  files_.LockRecord(2, 40, 40);  // another open: another workstation
  for (int r = 30; r <= 39; ++r) EXPECT_EQ(files_.Get(1, r), RecordText(r)) << r;
  EXPECT_EQ(ErrorOf([&] { files_.Get(1, 40); }), kPermissionDenied);
  EXPECT_EQ(files_.Get(1, 41), RecordText(41));
  files_.UnlockRecord(2, 40, 40);
  EXPECT_EQ(files_.Get(1, 40), RecordText(40));
}

TEST_F(ReadAheadTest, ChangesThroughTheNumberDropTheBlock) {
  EXPECT_EQ(files_.Get(1, 1), RecordText(1));
  EXPECT_EQ(files_.Get(1, 2), RecordText(2));  // the block of records 2-26 is read here
  files_.Put(1, 5, "changed");
  EXPECT_EQ(files_.Get(1, 5), std::string("changed\0\0\0", kLength));
  files_.LockRecord(1, 6, 6);
  EXPECT_EQ(files_.Get(1, 7), RecordText(7));  // no block is read while the number holds a lock
  files_.Put(2, 8, "eighth");
  EXPECT_EQ(files_.Get(1, 8), std::string("eighth\0\0\0\0", kLength));
  files_.UnlockRecord(1, 6, 6);
  EXPECT_EQ(ErrorOf([&] { files_.SetReadAhead(1, -1); }), kIllegalFunction);
}

}  // namespace
}  // namespace suite::dos
