#include "shared/statements.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "common/error_of.h"
#include "runtime/error.h"

namespace suite::shared {
namespace {

using testkit::ErrorOf;

TEST(Statements, AnIndexThatWillNotOpenIsNotFoundOnlyForAFileWithRecords) {
  struct Case {
    std::int64_t records;
    std::int16_t index_status;
    int error;
  };
  const Case cases[] = {
      {0, 0, 0},
      {0, 7, 0},  // an empty file has nothing to find through its index
      {5, 0, 0},
      {5, 7, kFileNotFound},
      {1, -1, kFileNotFound},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ErrorOf([&] { RequireIndex(c.records, c.index_status, "F:MOV301.DAT"); }), c.error)
        << c.records << " records, index status " << c.index_status;
}

TEST(Statements, PatientlyRetriesAConflictAndNothingElse) {
  int runs = 0;
  Patiently([&] {
    if (++runs < 3) Raise(kPermissionDenied, "locked for a moment");
  });
  EXPECT_EQ(runs, 3);

  runs = 0;
  EXPECT_EQ(ErrorOf([&] { Patiently([&] { ++runs, Raise(kDiskFull, "full"); }); }), kDiskFull);
  EXPECT_EQ(runs, 1);

  // A lock held longer than the patience goes on to the error box.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ErrorOf([&] { Patiently([] { Raise(kPermissionDenied, "held"); }); }),
            kPermissionDenied);
  EXPECT_GE(std::chrono::steady_clock::now() - start, kLockPatience);
}

}  // namespace
}  // namespace suite::shared
