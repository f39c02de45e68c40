// arcfix's script commands, run as the executable on a temporary drive.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ledger/catalogue.h"
#include "ledger/table_hold.h"
#include "ledger/vat_code.h"
#include "runtime/core/runtime.h"
#include "runtime/dos/files.h"
#include "shared/archive/archive_library.h"
#include "shared/frame.h"
#include "shared/hold_slots.h"
#include "suite/arcfix/arcfix_process.h"

namespace suite::arcfix {
namespace {

std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

// The lines of the three customers below, as list and get print them.
const std::string kRossi = "1\tC02   \tROSSI               \t1000.5\t01/03/02";
const std::string kBianchi = "2\tC01   \tBIANCHI             \t12\t";
const std::string kVerdi = "3\tA09   \tVERDI               \t2000\t";

class ScriptTest : public ArcfixTest {
 protected:
  void AddThree() {
    ASSERT_EQ(
        Script({"add", "CLI.TRK", "CODICE=C02", "NOME=ROSSI", "IMPORTO=1000.5", "DATA=01/03/02"})
            .out,
        "1\n");
    ASSERT_EQ(Script({"add", "CLI.TRK", "codice=C01", "2=BIANCHI", "IMPORTO=12"}).out, "2\n");
    ASSERT_EQ(Script({"add", "CLI.TRK", "1=A09", "NOME=VERDI", "3=2000"}).out, "3\n");
  }
  std::string List(std::vector<std::string> filters = {}) {
    std::vector<std::string> args = {"list", "CLI.TRK"};
    args.insert(args.end(), filters.begin(), filters.end());
    const testkit::ChildResult o = Script(args);
    EXPECT_EQ(o.status, 0) << o.err;
    return o.out;
  }
};

TEST_F(ScriptTest, ListsInKeyOrderUnderFilters) {
  AddThree();
  EXPECT_EQ(List(), Lines({kVerdi, kBianchi, kRossi}));
  EXPECT_EQ(List({"FILTER=@A3>=1000"}), Lines({kVerdi, kRossi}));
  EXPECT_EQ(List({"FILTER=@A3>=1000", "FILTER=$A2 && 'ros'"}), Lines({kRossi}));
  EXPECT_EQ(List({"FILTER=@A4>=20301"}), Lines({kRossi}));
  EXPECT_EQ(List({"FILTER=$A1='X'"}), "");

  const testkit::ChildResult unreadable = Script({"list", "CLI.TRK", "FILTER=@A3>'10'"});
  EXPECT_EQ(unreadable.status, 2);
  EXPECT_EQ(unreadable.out, "");
  EXPECT_NE(unreadable.err.find("filter cannot be read"), std::string::npos) << unreadable.err;
}

TEST_F(ScriptTest, GetRefusesRecordsOutOfRange) {
  AddThree();
  EXPECT_EQ(Script({"get", "CLI.TRK", "2"}).out, kBianchi + "\n");
  for (const char* rec : {"0", "4", "-1", "x", "1.5", "99999999999"}) {
    const testkit::ChildResult o = Script({"get", "CLI.TRK", rec});
    EXPECT_EQ(o.status, 2) << rec;
    EXPECT_EQ(o.out, "") << rec;
    EXPECT_NE(o.err.find("is not in the archive (1 to 3)"), std::string::npos) << o.err;
  }
}

TEST_F(ScriptTest, SetKeepsTheKeysInTheIndex) {
  AddThree();
  const testkit::ChildResult set = Script({"set", "CLI.TRK", "3", "CODICE=Z99", "NOME=Verdì"});
  ASSERT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(set.out, "");
  const std::string verdi = "3\tZ99   \tVerdì               \t2000\t";
  EXPECT_EQ(List(), Lines({kBianchi, kRossi, verdi}));
  // The name is kept in code page 437: "ì" is byte 141.
  const std::string data = testkit::ReadFile(Drive() / "CLI01.DAT");
  EXPECT_NE(data.find("Verd\x8D"), std::string::npos);
  // Key 2, the name, followed too: the old name is gone from it.
  EXPECT_EQ(Index("O\\F:CLI01\\1\nG\\2\\1\\VERD\nS\\2\\1\\VERDI\n"), "0\t0\n15\t3\n10\t0\n");
}

TEST_F(ScriptTest, RefusedValuesWriteNothing) {
  AddThree();
  const std::string before = testkit::ReadFile(Drive() / "CLI01.DAT");
  const std::vector<std::vector<std::string>> cases = {
      {"set", "CLI.TRK", "1", "IMPORTO=12,5"}, {"set", "CLI.TRK", "1", "NOME=X", "DATA=31/02/03"},
      {"set", "CLI.TRK", "1", "NESSUNO=1"},    {"set", "CLI.TRK", "1", "5=1"},
      {"set", "CLI.TRK", "1", "NOME=5 €"},     {"add", "CLI.TRK", "CODICE=C05", "IMPORTO=molto"},
      {"set", "CLI.TRK", "4", "NOME=X"},
  };
  for (const auto& args : cases) {
    const testkit::ChildResult o = Script(args);
    EXPECT_EQ(o.status, 2) << args.back();
    EXPECT_FALSE(o.err.empty()) << args.back();
  }
  EXPECT_EQ(testkit::ReadFile(Drive() / "CLI01.DAT"), before);
  EXPECT_EQ(List(), Lines({kVerdi, kBianchi, kRossi}));
}

TEST_F(ScriptTest, AddGivesTheNextNumberAndClearDropsTheKeys) {
  AddThree();
  EXPECT_EQ(Script({"add", "CLI.TRK", "CODICE=B00"}).out, "4\n");
  const testkit::ChildResult clear = Script({"clear", "CLI.TRK", "2"});
  ASSERT_EQ(clear.status, 0) << clear.err;
  EXPECT_EQ(List(), Lines({kVerdi, "4\tB00   \t                    \t0\t", kRossi}));
  // The record stays in the file, blank.
  EXPECT_EQ(Script({"get", "CLI.TRK", "2"}).out, "2\t      \t                    \t0\t\n");
  EXPECT_EQ(Script({"add", "CLI.TRK", "CODICE=B01"}).out, "5\n");
}

TEST_F(ScriptTest, RebuildBringsBackALostIndex) {
  AddThree();
  for (const auto& entry : std::filesystem::directory_iterator(Drive()))
    if (entry.path().filename().string().rfind("CLI01.IDX", 0) == 0)
      std::filesystem::remove(entry.path());
  EXPECT_EQ(List(), "");  // a fresh, empty index was made in its place
  const testkit::ChildResult rebuild = Script({"rebuild", "CLI.TRK"});
  ASSERT_EQ(rebuild.status, 0) << rebuild.err;
  EXPECT_EQ(List(), Lines({kVerdi, kBianchi, kRossi}));
}

TEST_F(ScriptTest, ArchiveWithoutKeysListsInRecordOrder) {
  WriteLayout("NOTE.TRK", "\"#:NOTE.DAT\",1,0,0,1,40,\"TESTO\",\"C\",4,\"1\"\r\n");
  EXPECT_EQ(Script({"add", "NOTE.TRK", "TESTO=uno"}).out, "1\n");
  EXPECT_EQ(Script({"add", "NOTE.TRK", "TESTO=due"}).out, "2\n");
  ASSERT_EQ(Script({"set", "NOTE.TRK", "1", "1=tre"}).status, 0);
  EXPECT_EQ(Script({"list", "NOTE.TRK"}).out, Lines({"1\ttre ", "2\tdue "}));
  EXPECT_EQ(Script({"list", "NOTE.TRK", "FILTER=@A0>1"}).out, Lines({"2\tdue "}));
}

TEST_F(ScriptTest, SetupFromTheBlockAndOptionsOverIt) {
  AddThree();
  testkit::WriteFile(Root() / "block.txt",
                     "DataDrive=F\nCompanyCode=01\nWorkDate=01-01-2003\nWorkstationNo=1\n");
  env_["SUITE_BLOCK"] = (Root() / "block.txt").string();
  EXPECT_EQ(Run({"get", "CLI.TRK", "1"}).out, kRossi + "\n");
  // Company 02 has no customers yet.
  const testkit::ChildResult other = Run({"list", "CLI.TRK", "--company", "02"});
  EXPECT_EQ(other.status, 0) << other.err;
  EXPECT_EQ(other.out, "");
  EXPECT_TRUE(std::filesystem::exists(Drive() / "CLI02.DAT"));

  testkit::WriteFile(Root() / "block.txt", "DataDrive=F\nNoSuchMember=1\n");
  const testkit::ChildResult bad = Run({"list", "CLI.TRK"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_FALSE(bad.err.empty());
}

TEST_F(ScriptTest, RawFieldsOfADbaseFileTakeTheWholeWidth) {
  // A "$" field of a dBASE III record is written for the value's own length;
  // arcfix pads it, so a shorter value leaves nothing of the old one.
  WriteLayout("ANA.TRK",
              "\"#:ANA@.DBF\",2,1,6,1,40,\"SIGLA\",\"$\",6,\"NOTE\",\"C\",10,"
              "\"$1\",\"\",\"\",\"\",\"1\"\r\n");
  EXPECT_EQ(Script({"add", "ANA.TRK", "SIGLA=ABCDEF", "NOTE=uno"}).out, "1\n");
  EXPECT_EQ(Script({"add", "ANA.TRK", "SIGLA=ZZ"}).out, "2\n");
  ASSERT_EQ(Script({"set", "ANA.TRK", "1", "SIGLA=X"}).status, 0);
  EXPECT_EQ(Script({"list", "ANA.TRK"}).out,
            Lines({"1\tX     \tuno       ", "2\tZZ    \t          "}));
  const std::string data = testkit::ReadFile(Drive() / "ANA01.DBF");
  EXPECT_NE(data.find(" X     uno       "), std::string::npos);
}

TEST_F(ScriptTest, ArchiveHeldElsewhereFailsWithTheBoxText) {
  AddThree();
  // Another workstation holds the archive exclusively.
  core::Runtime other(core::DriveMap{{'F', Drive()}}, "");
  other.block.data_drive = "F";
  other.block.company_code = "01";
  archive::ArchiveStateOf(other).template_path = "F:\\TRK\\";
  shared::WorkDirToggle(other);
  archive::ArchiveLibrary library(other);
  library.SetLockMode(3);
  ASSERT_TRUE(library.LoadLayout("CLI.TRK", 1));
  const testkit::ChildResult o = Script({"list", "CLI.TRK"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "");
  EXPECT_NE(o.err.find("Accesso Impedito al file F:CLI01.DAT"), std::string::npos) << o.err;
}

TEST_F(ScriptTest, AChangeOfTheVatCodesFailsWhileAPassHoldsThem) {
  WriteLayout("TABIVA.TRK", testkit::ReadFile(std::filesystem::path(SUITE_SOURCE_DIR) / "layouts" /
                                              "TABIVA.TRK"));
  ASSERT_EQ(Script({"add", "TABIVA.TRK", "CODICE IVA=20", "DESCRIZIONE=ORDINARIA"}).out, "1\n");
  // A pass's hold: a slot at the end of the table's lock space.
  dos::Drives drives;
  drives.Map('F', Drive());
  dos::FileTable pass(drives);
  pass.Open(1, "F:TABIVA.SYS",
            dos::OpenOptions{.mode = dos::OpenMode::kRandom,
                             .record_length = ledger::VatCodeRecord::kLength});
  const shared::HoldSlots slots = ledger::TableHoldSlots(ledger::Archive::kVatCodes);
  pass.LockRecord(1, slots.last, slots.last);
  const std::string before = testkit::ReadFile(Drive() / "TABIVA.SYS");
  for (const std::vector<std::string>& change :
       {std::vector<std::string>{"set", "TABIVA.TRK", "1", "DESCRIZIONE=X"},
        {"add", "TABIVA.TRK", "CODICE IVA=10"},
        {"clear", "TABIVA.TRK", "1"},
        {"rebuild", "TABIVA.TRK"}}) {
    const testkit::ChildResult o = Script(change);
    EXPECT_EQ(o.status, 1) << change[0];
    EXPECT_NE(o.err.find("Accesso Impedito"), std::string::npos) << change[0] << ": " << o.err;
  }
  EXPECT_EQ(testkit::ReadFile(Drive() / "TABIVA.SYS"), before);
  EXPECT_EQ(Script({"list", "TABIVA.TRK"}).out.substr(0, 5), "1\t20\t");
  // Reading needs no lock.
  EXPECT_EQ(Script({"get", "TABIVA.TRK", "1"}).status, 0);

  pass.UnlockRecord(1, slots.last, slots.last);
  EXPECT_EQ(Script({"set", "TABIVA.TRK", "1", "DESCRIZIONE=X"}).status, 0);
  EXPECT_NE(testkit::ReadFile(Drive() / "TABIVA.SYS").find("X      "), std::string::npos);
}

TEST_F(ScriptTest, ClearMessagesForWhatCannotBeDone) {
  WriteLayout("CORTO.TRK", "\"#:CORTO.DAT\"\r\n3,0,0,0,40\r\n\"A\",\"C\",4\r\n");
  struct Case {
    std::vector<std::string> args;
    bool options;
    int status;
    std::string says;
  };
  const std::vector<Case> cases = {
      {{"list", "NESSUNO.TRK"}, true, 1, "NESSUNO.TRK"},
      {{"list", "CORTO.TRK"}, true, 1, "Maschera Danneggiata (error 62)"},
      {{"list", "CLI.TRK"}, false, 2, "no data drive"},
      {{"list", "CLI.TRK", "--drive", "G"}, false, 2, "SUITE_DRIVE_G"},
      {{"show", "CLI.TRK"}, true, 2, "unknown command"},
      {{"--drive", "F"}, false, 2, "script commands"},
      {{"add", "CLI.TRK", "CODICE=C\\1"}, true, 1, "Errore su Indice \\ nella Chiave (error 98)"},
  };
  for (const Case& c : cases) {
    const testkit::ChildResult o = c.options ? Script(c.args) : Run(c.args);
    EXPECT_EQ(o.status, c.status) << c.says;
    EXPECT_NE(o.err.find("arcfix: "), std::string::npos) << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
  }
  EXPECT_EQ(List(), "");  // the refused record was not written
  const testkit::ChildResult help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: arcfix"), std::string::npos);
}

}  // namespace
}  // namespace suite::arcfix
