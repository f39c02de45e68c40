/*
 * Checks that a table of fixed screen texts is drawn at its places in the selected colour, cut at
 * the last column, and that an entry can be found by its position. Both tests read the same
 * constant table.
 */
#include "shared/screen_table.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/screen/screen.h"

namespace suite::shared {
namespace {

constexpr ScreenText kStartDate{7, 6, "Data Iniziale"};
constexpr ScreenText kScreen[] = {
    kStartDate,
    {9, 6, "Data Finale  "},
    {7, 48, "Eseguo Inizializzazione  ?"},
    {11, 48, "Clienti da Inizializzare :"},
    {25, 70, "Societ\x85 e oltre"},  // past column 80: cut there
};

TEST(ScreenTable, DrawsEveryTextAtItsPlace) {
  screen::Screen screen;
  screen.SetTextColour(14);
  DrawScreen(screen, kScreen);
  for (const ScreenText& t : kScreen) {
    SCOPED_TRACE(std::string(t.text));
    // The text at column 70 has 15 characters, but only the 11 in columns 70 to 80 are compared.
    for (int i = 0; i < static_cast<int>(t.text.size()) && t.column + i <= screen::kColumns; ++i) {
      // The cast matters for bytes such as 0x85, which a signed char would make negative.
      EXPECT_EQ(screen.At(t.row, t.column + i).ch, static_cast<unsigned char>(t.text[i]));
      EXPECT_EQ(screen.At(t.row, t.column + i).attr & 15, 14) << "in the selected colour";
    }
  }
  // The first text fills columns 6 to 18, so 29 blanks lead up to column 48.
  EXPECT_EQ(screen.RowText(7), std::string(5, ' ') + "Data Iniziale" + std::string(29, ' ') +
                                   "Eseguo Inizializzazione  ?");
  EXPECT_EQ(screen.RowText(25), std::string(69, ' ') + "Societ\xC3\xA0 e o");
  EXPECT_EQ(screen.RowText(8), "") << "nothing between the rows";
}

TEST(ScreenTable, PlacesFollowFromTheTable) {
  // The end column is the first one after the text: 6 + 13 = 19.
  static_assert(kStartDate.EndColumn() == 19);
  EXPECT_EQ(TextAt(kScreen, 9, 6), &kScreen[1]);
  EXPECT_EQ(TextAt(kScreen, 7, 48)->text, "Eseguo Inizializzazione  ?");
  // Only an exact start matches; column 7 lies inside the first text and finds nothing.
  EXPECT_EQ(TextAt(kScreen, 7, 7), nullptr);
}

}  // namespace
}  // namespace suite::shared
