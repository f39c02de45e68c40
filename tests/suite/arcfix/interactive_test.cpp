// arcfix on its screen, run as the executable under a key script.
#include <gtest/gtest.h>

#include <string>

#include "suite/arcfix/arcfix_process.h"

namespace suite::arcfix {
namespace {

// The line of a screen file (1-based).
std::string ScreenRow(const std::string& screen, int row) {
  size_t from = 0;
  for (int r = 1; r < row; ++r) from = screen.find('\n', from) + 1;
  return screen.substr(from, screen.find('\n', from) - from);
}

TEST_F(ArcfixTest, EditsARecordPickedFromTheFilteredList) {
  ASSERT_EQ(Script({"add", "CLI.TRK", "CODICE=C02", "NOME=ROSSI", "IMPORTO=1000.5"}).out, "1\n");
  ASSERT_EQ(Script({"add", "CLI.TRK", "CODICE=C01", "NOME=BIANCHI", "IMPORTO=12"}).out, "2\n");
  ASSERT_EQ(Script({"add", "CLI.TRK", "CODICE=A09", "NOME=VERDI", "IMPORTO=2000"}).out, "3\n");

  testkit::WriteFile(
      Root() / "block.txt",
      "DataDrive=F\nCompanyCode=01\nWorkDate=01-01-2003\nWorkstationNo=1\nScreenRows=25\n"
      "Colour(1)=15\nColour(2)=7\nColour(3)=14\nColour(4)=11\nColour(5)=1\n");
  testkit::WriteFile(Root() / "keys.txt",
                     "# the layout, then the filter (second choice)\n"
                     "CLI.TRK<Enter>\n"
                     "<Down><Enter>@A3<Lt>2000<Enter>\n"
                     "<Snap menu>\n"
                     "# the list in key 1 order, from the first key\n"
                     "<Up><Enter><Enter><Enter>\n"
                     "<Snap list>\n"
                     "<Down><Enter>\n"
                     "# the record form: the code as it is, a new name\n"
                     "<Enter><Del><Del><Del><Del><Del>NERI<Enter><Esc>\n"
                     "<Snap choice>\n"
                     "<Enter><Enter>\n"
                     "# back in the list: leave it, and end the work\n"
                     "<Esc>F<Enter>\n");
  std::filesystem::create_directories(Root() / "screens");
  env_["SUITE_BLOCK"] = (Root() / "block.txt").string();
  env_["SUITE_KEYS"] = (Root() / "keys.txt").string();
  env_["SUITE_SCREEN_DIR"] = (Root() / "screens").string();
  env_["SUITE_NO_CHAIN"] = "1";
  const testkit::ChildResult run = Run({});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "CHAIN RIRORUZ\n");

  const std::string menu = testkit::ReadFile(Root() / "screens" / "menu.txt");
  EXPECT_EQ(ScreenRow(menu, 9), " Filtro    : @A3<2000");
  const std::string list = testkit::ReadFile(Root() / "screens" / "list.txt");
  EXPECT_NE(ScreenRow(list, 5).find("SELEZIONE CLI.TRK"), std::string::npos) << list;
  EXPECT_NE(ScreenRow(list, 7).find("║► C01    BIANCHI"), std::string::npos) << list;
  EXPECT_NE(ScreenRow(list, 8).find("  C02    ROSSI"), std::string::npos) << list;
  EXPECT_EQ(ScreenRow(list, 9).find("A09"), std::string::npos) << "VERDI does not pass the filter";
  const std::string choice = testkit::ReadFile(Root() / "screens" / "choice.txt");
  EXPECT_NE(choice.find("Registra Modifiche"), std::string::npos) << choice;
  EXPECT_EQ(ScreenRow(choice, 7), " NOME                 NERI");
  EXPECT_EQ(ScreenRow(choice, 23),
            " Enter Campo Seguente   \u2191 \u2193 Campo   PgUp PgDn Pagina   Esc Fine   F1 Aiuto");
  EXPECT_NE(ScreenRow(choice, 4).find(" Record 1  -  CLI.TRK"), std::string::npos) << choice;
  EXPECT_NE(ScreenRow(choice, 4).find("Pag. 1/1"), std::string::npos) << choice;

  EXPECT_EQ(Script({"get", "CLI.TRK", "1"}).out, "1\tC02   \tNERI                \t1000.5\t\n");
  EXPECT_EQ(Script({"list", "CLI.TRK"}).out,
            "3\tA09   \tVERDI               \t2000\t\n2\tC01   \tBIANCHI             \t12\t\n"
            "1\tC02   \tNERI                \t1000.5\t\n");
}

}  // namespace
}  // namespace suite::arcfix
