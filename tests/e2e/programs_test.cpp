// The main roads of the real programs in a real terminal, on a company
// written by mkcompany: the menu starts DAVUZARE, which totals the year and
// comes back; then VATCOMM, which appends the communication and hands it to
// the form program ZIDUZO, where the declarant and the settings entry are
// filled in and stored before Esc goes back to the menu; VATCLOSE,
// provisional and final, printing to a file and through a pipe.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/hanging_command.h"
#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "e2e/terminal.h"

namespace suite {
namespace {

namespace fs = std::filesystem;
using testkit::ReadFile;

class ProgramsEndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    if (std::system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    // The programs start each other from their own directory.
    for (const char* name : {"riroruz", "davuzare", "vatcomm", "vatclose", "ziduzo", "arcfix"})
      fs::copy_file(fs::path(SUITE_BIN_DIR) / name, dir_ / name);
    fs::create_directories(dir_ / "F");
    const std::string write = (fs::path(SUITE_BIN_DIR) / "mkcompany").string() + " --drive " +
                              (dir_ / "F").string() + " --entries 2000 --seed 7 --menu-config " +
                              (dir_ / "menu.conf").string() + " >/dev/null";
    ASSERT_EQ(std::system(write.c_str()), 0);
  }

  std::string Command() const {
    return "env -u SUITE_KEYS -u SUITE_NO_CHAIN -u SUITE_SCREEN_DIR -u SUITE_KEYS_AT"
           " SUITE_PRINTER='" +
           printer_ + "' SUITE_DRIVE_F=" + (dir_ / "F").string() +
           " SUITE_MENU_CONFIG=" + (dir_ / "menu.conf").string() +
           " SUITE_BLOCK=" + (dir_ / "block.txt").string() + " " + (dir_ / "riroruz").string() +
           " 2>" + (dir_ / "stderr.txt").string() + "; echo EXIT=$? > " +
           (dir_ / "status.txt").string();
  }

  std::uintmax_t Size(const char* name) const { return fs::file_size(dir_ / "F" / name); }

  // The menu started, the company chosen and "Chiusura Iva Annuale" run, up
  // to its closing-type question.
  void OpenVatclose(Terminal& t) {
    ASSERT_TRUE(t.Start(Command()));
    ASSERT_TRUE(t.WaitFor("Scelta Azienda")) << t.Screen();
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("Scelta Programma")) << t.Screen();
    t.Keys("Down Down Down Down Down Down Down Down Down Down Down Enter");
    ASSERT_TRUE(t.WaitFor("C H I U S U R A   I V A   A N N U A L E")) << t.Screen();
    ASSERT_TRUE(t.WaitFor("chiusura (D)efinitiva o (P)rovvisoria ?")) << t.Screen();
  }

  // Record 14 of the settings file: the pro-rata setting.
  std::int16_t ProRata() const {
    const std::string bytes = ReadFile(dir_ / "F" / "POINT01.SYS");
    return static_cast<std::int16_t>(static_cast<unsigned char>(bytes.at(26)) |
                                     static_cast<unsigned char>(bytes.at(27)) << 8);
  }

  testkit::ScratchDir dir_{"e2e_programs"};
  std::string printer_ = "/dev/null";
};

// True for a file of zero bytes only (or none at all).
bool AllZero(const std::string& bytes) {
  return bytes.find_first_not_of('\0') == std::string::npos;
}

TEST_F(ProgramsEndToEnd, DavuzareThenVatcommAndTheFormFromTheMenu) {
  ASSERT_TRUE(AllZero(ReadFile(dir_ / "F" / "PROGV01.SYS")));
  Terminal t;
  ASSERT_TRUE(t.Start(Command()));
  ASSERT_TRUE(t.WaitFor("Scelta Azienda")) << t.Screen();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("Scelta Programma")) << t.Screen();

  // DAVUZARE, the eleventh entry: the whole year, every register, with the
  // initialisation.
  t.Keys("Down Down Down Down Down Down Down Down Down Down Enter");
  ASSERT_TRUE(t.WaitFor("A G G I O R N A M E N T O   A L L E G A T I")) << t.Screen();
  ASSERT_TRUE(t.WaitFor("Data Iniziale")) << t.Screen();
  // F1 at the first date: the help window over the dialogue, and Esc gives
  // the screen back with the field as it stood.
  const std::string dialogue = t.Screen();
  t.Keys("F1");
  ASSERT_TRUE(t.WaitFor("Aiuto - DAVUZARE 94.2")) << t.Screen();
  EXPECT_NE(t.Screen().find("Data Iniziale: la data di registrazione"), std::string::npos)
      << t.Screen();
  t.Keys("Escape");
  ASSERT_TRUE(t.WaitFor("Aiuto - DAVUZARE", false)) << t.Screen();
  EXPECT_EQ(t.Screen(), dialogue);
  t.Keys("Enter");  // 01/01/03
  t.Keys("Enter");  // 31/12/03
  t.Keys("Enter");  // register "."
  ASSERT_TRUE(t.WaitFor("Effettuo Aggiornamento")) << t.Screen();
  t.Keys("Enter");  // S
  ASSERT_TRUE(t.WaitFor("Eseguo Inizializzazione")) << t.Screen();
  t.Keys("Enter");  // S
  // Back in the menu, on the program list, with what DAVUZARE did.
  ASSERT_TRUE(t.WaitFor("DAVUZARE: aggiornati ")) << t.Screen();
  ASSERT_TRUE(t.WaitFor("Scelta Programma")) << t.Screen();
  EXPECT_FALSE(AllZero(ReadFile(dir_ / "F" / "PROGV01.SYS")));

  // VATCOMM, two entries further down.
  t.Keys("Down Down Enter");
  ASSERT_TRUE(t.WaitFor("GENERAZIONE MODELLO COMUNICAZIONE ANNUALE DATI IVA")) << t.Screen();
  ASSERT_TRUE(t.WaitFor("Confermi (S/N)")) << t.Screen();
  t.Keys("x");  // anything but S or N is ignored
  t.Keys("s");
  ASSERT_TRUE(t.WaitFor("Comunicazione N. 1")) << t.Screen();  // the form program
  ASSERT_TRUE(t.WaitFor("F5 Telematico  F6 Quadratura")) << t.Screen();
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

  // Esc: back to the menu, which says what the form did last, and the end
  // of the day.
  t.Keys("Escape");
  ASSERT_TRUE(t.WaitFor("ZIDUZO: comunicazione n. 1 registrata")) << t.Screen();
  t.Keys("Escape");
  ASSERT_TRUE(t.WaitFor("Scelta Azienda")) << t.Screen();
  t.Keys("Escape");
  ASSERT_TRUE(t.WaitFor("Confermi (S/N)")) << t.Screen();
  t.Keys("s");
  ASSERT_TRUE(t.WaitForFile(dir_ / "status.txt")) << t.Screen();
  EXPECT_EQ(ReadFile(dir_ / "status.txt"), "EXIT=0\n") << ReadFile(dir_ / "stderr.txt");
}

// VATCLOSE, the twelfth entry: a provisional closing printed to a file, the
// menu left; then, in a new day, a final closing piped to a command.
TEST_F(ProgramsEndToEnd, VatcloseProvisionalToAFileThenFinalThroughAPipe) {
  const std::int16_t demo_setting = ProRata();
  ASSERT_NE(demo_setting, 0);
  printer_ = (dir_ / "stampa.txt").string();
  {
    Terminal t;
    OpenVatclose(t);
    if (HasFatalFailure()) return;
    t.Keys("p");
    ASSERT_TRUE(t.WaitFor("Seleziona Dispositivo di Stampa...Premi Enter")) << t.Screen();
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("VATCLOSE: chiusura provvisoria")) << t.Screen();  // back in the menu
    EXPECT_EQ(ProRata(), demo_setting);
    const std::string print = ReadFile(dir_ / "stampa.txt");
    EXPECT_NE(print.find("DICHIARAZIONE IVA ANNUALE"), std::string::npos);
    EXPECT_EQ(print.back(), '\f');
    t.Keys("Escape");
    ASSERT_TRUE(t.WaitFor("Scelta Azienda")) << t.Screen();
    t.Keys("Escape");
    ASSERT_TRUE(t.WaitFor("Confermi")) << t.Screen();
    t.Keys("S");
    ASSERT_TRUE(t.WaitForFile(dir_ / "status.txt")) << t.Screen();
  }
  fs::remove(dir_ / "status.txt");
  fs::remove(dir_ / "block.txt");  // a new day: the menu opens on its first entry
  printer_ = "|cat > " + (dir_ / "piped.txt").string();
  Terminal t;
  OpenVatclose(t);
  if (HasFatalFailure()) return;
  t.Keys("D");
  ASSERT_TRUE(t.WaitFor("Seleziona Dispositivo di Stampa...Premi Enter")) << t.Screen();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("VATCLOSE: chiusura definitiva, pro-rata " + std::to_string(ProRata())))
      << t.Screen();
  EXPECT_NE(ProRata(), demo_setting);  // the demo's journal gives another value
  EXPECT_GT(ProRata(), 0);
  EXPECT_LE(ProRata(), 100);  // a percentage of VAT deducted
  const std::string piped = ReadFile(dir_ / "piped.txt");
  EXPECT_NE(piped.find("DICHIARAZIONE IVA ANNUALE"), std::string::npos);
  EXPECT_NE(piped.find("Cessioni di Beni e Servizi a Soggetti Iva"), std::string::npos);
}

// VATCLOSE printing to a command that hangs: the screen says so, Esc stops
// the command, and Enter in the error box retries the print, which lands.
TEST_F(ProgramsEndToEnd, VatcloseOnAHangingPrinterEscStopsItAndTheRetryPrints) {
  const fs::path pids = dir_ / "pids";
  const fs::path piped = dir_ / "piped.txt";
  suite::testkit::WriteFile(
      dir_ / "hang.sh", "#!/bin/sh\n" + suite::testkit::HangingCommand(pids, false, piped) + "\n");
  fs::permissions(dir_ / "hang.sh", fs::perms::owner_all);
  printer_ = "|" + (dir_ / "hang.sh").string();
  Terminal t;
  OpenVatclose(t);
  if (HasFatalFailure()) return;
  t.Keys("p");
  ASSERT_TRUE(t.WaitFor("Seleziona Dispositivo di Stampa...Premi Enter")) << t.Screen();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("Stampa in corso... (Esc per interrompere)")) << t.Screen();
  const std::vector<pid_t> started = suite::testkit::HangingPids(pids);
  ASSERT_EQ(started.size(), 2u);
  t.Keys("Escape");
  ASSERT_TRUE(t.WaitFor("Stampante Spenta o senza Carta")) << t.Screen();
  for (const pid_t pid : started) EXPECT_TRUE(suite::testkit::EventuallyGone(pid)) << pid;
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("VATCLOSE: chiusura provvisoria")) << t.Screen();  // printed, back
  EXPECT_NE(ReadFile(piped).find("DICHIARAZIONE IVA ANNUALE"), std::string::npos);
  t.Keys("Escape");
  ASSERT_TRUE(t.WaitFor("Scelta Azienda")) << t.Screen();
  t.Keys("Escape");
  ASSERT_TRUE(t.WaitFor("Confermi")) << t.Screen();
  t.Keys("S");
  ASSERT_TRUE(t.WaitForFile(dir_ / "status.txt")) << t.Screen();
  EXPECT_EQ(ReadFile(dir_ / "status.txt"), "EXIT=0\n") << ReadFile(dir_ / "stderr.txt");
}

// Blocks of the rebuild bar on a screen captured as UTF-8.
int BarBlocks(const std::string& screen) {
  int blocks = 0;
  for (std::size_t at = screen.find("\u2588"); at != std::string::npos;
       at = screen.find("\u2588", at + 1))
    ++blocks;
  return blocks;
}

// The archive utility rebuilds the journal's index: the terminal shows the
// box while the records are read, with the bar part way, not only the
// screen before and the result after.
TEST_F(ProgramsEndToEnd, RebuildShowsItsBoxAndTheBarGrowing) {
  // The journal's records 500 times over: a rebuild long enough to watch.
  const fs::path journal = dir_ / "F" / "MOV301.DAT";
  const std::string records = ReadFile(journal);
  ASSERT_FALSE(records.empty());
  {
    std::ofstream out(journal, std::ios::binary | std::ios::trunc);
    for (int i = 0; i < 500; ++i) out << records;
  }
  std::ofstream(dir_ / "block.txt") << "DataDrive=F\nCompanyCode=01\nWorkDate=12-31-2003\n"
                                       "WorkstationNo=1\n";
  Terminal t;
  ASSERT_TRUE(t.Start(
      "env -u SUITE_KEYS -u SUITE_NO_CHAIN -u SUITE_SCREEN_DIR -u SUITE_KEYS_AT"
      " SUITE_DRIVE_F=" +
      (dir_ / "F").string() + " SUITE_MENU_CONFIG=" + (dir_ / "menu.conf").string() +
      " SUITE_BLOCK=" + (dir_ / "block.txt").string() + " " + (dir_ / "arcfix").string() + " 2>" +
      (dir_ / "stderr.txt").string() + "; echo EXIT=$? > " + (dir_ / "status.txt").string()));
  ASSERT_TRUE(t.WaitFor("Tracciato")) << t.Screen();
  t.Keys("MOV.TRK Enter");
  ASSERT_TRUE(t.WaitFor("Ricostruzione Indici")) << t.Screen();
  t.Keys("Down Down Down Enter");

  bool box = false;
  int part_way = 0;  // a bar seen neither empty nor full
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  std::string screen;
  while (std::chrono::steady_clock::now() < limit) {
    screen = t.Screen();
    if (screen.find("Indici Ricostruiti") != std::string::npos) break;
    if (screen.find("MOV301.DAT") != std::string::npos &&
        screen.find("Records") != std::string::npos) {
      box = true;
      const int blocks = BarBlocks(screen);
      if (blocks > 0 && blocks < 70) part_way = blocks;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(box) << screen;
  EXPECT_GT(part_way, 0) << screen;
  ASSERT_TRUE(t.WaitFor("Indici Ricostruiti")) << t.Screen();
  EXPECT_EQ(BarBlocks(t.Screen()), 0) << "the box is gone";
  t.Keys("Enter");
  t.Keys("Escape");  // leaves the archive menu
  ASSERT_TRUE(t.WaitFor("Tracciato")) << t.Screen();
  t.Keys("Escape");  // the end of the work: back to the menu, which ends the day
  ASSERT_TRUE(t.WaitFor("Scelta Programma")) << t.Screen();
  t.Keys("Escape");
  ASSERT_TRUE(t.WaitFor("Scelta Azienda")) << t.Screen();
  t.Keys("Escape");
  ASSERT_TRUE(t.WaitFor("Confermi (S/N)")) << t.Screen();
  t.Keys("s");
  ASSERT_TRUE(t.WaitForFile(dir_ / "status.txt")) << t.Screen();
  EXPECT_EQ(ReadFile(dir_ / "status.txt"), "EXIT=0\n") << ReadFile(dir_ / "stderr.txt");
}

}  // namespace
}  // namespace suite
