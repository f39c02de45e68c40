// The main roads of the real programs in a real terminal, on a company
// written by mkcompany: the menu starts DAVUZARE, which totals the year and
// comes back; then VATCOMM, which appends the communication and hands it to
// the form program ZIDUZO, where the declarant and the settings entry are
// filled in and stored before Esc goes back to the menu.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/host_files.h"
#include "e2e/terminal.h"

namespace {

namespace fs = std::filesystem;
using e2e::Terminal;
using suite::testkit::ReadFile;

class ProgramsEndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    if (std::system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    std::string pattern = (fs::temp_directory_path() / "e2e_programs_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // The programs start each other from their own directory.
    for (const char* name : {"riroruz", "davuzare", "vatcomm", "ziduzo"})
      fs::copy_file(fs::path(SUITE_BIN_DIR) / name, dir_ / name);
    fs::create_directories(dir_ / "F");
    const std::string write = (fs::path(SUITE_BIN_DIR) / "mkcompany").string() + " --drive " +
                              (dir_ / "F").string() + " --entries 300 --seed 7 --menu-config " +
                              (dir_ / "menu.conf").string() + " >/dev/null";
    ASSERT_EQ(std::system(write.c_str()), 0);
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
  }

  std::string Command() const {
    return "env -u SUITE_KEYS -u SUITE_NO_CHAIN -u SUITE_SCREEN_DIR -u SUITE_KEYS_AT"
           " SUITE_DRIVE_F=" +
           (dir_ / "F").string() + " SUITE_MENU_CONFIG=" + (dir_ / "menu.conf").string() +
           " SUITE_BLOCK=" + (dir_ / "block.txt").string() + " " + (dir_ / "riroruz").string() +
           " 2>" + (dir_ / "stderr.txt").string() + "; echo EXIT=$? > " +
           (dir_ / "status.txt").string();
  }

  std::uintmax_t Size(const char* name) const { return fs::file_size(dir_ / "F" / name); }

  fs::path dir_;
};

// True for a file of zero bytes only (or none at all).
bool AllZero(const std::string& bytes) {
  return bytes.find_first_not_of('\0') == std::string::npos;
}

TEST_F(ProgramsEndToEnd, DavuzareThenVatcommAndTheFormFromTheMenu) {
  ASSERT_TRUE(AllZero(ReadFile(dir_ / "F" / "PROGV01.SYS")));
  Terminal t(dir_);
  ASSERT_TRUE(t.Start(Command()));
  ASSERT_TRUE(t.WaitFor("Scelta Azienda")) << t.Screen();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("Scelta Programma")) << t.Screen();

  // DAVUZARE, the eleventh entry: the whole year, every register, with the
  // initialisation.
  t.Keys("Down Down Down Down Down Down Down Down Down Down Enter");
  ASSERT_TRUE(t.WaitFor("A G G I O R N A M E N T O   A L L E G A T I")) << t.Screen();
  ASSERT_TRUE(t.WaitFor("Data Iniziale")) << t.Screen();
  t.Keys("Enter");  // 01/01/03
  t.Keys("Enter");  // 31/12/03
  t.Keys("Enter");  // register "."
  ASSERT_TRUE(t.WaitFor("Effettuo Aggiornamento")) << t.Screen();
  t.Keys("Enter");  // S
  ASSERT_TRUE(t.WaitFor("Eseguo Inizializzazione")) << t.Screen();
  t.Keys("Enter");                                         // S
  ASSERT_TRUE(t.WaitFor("Scelta Azienda")) << t.Screen();  // back in the menu
  EXPECT_FALSE(AllZero(ReadFile(dir_ / "F" / "PROGV01.SYS")));

  // VATCOMM, two entries further down.
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("Scelta Programma")) << t.Screen();
  t.Keys("Down Down Enter");
  ASSERT_TRUE(t.WaitFor("GENERAZIONE MODELLO COMUNICAZIONE ANNUALE DATI IVA")) << t.Screen();
  ASSERT_TRUE(t.WaitFor("Confermi (S/N)")) << t.Screen();
  t.Keys("x");  // anything but S or N is ignored
  t.Keys("s");
  ASSERT_TRUE(t.WaitFor("Comunicazione N. 1")) << t.Screen();  // the form program
  ASSERT_TRUE(t.WaitFor("F5 Genera File Telematico")) << t.Screen();
  EXPECT_EQ(Size("IVAAN01.DAT"), 200u);

  // The declarant's fiscal code (the fourth field) and the settings entry
  // (the last), stored with F2.
  t.Keys("Enter Down Down Down RSSMRA85T10A562S Enter");
  t.Keys("Down Down Down Down Down Down Down Down Down 1 Enter");
  t.Keys("F2");
  ASSERT_TRUE(t.WaitFor("Registrata")) << t.Screen();
  const std::string record = ReadFile(dir_ / "F" / "IVAAN01.DAT");
  ASSERT_EQ(record.size(), 200u);
  EXPECT_EQ(record.substr(7, 16), "RSSMRA85T10A562S");
  EXPECT_EQ(record.substr(160, 2), "1 ");

  // Esc: back to the menu, and the end of the day.
  t.Keys("Escape");
  ASSERT_TRUE(t.WaitFor("Scelta Azienda")) << t.Screen();
  t.Keys("Escape");
  ASSERT_TRUE(t.WaitFor("Confermi (S/N)")) << t.Screen();
  t.Keys("s");
  ASSERT_TRUE(t.WaitForFile(dir_ / "status.txt")) << t.Screen();
  EXPECT_EQ(ReadFile(dir_ / "status.txt"), "EXIT=0\n") << ReadFile(dir_ / "stderr.txt");
}

}  // namespace
