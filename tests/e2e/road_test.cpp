// The year-end road as a new user takes it, in a real terminal, on a
// company written by mkcompany: the annex update, the final closing, the
// communication completed in the form program and sent to the telematic
// file, then a second communication appended to the same file; and the
// company tables the VAT programs read, changed from the menu.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "e2e/terminal.h"

namespace suite {
namespace {

namespace fs = std::filesystem;
using testkit::ReadFile;

constexpr std::size_t kTelematicRecord = 1900;
constexpr std::size_t kCommunicationRecord = 200;
constexpr const char* kDeclarant = "RSSMRA85T10A562S";

// Where the menu's program list starts, counted in Down keys from the top.
constexpr int kVatCodesEntry = 1;
constexpr int kBaseAccountsEntry = 4;
constexpr int kCounterEntriesEntry = 6;
constexpr int kDavuzareEntry = 10;

std::string Downs(int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += "Down ";
  return keys;
}

std::vector<std::string> Split(const std::string& line, char mark) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at; (at = line.find(mark, from)) != std::string::npos; from = at + 1)
    parts.push_back(line.substr(from, at - from));
  parts.push_back(line.substr(from));
  return parts;
}

// A double of the communication record, as the files hold it
// (little-endian IEEE, as the host's own).
double DoubleAt(const std::string& record, std::size_t offset) {
  double value = 0;
  std::memcpy(&value, record.data() + offset, sizeof value);
  return value;
}

// Record 14 of the settings file, the pro-rata setting (little-endian).
std::int16_t ProRataSetting(const fs::path& drive) {
  const std::string bytes = ReadFile(drive / "POINT01.SYS");
  return static_cast<std::int16_t>(static_cast<unsigned char>(bytes.at(26)) |
                                   static_cast<unsigned char>(bytes.at(27)) << 8);
}

// The VAT of the year's purchases as the annex update totalled it: the sum
// of ProgVat over the records of PROGA.
double PurchasesVat(const fs::path& drive) {
  const std::string bytes = ReadFile(drive / "PROGA01.SYS");
  double vat = 0;
  for (std::size_t at = 0; at + 16 <= bytes.size(); at += 16) vat += DoubleAt(bytes, at + 8);
  return vat;
}

// A figure as record B carries it: the whole number right-aligned in 11.
std::string Figure(double value) {
  const std::string digits = std::to_string(std::llround(value));
  return std::string(11 - digits.size(), ' ') + digits;
}

class RoadEndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    if (std::system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    // The programs start each other from their own directory.
    for (const char* name :
         {"riroruz", "setupco", "davuzare", "vatclose", "vatcomm", "ziduzo", "vatfile", "arcfix"})
      fs::copy_file(fs::path(SUITE_BIN_DIR) / name, dir_ / name);
    fs::create_directories(dir_ / "F");
    ASSERT_EQ(std::system((Bin("mkcompany") + " --drive " + (dir_ / "F").string() +
                           " --entries 2000 --seed 7 --menu-config " +
                           (dir_ / "menu.conf").string() + " >/dev/null")
                              .c_str()),
              0);
  }

  static std::string Bin(const char* name) { return (fs::path(SUITE_BIN_DIR) / name).string(); }

  std::string Environment() const {
    return "env -u SUITE_KEYS -u SUITE_NO_CHAIN -u SUITE_SCREEN_DIR -u SUITE_KEYS_AT"
           " SUITE_PRINTER=" +
           Quoted((dir_ / "stampa.txt").string()) + " SUITE_DRIVE_F=" + (dir_ / "F").string() +
           " SUITE_MENU_CONFIG=" + (dir_ / "menu.conf").string() +
           " SUITE_BLOCK=" + (dir_ / "block.txt").string() + " ";
  }

  std::string Menu() const {
    return Environment() + (dir_ / "riroruz").string() + " 2>" + (dir_ / "stderr.txt").string() +
           "; echo EXIT=$? > " + (dir_ / "status.txt").string();
  }

  // arcfix in script mode, one line per record.
  std::vector<std::string> Arcfix(const std::string& args) const {
    std::vector<std::string> lines =
        Split(Output("cd " + dir_.path().string() + " && " + Environment() +
                     "./arcfix --drive F --company 01 --year 2003 " + args),
              '\n');
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
  }

  // Company chosen, the program list shown.
  static void ToProgramList(Terminal& t) {
    ASSERT_TRUE(t.WaitFor("Scelta Azienda")) << t.Screen();
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("Scelta Programma")) << t.Screen();
  }

  // Back from a program: the menu on the company's program list, with what
  // the program did on its status line (row 24) when it said (`summary`).
  static void BackOnProgramList(Terminal& t, const std::string& summary = {}) {
    ASSERT_TRUE(t.WaitFor("Scelta Programma")) << t.Screen();
    ASSERT_TRUE(t.WaitFor("Azienda 01")) << t.Screen();
    if (summary.empty()) return;
    ASSERT_TRUE(t.WaitFor(summary)) << t.Screen();
    const std::vector<std::string> rows = Split(t.Screen(), '\n');
    ASSERT_GE(rows.size(), 24u);
    EXPECT_TRUE(rows[23].starts_with(summary)) << t.Screen();
  }

  // From the program list: the company list, then the end of the day.
  static void EndOfDay(Terminal& t, const fs::path& status) {
    ASSERT_TRUE(t.WaitFor("Scelta Programma")) << t.Screen();
    t.Keys("Escape");
    ASSERT_TRUE(t.WaitFor("Scelta Azienda")) << t.Screen();
    t.Keys("Escape");
    ASSERT_TRUE(t.WaitFor("Confermi (S/N)")) << t.Screen();
    t.Keys("s");
    ASSERT_TRUE(t.WaitForFile(status)) << t.Screen();
  }

  // From the menu's program list (`keys_to_vatcomm` move its cursor onto
  // VATCOMM):
  // communication `number`, completed in the form and sent to the
  // telematic file under the proposed name, appended when the file is
  // there; back in the form, marked as sent, and Esc to the menu.
  void CommunicationToTheFile(Terminal& t, const std::string& keys_to_vatcomm, int number,
                              bool appended) {
    t.Keys(keys_to_vatcomm + "Enter");
    ASSERT_TRUE(t.WaitFor("GENERAZIONE MODELLO COMUNICAZIONE ANNUALE DATI IVA")) << t.Screen();
    ASSERT_TRUE(t.WaitFor("Confermi (S/N)")) << t.Screen();
    t.Keys("s");
    ASSERT_TRUE(t.WaitFor("Comunicazione N. " + std::to_string(number))) << t.Screen();
    ASSERT_TRUE(t.WaitFor("Trasmessa: NO")) << t.Screen();
    // The declarant's fiscal code (the fourth field) and the settings entry
    // (the last), stored with F2.
    t.Keys(std::string("Enter Down Down Down ") + kDeclarant + " Enter");
    t.Keys(Downs(9) + "1 Enter");
    t.Keys("F2");
    ASSERT_TRUE(t.WaitFor("Registrata")) << t.Screen();

    t.Keys("F5");
    ASSERT_TRUE(t.WaitFor("GENERAZIONE FILE COMUNICAZIONE IVA ANNUALE")) << t.Screen();
    ASSERT_TRUE(t.WaitFor("Directory: F:\\IVC\\")) << t.Screen();
    ASSERT_TRUE(t.WaitFor("DA001-03.IVC")) << t.Screen();
    t.Keys("Enter");  // the proposed name
    if (appended) {
      ASSERT_TRUE(t.WaitFor("Aggiungi la Dichiarazione al file")) << t.Screen();
      t.Keys("Enter");  // append, the first choice
      // The file holds this company's communication of the same year.
      ASSERT_TRUE(t.WaitFor("Comunicazione già presente nel file: aggiungere ? (S/N)"))
          << t.Screen();
      t.Keys("s");
    }
    ASSERT_TRUE(t.WaitFor("Confermi (S/N) ?")) << t.Screen();
    t.Keys("S");
    ASSERT_TRUE(t.WaitFor("C O M U N I C A Z I O N E")) << t.Screen();
    ASSERT_TRUE(t.WaitFor("Trasmessa: SI")) << t.Screen();
    ASSERT_TRUE(t.WaitFor("Comunicazione N. " + std::to_string(number))) << t.Screen();
    t.Keys("Escape");
    BackOnProgramList(t, std::string("VATFILE: F:\\IVC\\DA001-03.IVC scritto, ") +
                             (appended ? "2 comunicazioni" : "1 comunicazione"));
  }

  // The telematic file where the settings entry 1 sends it (field 34, a
  // directory on drive F).
  fs::path TelematicFile() const {
    const std::vector<std::string> entry = Split(Arcfix("get TEL-TAB.TRK 1").at(0), '\t');
    std::string directory = entry.at(34);
    directory.erase(directory.find_last_not_of(' ') + 1);
    EXPECT_EQ(directory.substr(0, 3), "F:\\");
    fs::path path = dir_ / "F";
    for (const std::string& part : Split(directory.substr(3), '\\'))
      if (!part.empty()) path /= part;
    return path / "DA001-03.IVC";
  }

  // The VAT codes index: opened, Z9 looked up, its keys counted.
  std::string LookUpZ9() const {
    return Output("printf 'O\\\\F:\\\\TABIVA\\\\2\\nS\\\\1\\\\2\\\\Z9\\nT\\\\2\\n' | " +
                  Environment() + Bin("dbcmd"));
  }

  // The VAT codes table from the menu's program list, its cursor on the
  // VAT codes entry; the table's cursor on the code column of row 21 (page
  // 2 holds rows 14 to 26).
  static void OpenVatCodesOnRow21(Terminal& t) {
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("Pag.    1")) << t.Screen();
    t.Keys("PgDn");
    ASSERT_TRUE(t.WaitFor("Pag.    2")) << t.Screen();
    t.Keys(Downs(7));
  }

  // The exit status of vatfile --check.
  int Check(const fs::path& file) const {
    const int status =
        std::system((Bin("vatfile") + " --check " + file.string() + " >/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  testkit::ScratchDir dir_{"e2e_road"};
};

TEST_F(RoadEndToEnd, YearEndToTheTelematicFileAndASecondCommunicationAppended) {
  Terminal t;
  ASSERT_TRUE(t.Start(Menu()));
  ToProgramList(t);
  EXPECT_NE(t.Screen().find("Data di lavoro 31/12/2003"), std::string::npos) << t.Screen();

  // DAVUZARE: the whole year, every register, with the initialisation.
  t.Keys(Downs(kDavuzareEntry) + "Enter");
  ASSERT_TRUE(t.WaitFor("A G G I O R N A M E N T O   A L L E G A T I")) << t.Screen();
  ASSERT_TRUE(t.WaitFor("Data Iniziale")) << t.Screen();
  t.Keys("Enter Enter Enter");  // 01/01/03, 31/12/03, register "."
  ASSERT_TRUE(t.WaitFor("Effettuo Aggiornamento")) << t.Screen();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("Eseguo Inizializzazione")) << t.Screen();
  t.Keys("Enter");

  // VATCLOSE, the next entry: a final closing, the summary to the printer
  // file.
  BackOnProgramList(t, "DAVUZARE: aggiornati ");
  t.Keys("Down Enter");
  ASSERT_TRUE(t.WaitFor("chiusura (D)efinitiva o (P)rovvisoria ?")) << t.Screen();
  t.Keys("D");
  ASSERT_TRUE(t.WaitFor("Seleziona Dispositivo di Stampa...Premi Enter")) << t.Screen();
  // The percentage of VAT deducted: 0 (rule off), 1 to 100, or 999
  // (nothing deductible), shown beside the setting it replaced.
  const std::int16_t pro_rata = ProRataSetting(dir_ / "F");
  EXPECT_TRUE(pro_rata == 0 || pro_rata == 999 || (pro_rata >= 1 && pro_rata <= 100)) << pro_rata;
  EXPECT_TRUE(t.WaitFor("Pro-rata: 80 -> " + std::to_string(pro_rata))) << t.Screen();
  t.Keys("Enter");
  BackOnProgramList(t, "VATCLOSE: chiusura definitiva, pro-rata " + std::to_string(pro_rata));
  EXPECT_NE(ReadFile(dir_ / "stampa.txt").find("DICHIARAZIONE IVA ANNUALE"), std::string::npos);

  // VATCOMM, the next entry, then the form and the file.
  CommunicationToTheFile(t, "Down ", 1, false);
  const fs::path file = TelematicFile();
  ASSERT_TRUE(fs::exists(file)) << file;
  EXPECT_EQ(Check(file), 0) << ReadFile(file).substr(0, 200);

  const std::string communications = ReadFile(dir_ / "F" / "IVAAN01.DAT");
  ASSERT_EQ(communications.size(), kCommunicationRecord);
  EXPECT_EQ(communications[162], '1');  // the transmitted mark
  std::string telematic = ReadFile(file);
  ASSERT_EQ(telematic.size(), 3 * kTelematicRecord);
  const std::string b = telematic.substr(kTelematicRecord, kTelematicRecord);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b.substr(1, 16), "02123970010     ");            // CompanyData 13
  EXPECT_EQ(b.substr(194, 4), communications.substr(0, 4));  // the tax year
  EXPECT_EQ(b.substr(217, 16), kDeclarant);
  // ActiveTotal, PassiveTotal, VatDue and VatDeducted: fields 8, 12, 18
  // and 19 of the communication.
  EXPECT_EQ(b.substr(246, 11), Figure(DoubleAt(communications, 36)));
  EXPECT_EQ(b.substr(290, 11), Figure(DoubleAt(communications, 36 + 4 * 8)));
  EXPECT_EQ(b.substr(378, 11), Figure(DoubleAt(communications, 36 + 10 * 8)));
  EXPECT_EQ(b.substr(389, 11), Figure(DoubleAt(communications, 36 + 11 * 8)));
  EXPECT_GT(DoubleAt(communications, 36), 0);
  // VatDeducted is the percentage of no more than the purchases' VAT.
  const double deducted = DoubleAt(communications, 36 + 11 * 8);
  const double purchases_vat = PurchasesVat(dir_ / "F");
  EXPECT_GT(purchases_vat, 0);
  if (pro_rata == 999) {
    EXPECT_EQ(deducted, 0);
  } else {
    const int percent = pro_rata == 0 ? 100 : pro_rata;
    EXPECT_LE(deducted, std::round(purchases_vat * percent / 100)) << pro_rata;
    EXPECT_GT(deducted, 0) << pro_rata;
  }

  // A second communication, appended to the same file; the menu came back
  // on the telematic entry, one below VATCOMM.
  CommunicationToTheFile(t, "Up ", 2, true);
  telematic = ReadFile(file);
  ASSERT_EQ(telematic.size(), 4 * kTelematicRecord);
  std::string types;
  for (std::size_t at = 0; at < telematic.size(); at += kTelematicRecord) types += telematic[at];
  EXPECT_EQ(types, "ABBZ");
  EXPECT_EQ(telematic.substr(3 * kTelematicRecord + 15, 9), "000000002");
  // Added as asked, and named by the check: one communication per taxpayer
  // and year.
  EXPECT_EQ(Check(file), 1);
  EXPECT_EQ(Output(Bin("vatfile") + " --check " + file.string()),
            "record 3: comunicazione ripetuta: codice fiscale 02123970010, anno \"" +
                communications.substr(0, 4) + "\", come il record 2\n");
  EXPECT_EQ(ReadFile(dir_ / "F" / "IVAAN01.DAT").size(), 2 * kCommunicationRecord);

  EndOfDay(t, dir_ / "status.txt");
  EXPECT_EQ(ReadFile(dir_ / "status.txt"), "EXIT=0\n") << ReadFile(dir_ / "stderr.txt");
}

// The VAT codes table gets a code from the menu, which is then changed
// and deleted; the archive utility and the index see each step. Then a cell of the first
// base-account table and one of the counter-entries are changed: only those bytes change in the
// files.
TEST_F(RoadEndToEnd, CompanyTablesChangedFromTheMenu) {
  const std::string accounts = ReadFile(dir_ / "F" / "TCONTI01.SYS");
  const std::string counters = ReadFile(dir_ / "F" / "TCPAR01.SYS");
  const std::size_t codes = Arcfix("list TABIVA.TRK").size();
  ASSERT_EQ(codes, 20u);
  ASSERT_EQ(accounts.substr(0, 10), "12010001  ");
  ASSERT_EQ(counters.substr(0, 12), "VM60010001  ");

  Terminal t;
  ASSERT_TRUE(t.Start(Menu()));
  ToProgramList(t);
  t.Keys(Downs(kVatCodesEntry) + "Enter");
  ASSERT_TRUE(t.WaitFor("T A B E L L E     A Z I E N D A L I")) << t.Screen();
  ASSERT_TRUE(t.WaitFor("Pag.    1")) << t.Screen();
  // Page 2 holds codes 14 to 20; the new one goes below them.
  t.Keys("PgDn");
  ASSERT_TRUE(t.WaitFor("Pag.    2")) << t.Screen();
  t.Keys(Downs(7) + "Z9 Enter 22 Enter 0 Enter");
  t.Keys("'ALIQUOTA PROVA 22%' Enter Enter 1 Enter");
  ASSERT_TRUE(t.WaitFor("ALIQUOTA PROVA 22%")) << t.Screen();
  t.Keys("Escape");  // leaving saves
  BackOnProgramList(t);

  const std::vector<std::string> listed = Arcfix("list TABIVA.TRK");
  EXPECT_EQ(listed.size(), codes + 1);
  bool found = false;
  for (const std::string& line : listed) {
    const std::vector<std::string> f = Split(line, '\t');
    if (f.at(1) == "Z9") {
      found = true;
      EXPECT_EQ(f.at(0), "21");
      EXPECT_EQ(f.at(2), "22");
      EXPECT_EQ(f.at(4).substr(0, 18), "ALIQUOTA PROVA 22%");
      EXPECT_EQ(f.at(6), "1");
    }
  }
  EXPECT_TRUE(found) << listed.size();
  // The index as the VAT programs look a code up.
  EXPECT_EQ(LookUpZ9(), "0\t0\n0\t21\n0\t21\n");

  // Changed: the new code's rate. The list opens on the entry run last.
  OpenVatCodesOnRow21(t);
  t.Keys("Enter 21 Enter");
  ASSERT_TRUE(t.WaitFor("Z9    21")) << t.Screen();
  t.Keys("Escape");
  BackOnProgramList(t);
  const std::vector<std::string> changed = Split(Arcfix("get TABIVA.TRK 21").at(0), '\t');
  EXPECT_EQ(changed.at(1), "Z9");
  EXPECT_EQ(changed.at(2), "21");

  // Deleted: the last row is left as blanks, the file keeps its length and
  // the index no longer knows the code.
  OpenVatCodesOnRow21(t);
  t.Keys("C-y");
  ASSERT_TRUE(t.WaitFor("ALIQUOTA PROVA", false)) << t.Screen();
  t.Keys("Escape");
  BackOnProgramList(t);
  EXPECT_EQ(Split(Arcfix("get TABIVA.TRK 21").at(0), '\t').at(1), "  ");
  EXPECT_EQ(LookUpZ9(), "0\t0\n10\t0\n0\t21\n");
  EXPECT_EQ(fs::file_size(dir_ / "F" / "TABIVA.SYS"), 21u * 40u);

  // The first base-account table: the first cell, the customers' first
  // account.
  t.Keys(Downs(kBaseAccountsEntry - kVatCodesEntry) + "Enter");
  ASSERT_TRUE(t.WaitFor("Conto Iniziale")) << t.Screen();
  ASSERT_TRUE(t.WaitFor("12010001")) << t.Screen();
  t.Keys("12010002 Enter");
  ASSERT_TRUE(t.WaitFor("12010002")) << t.Screen();
  t.Keys("Escape");
  BackOnProgramList(t);
  std::string expected = accounts;
  expected[7] = '2';
  EXPECT_EQ(ReadFile(dir_ / "F" / "TCONTI01.SYS"), expected);

  // The counter-entries: the account of the first type.
  t.Keys(Downs(kCounterEntriesEntry - kBaseAccountsEntry) + "Enter");
  ASSERT_TRUE(t.WaitFor("Contropartita")) << t.Screen();
  ASSERT_TRUE(t.WaitFor("60010001")) << t.Screen();
  t.Keys("Enter 60010009 Enter");
  ASSERT_TRUE(t.WaitFor("60010009")) << t.Screen();
  t.Keys("Escape");
  BackOnProgramList(t);
  expected = counters;
  expected[9] = '9';
  EXPECT_EQ(ReadFile(dir_ / "F" / "TCPAR01.SYS"), expected);

  EndOfDay(t, dir_ / "status.txt");
  EXPECT_EQ(ReadFile(dir_ / "status.txt"), "EXIT=0\n") << ReadFile(dir_ / "stderr.txt");
}

}  // namespace
}  // namespace suite
