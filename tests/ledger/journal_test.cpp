#include "ledger/journal.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ledger/random_record.h"
#include "runtime/basic/test_seed.h"
#include "runtime/error.h"

namespace suite::ledger {
namespace {

// A sales entry of 05/01/04 for a document of 28/12/03, negative and
// cancelled, with every unread field holding something of its own.
std::string HandWrittenEntry() {
  std::string r;
  r += "05/01/04";                           // 0 EntryDate
  r += "FD";                                 // 8 CauseCode
  r += "Fattura n. 17 gi\x85 pagata      ";  // 10 EntryText (30)
  r += "-";                                  // 40 EntrySign
  r += "v2";                                 // 41 RegisterCode
  r += "PROT0017";                           // 43 not read
  r += "28/12/03";                           // 51 DocumentDate
  r += "ab";                                 // 59 not read
  r += "cd";                                 // 61 not read
  r += "ef";                                 // 63 not read
  r += "****";                               // 65 CancelMark
  r += '\x1A';                               // 69 spare
  return r;
}

TEST(JournalEntry, ReadsEachFieldAtItsOffset) {
  const std::string bytes = HandWrittenEntry();
  ASSERT_EQ(bytes.size(), 70u);
  const JournalEntry e = JournalEntry::Decode(bytes);
  EXPECT_EQ(e.entry_date, "05/01/04");
  EXPECT_EQ(e.cause_code, "FD");
  EXPECT_EQ(e.entry_text, "Fattura n. 17 gi\x85 pagata      ");
  EXPECT_EQ(e.entry_sign, '-');
  EXPECT_EQ(e.register_code, "v2");
  EXPECT_EQ(e.document_date, "28/12/03");
  EXPECT_EQ(e.cancel_mark, "****");
  EXPECT_TRUE(e.CountsNegative());
  EXPECT_EQ(e.RegisterType(), 'V');  // compared in upper case
  EXPECT_TRUE(e.IsCancelled());
}

TEST(JournalEntry, SignRegisterAndCancelMarkReadings) {
  struct Case {
    char sign;
    std::string register_code;
    std::string cancel_mark;
    bool negative;
    char type;
    bool cancelled;
  };
  const Case cases[] = {
      {'-', "A1", "****", true, 'A', true},   {'+', "c1", "*** ", false, 'C', false},
      {' ', "D ", "    ", false, 'D', false}, {'_', "  ", "   *", false, ' ', false},
      {'-', "", "", true, ' ', false},  // a record built in memory
  };
  for (const Case& c : cases) {
    JournalEntry e;
    e.entry_sign = c.sign;
    e.register_code = c.register_code;
    e.cancel_mark = c.cancel_mark;
    EXPECT_EQ(e.CountsNegative(), c.negative) << c.sign;
    EXPECT_EQ(e.RegisterType(), c.type) << c.register_code;
    EXPECT_EQ(e.IsCancelled(), c.cancelled) << c.cancel_mark;
  }
}

TEST(JournalEntry, EncodeWritesTheFieldsAndKeepsTheUnreadBytes) {
  JournalEntry e = JournalEntry::Decode(HandWrittenEntry());
  e.entry_date = "06/01/04";
  e.entry_sign = ' ';
  e.register_code = "A";  // padded
  e.cancel_mark = "";     // blanks
  e.cause_code = "XYZ";   // cut to 2
  std::string out(70, '?');
  e.Encode(out);

  std::string expected = HandWrittenEntry();
  expected.replace(0, 8, "06/01/04");
  expected.replace(8, 2, "XY");
  expected.replace(40, 1, " ");
  expected.replace(41, 2, "A ");
  expected.replace(65, 4, "    ");
  EXPECT_EQ(out, expected);
}

TEST(JournalEntry, RoundTripKeepsEveryByte) {
  std::mt19937_64 rng(basic::TestSeed());
  for (int i = 0; i < 200; ++i) {
    const std::string bytes = RandomRecord(rng, JournalEntry::kLength, {});
    std::string out(JournalEntry::kLength, '\0');
    JournalEntry::Decode(bytes).Encode(out);
    ASSERT_EQ(out, bytes) << "record " << i;
  }
}

TEST(JournalEntry, BufferOfAnotherLengthIsRefused) {
  const std::string shorter(69, ' ');
  try {
    JournalEntry::Decode(shorter);
    FAIL() << "a 69-byte record was decoded";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), kIllegalFunction);
  }
  std::string longer(71, '#');
  try {
    JournalEntry{}.Encode(longer);
    FAIL() << "a 71-byte buffer was written";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), kIllegalFunction);
  }
  EXPECT_EQ(longer, std::string(71, '#'));
}

// The view reads what Decode reads, on the hand-written entry and on
// records of random bytes, sign, register and cancel mark set from a table
// so that each reading goes both ways.
TEST(JournalView, ReadsWhatDecodeReads) {
  std::mt19937_64 rng(basic::TestSeed());
  std::vector<std::string> records = {HandWrittenEntry()};
  const char* marks[] = {"-A1****", "+c1*** ", " D     ", "_     *", "-v9****"};
  for (const char* mark : marks) {
    std::string r = RandomRecord(rng, JournalEntry::kLength, {});
    r[JournalEntry::kEntrySignAt] = mark[0];
    r.replace(JournalEntry::kRegisterCodeAt, 2, mark + 1, 2);
    r.replace(JournalEntry::kCancelMarkAt, 4, mark + 3, 4);
    records.push_back(r);
  }
  for (const std::string& r : records) {
    const JournalEntry e = JournalEntry::Decode(r);
    const JournalView v(r);
    EXPECT_EQ(v.entry_date(), e.entry_date) << r;
    EXPECT_EQ(v.register_code(), e.register_code) << r;
    EXPECT_EQ(v.document_date(), e.document_date) << r;
    EXPECT_EQ(v.CountsNegative(), e.CountsNegative()) << r;
    EXPECT_EQ(v.RegisterType(), e.RegisterType()) << r;
    EXPECT_EQ(v.IsCancelled(), e.IsCancelled()) << r;
  }
  try {
    const JournalView shorter(std::string(69, ' '));
    FAIL() << "a view of a 69-byte record was made";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), kIllegalFunction);
  }
}

TEST(RegisterDigit, SecondCharacterOfTheRegisterCode) {
  EXPECT_EQ(RegisterDigit("V1"), '1');
  EXPECT_EQ(RegisterDigit("c2"), '2');
  EXPECT_EQ(RegisterDigit("V"), ' ');
  EXPECT_EQ(RegisterDigit(""), ' ');
}

TEST(ActivityOf, ActivityIsTheRegisterDigit) {
  EXPECT_EQ(ActivityOf("V3"), 3);
  EXPECT_EQ(ActivityOf("A0"), 0);
  EXPECT_EQ(ActivityOf("A9"), 9);
  EXPECT_EQ(ActivityOf("VX"), 0);
  EXPECT_EQ(ActivityOf("V"), 0);
  EXPECT_EQ(ActivityOf(""), 0);
}

}  // namespace
}  // namespace suite::ledger
