#include "ledger/base_accounts.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "runtime/basic/test_seed.h"
#include "runtime/error.h"

namespace suite::ledger {
namespace {

TEST(BaseAccountRecord, OneTenCharacterText) {
  EXPECT_EQ(BaseAccountRecord::Decode(std::string("FD        ")).value, "FD        ");
  std::string out(10, '\0');
  BaseAccountRecord{"0401"}.Encode(out);
  EXPECT_EQ(out, "0401      ");
  BaseAccountRecord{"04010000170"}.Encode(out);
  EXPECT_EQ(out, "0401000017");
}

TEST(CounterEntryRecord, TypeThenAccount) {
  const CounterEntryRecord r = CounterEntryRecord::Decode(std::string("V 0501000002"));
  EXPECT_EQ(r.counter_type, "V ");
  EXPECT_EQ(r.counter_account, "0501000002");
  std::string out(12, '\0');
  CounterEntryRecord{"A", "07"}.Encode(out);
  EXPECT_EQ(out, "A 07        ");
}

TEST(TableRecords, RoundTripKeepsEveryByte) {
  std::mt19937_64 rng(basic::TestSeed());
  for (int i = 0; i < 200; ++i) {
    std::string base(BaseAccountRecord::kLength, '\0'), counter(CounterEntryRecord::kLength, '\0');
    for (char& c : base) c = static_cast<char>(rng() & 0xFF);
    for (char& c : counter) c = static_cast<char>(rng() & 0xFF);
    std::string out1(base.size(), '\0'), out2(counter.size(), '\0');
    BaseAccountRecord::Decode(base).Encode(out1);
    CounterEntryRecord::Decode(counter).Encode(out2);
    ASSERT_EQ(out1, base) << i;
    ASSERT_EQ(out2, counter) << i;
  }
}

TEST(TableRecords, BufferOfAnotherLengthIsRefused) {
  for (std::size_t size : {9u, 11u, 12u}) {
    try {
      BaseAccountRecord::Decode(std::string(size, ' '));
      ADD_FAILURE() << size << " bytes read as a base account";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), kIllegalFunction);
    }
  }
  std::string ten(10, '#');
  try {
    CounterEntryRecord{}.Encode(ten);
    ADD_FAILURE() << "a counter entry written into 10 bytes";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), kIllegalFunction);
  }
  EXPECT_EQ(ten, std::string(10, '#'));
}

}  // namespace
}  // namespace suite::ledger
