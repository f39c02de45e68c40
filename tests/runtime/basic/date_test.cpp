#include "runtime/basic/date.h"

#include <gtest/gtest.h>

#include <ctime>
#include <random>
#include <tuple>

#include "runtime/basic/test_seed.h"

namespace suite::basic {
namespace {

TEST(CheckDate, ValidDatesComeBackUnchanged) {
  for (const char* d : {"29/02/00", "29/02/04", "29/02/96", "29/02/16", "29/02/20", "28/02/03",
                        "31/01/03", "30/04/03", "31/12/99", "01/01/00", "31/12/19"})
    EXPECT_EQ(CheckDate(d), d) << d;
}

TEST(CheckDate, InvalidDatesGiveErrore) {
  for (const char* d : {"29/02/03", "29/02/19", "31/04/03", "31/06/03", "00/01/03", "32/01/03",
                        "01/00/03", "01/13/03", "1/1/03", "1/01/03", " 1/01/03", "01/01/03 ",
                        "        ", "", "01-01-03", "01/01/2003", "0a/01/03", "01/01/0 "})
    EXPECT_EQ(CheckDate(d), "ERRORE") << '"' << d << '"';
}

TEST(DateKey, CenturyRulePinned) {
  struct Case {
    const char* date;
    const char* key;
  };
  const Case cases[] = {
      {"31/12/99", "19991231"}, {"01/01/00", "20000101"}, {"05/03/19", "20190305"},
      {"05/03/20", "19200305"}, {"01/01/19", "20190101"}, {"31/12/20", "19201231"},
      {"31/02/03", "20030231"},  // out of range but date-shaped: keeps its place
      {"", "00000000"},         {"        ", "00000000"}, {"1/1/03", "00000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(DateKey(c.date), c.key) << '"' << c.date << '"';
  EXPECT_LT(DateKey("31/12/99"), DateKey("01/01/00"));
  EXPECT_GT(DateKey("01/01/19"), DateKey("31/12/20"));  // 2019 after 1920
  EXPECT_LT(DateKey(""), DateKey("01/01/20"));          // no date before the first one
}

TEST(DateKey, OrdersLikeTheDates) {
  const unsigned seed = TestSeed();
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> year(1920, 2019), month(1, 12), day(1, 28);
  for (int i = 0; i < 5000; ++i) {
    const CivilDate a{year(rng), month(rng), day(rng)};
    const CivilDate b{year(rng), month(rng), day(rng)};
    const std::string ta = DateText(a), tb = DateText(b);
    ASSERT_EQ(CheckDate(ta), ta) << "seed " << seed;
    ASSERT_EQ(DateKey(ta) < DateKey(tb),
              std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day))
        << "seed " << seed << ' ' << ta << ' ' << tb;
    ASSERT_EQ(DateFromKey(DateKey(ta)), ta) << "seed " << seed;
  }
}

TEST(DateParts, YymmddAndKeyBack) {
  EXPECT_EQ(DateYymmdd("05/03/19"), "190305");
  EXPECT_EQ(DateYymmdd(""), "      ");
  EXPECT_EQ(DateYymmdd("05/03"), "  0305");
  EXPECT_EQ(DateFromKey("20190305"), "05/03/19");
  EXPECT_EQ(DateFromKey(""), "  /  /  ");
}

TEST(DateParts, CalendarTexts) {
  EXPECT_EQ(DateText({2003, 1, 5}), "05/01/03");
  EXPECT_EQ(DateText({1999, 12, 31}), "31/12/99");
  EXPECT_EQ(WorkDateText({2003, 1, 5}), "01-05-2003");
}

TEST(DateParts, LocalDateOfAMoment) {
  std::tm tm{};
  tm.tm_year = 2003 - 1900;
  tm.tm_mon = 6;
  tm.tm_mday = 15;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  const CivilDate d = LocalDate(std::chrono::system_clock::from_time_t(std::mktime(&tm)));
  EXPECT_EQ(std::tie(d.year, d.month, d.day), std::make_tuple(2003, 7, 15));
  const std::string today = DateText(Today());
  EXPECT_EQ(CheckDate(today), today);
}

}  // namespace
}  // namespace suite::basic
