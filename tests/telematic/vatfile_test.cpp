// VATFILE as the user meets it: a stored communication turned into the
// telematic file on a company written by the company writer, the file
// compared byte for byte and checked as the authority would, and the runs
// that must end without writing or marking anything.
#include "telematic/vatfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/child_process.h"
#include "common/faulty_host.h"
#include "common/frame_fixture.h"
#include "common/host_files.h"
#include "common/program_harness.h"
#include "common/scratch_dir.h"
#include "ledger/communication_record.h"
#include "runtime/input/key_source.h"
#include "runtime/screen/screen.h"
#include "suite/mkcompany/company.h"
#include "telematic/file_check.h"
#include "telematic/screen.h"

namespace suite::telematic {
namespace {

using basic::Amount;
using ledger::CommunicationRecord;
using ledger::Total;
using Outcome = testkit::ProgramOutcome;

// A whole 1900-character record: `type` at 1, the texts at their
// positions (from 1), "A" at 1898 and CR LF.
struct At {
  std::size_t position;
  std::string text;
};
std::string Expected(char type, const std::vector<At>& texts) {
  std::string r(kRecordLength, ' ');
  r[0] = type;
  for (const At& t : texts) r.replace(t.position - 1, t.text.size(), t.text);
  r.replace(1897, 3, "A\r\n");
  return r;
}

std::string Blanks(std::size_t n) { return std::string(n, ' '); }

// Fiscal codes (VAT numbers) of two more taxpayers, with their check digits.
const std::string kOtherTaxpayer = "02468020017";
const std::string kThirdTaxpayer = "07654320097";

class VatFileTest : public testkit::ProgramTest {
 protected:
  VatFileTest()
      : testkit::ProgramTest(shared::Program::kVatFile, HostBody{RunVatFile}, "vatfile_test") {
    company.layouts = std::filesystem::path(SUITE_SOURCE_DIR) / "layouts";
    company.telematic_settings = {company::DemoTelematicSettings('F', 2003)};
    company.telematic_dir = "\\IVC";
    intermediary = company.telematic_settings[0].Field(3);
    communications.push_back(Communication());
    block.workstation_no = 1;
    block.company_data[1] = "01";
    block.company_data[2] = "DEMO COMMERCIALE S.R.L.";
    block.company_data[4] = "N";
    block.company_data[13] = "01234560017";
    block.company_data[14] = "01234560017";
    block.company_data[15] = "51470";
    block.next_program_param = " 1";  // communication 1, as the form program hands it on
    testkit::DistinctColours(block);
  }

  // A communication as the form program leaves it: the totals, the
  // settings entry 1.
  static CommunicationRecord Communication() {
    CommunicationRecord r = CommunicationRecord::NewForYear("12-31-2003");
    r.SetTotal(Total::kActiveTotal, Amount::FromText("987"));
    r.SetTotal(Total::kPassiveTotal, Amount::FromText("-500"));
    r.SetTotal(Total::kVatDue, Amount::FromText("1234567"));
    r.SetTotal(Total::kScrapVat, Amount::FromText("42"));
    r.SetField(27, "1");
    return r;
  }

  std::filesystem::path OutputFile(const char* name = "DA001-03.IVC") const {
    return Drive() / "IVC" / name;
  }

  void Write() {
    testkit::ProgramTest::Write(company);
    WriteCommunications();
  }

  void WriteCommunications() {
    std::string bytes;
    for (const CommunicationRecord& r : communications)
      bytes.append(r.bytes.data(), r.bytes.size());
    testkit::WriteFile(Drive() / "IVAAN01.DAT", bytes + communication_tail);
  }

  CommunicationRecord Stored(int record) const {
    return CommunicationRecord::Decode(
        RecordOf("IVAAN01.DAT", CommunicationRecord::kLength, record));
  }

  // A run on communication `param` (NextProgramParam) instead of 1.
  Outcome RunOn(std::string param, std::string_view keys,
                const std::function<void(core::Runtime&)>& prepare = {}) {
    return Run(keys, {}, [&](core::Runtime& rt) {
      rt.block.next_program_param = param;
      if (prepare) prepare(rt);
    });
  }

  // The records of a written file, each checked as the authority would.
  std::vector<std::string> Records(const std::filesystem::path& file) const {
    const std::string bytes = testkit::ReadFile(file);
    EXPECT_EQ(CheckTelematicFile(bytes), std::vector<std::string>{}) << file;
    std::vector<std::string> out;
    for (std::size_t at = 0; at + kRecordLength <= bytes.size(); at += kRecordLength)
      out.push_back(bytes.substr(at, kRecordLength));
    EXPECT_EQ(bytes.size() % kRecordLength, 0u);
    return out;
  }

  std::string RecordA() const {
    return Expected('A', {{16, "IVC04"}, {21, "10"}, {23, intermediary}, {522, "00000000"}});
  }

  // Record B of Communication() for the fixture's company.
  std::string RecordB(const std::vector<At>& changes = {}) const {
    std::vector<At> texts = {
        {2, "01234560017"},
        {74, "53190277314"},
        {90, "1"},
        {91, "DEMO COMMERCIALE S.R.L."},
        {195, "2003"},
        {199, "01234560017"},
        {210, "51470"},
        {215, "000"},
        {234, "0000000000000"},
        {247, Blanks(8) + "987"},                                       // 21 active total
        {258, Blanks(10) + "0"},                                        // 22
        {269, Blanks(10) + "0"},                                        // 23
        {280, Blanks(10) + "0"},                                        // 24
        {291, Blanks(7) + "-500"},                                      // 25 passive total
        {302, Blanks(10) + "0" + Blanks(10) + "0"},                     // 26, 27
        {324, Blanks(10) + "0" + Blanks(10) + "0"},                     // 28, 29
        {346, Blanks(10) + "0" + Blanks(10) + "0"},                     // 30, 31 scrap taxable
        {368, Blanks(9) + "42"},                                        // 32 scrap VAT
        {379, Blanks(4) + "1234567"},                                   // 33 VAT due
        {390, Blanks(10) + "0" + Blanks(10) + "0" + Blanks(10) + "0"},  // 34-36
        {423, "0"},
        {424, intermediary},
        {440, "00123"},
        {445, "0000000000"},
        {455, "0"},
    };
    texts.insert(texts.end(), changes.begin(), changes.end());
    return Expected('B', texts);
  }

  std::string RecordZ(const char* count) const { return Expected('Z', {{16, count}}); }

  company::Company company = company::BaseCompany("01", 2003);
  std::vector<CommunicationRecord> communications;
  std::string communication_tail;  // bytes after the last whole record
  std::string intermediary;
};

// Whether a row of a snapshot shows `part`.
bool Has(const std::vector<std::string>& rows, std::string_view part) {
  for (const std::string& row : rows)
    if (row.find(part) != std::string::npos) return true;
  return false;
}

TEST_F(VatFileTest, NewFileHoldsRecordsABAndZAndTheCommunicationIsMarked) {
  Write();
  const Outcome o = Run("<Snap name><Enter><Snap confirm>S");
  EXPECT_EQ(o.output, "CHAIN ZIDUZO\n");
  EXPECT_EQ(o.block.next_program_param, "VATCOMM.DBG\\!NR 1");
  EXPECT_EQ(o.block.exit_summary, "VATFILE: F:\\IVC\\DA001-03.IVC scritto, 1 comunicazione");
  EXPECT_EQ(o.keys_left, 0u);

  const std::vector<std::string> records = Records(OutputFile());
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0], RecordA());
  EXPECT_EQ(records[1], RecordB());
  EXPECT_EQ(records[2], RecordZ("000000001"));
  EXPECT_TRUE(Stored(1).IsTransmitted());
  EXPECT_FALSE(std::filesystem::exists(Drive() / "TELANN1.TMP"));
  EXPECT_FALSE(std::filesystem::exists(Drive() / "IVC" / "TELANN1.NEW"));

  const std::vector<std::string> name = Snap("name");
  EXPECT_TRUE(Has(name, "GENERAZIONE FILE COMUNICAZIONE IVA ANNUALE"));
  EXPECT_TRUE(Has(name, Blanks(19) + "Intermediario/Fornitore: " + intermediary));
  EXPECT_TRUE(Has(name, Blanks(19) + "Directory: F:\\IVC\\"));
  EXPECT_TRUE(Has(name, Blanks(19) + "File generato:" + Blanks(6) + "DA001-03.IVC"));
  EXPECT_TRUE(Has(Snap("confirm"), Blanks(19) + "Confermi (S/N) ?"));
}

TEST_F(VatFileTest, RunsThatEndAtOnceWithoutAWord) {
  struct Case {
    const char* name;
    std::string param;
    std::string entry;  // field 27 of the communication
  };
  const Case cases[] = {
      {"empty parameter", "", "1"},    {"no number", "VATCOMM", "1"}, {"zero", " 0", "1"},
      {"past the archive", " 2", "1"}, {"huge", "1E+999", "1"},       {"blank entry", " 1", "  "},
      {"entry 0", " 1", "0"},
  };
  for (const Case& c : cases) {
    communications[0].SetField(27, c.entry);
    Write();
    const Outcome o = RunOn(c.param, "S");
    EXPECT_EQ(o.output, "CHAIN RIRORUZ\n") << c.name;
    EXPECT_EQ(o.block.next_program_param, "") << c.name;
    EXPECT_EQ(o.block.exit_summary, "") << c.name;
    EXPECT_EQ(o.keys_left, 1u) << c.name;
    EXPECT_FALSE(std::filesystem::exists(OutputFile())) << c.name;
    EXPECT_FALSE(Stored(1).IsTransmitted()) << c.name;
  }
}

// A settings table without the entry the communication names says so and
// ends the run with nothing written or marked; the whole records of the
// file count, not a piece of one after them.
TEST_F(VatFileTest, SettingsWithoutTheCommunicationsEntryAreToldOf) {
  const std::string entry = company.telematic_settings[0].Encode();
  struct Case {
    const char* name;
    std::string settings;  // TELTAB.SYS; none written for "missing"
    const char* wanted;    // field 27 of the communication
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"missing", "", "1", {"Nessun Intermediario/Fornitore in F:TELTAB.SYS"}},
      {"empty", "", "1", {"Nessun Intermediario/Fornitore in F:TELTAB.SYS"}},
      {"part of a record",
       entry.substr(0, 100),
       "1",
       {"Nessun Intermediario/Fornitore in F:TELTAB.SYS"}},
      {"short",
       entry + entry.substr(0, 100),
       "2",
       {"F:TELTAB.SYS: manca l'Intermediario/Fornitore 2",
        "indicato nella comunicazione; voci presenti: 1"}},
      {"far short", entry, "15", {"F:TELTAB.SYS: manca l'Intermediario/Fornitore 15"}},
  };
  for (const Case& c : cases) {
    communications[0].SetField(27, c.wanted);
    Write();
    std::filesystem::remove(Drive() / "TELTAB.SYS");
    if (std::string_view(c.name) != "missing")
      testkit::WriteFile(Drive() / "TELTAB.SYS", c.settings);
    const Outcome o = Run("<Snap told><Enter><Enter>S");
    EXPECT_EQ(o.output, "CHAIN RIRORUZ\n") << c.name;
    EXPECT_EQ(o.block.next_program_param, "") << c.name;
    EXPECT_EQ(o.keys_left, 2u) << c.name;  // one key closed the box
    const std::vector<std::string> told = Snap("told");
    for (const std::string& line : c.lines) EXPECT_TRUE(Has(told, line)) << c.name << ": " << line;
    EXPECT_FALSE(std::filesystem::exists(OutputFile())) << c.name;
    EXPECT_FALSE(Stored(1).IsTransmitted()) << c.name;
  }
}

TEST_F(VatFileTest, AnAbandonGoesToArcFixWhenTheFlagAsksForIt) {
  Write();
  const Outcome o = Run("<Enter>N", {}, [](core::Runtime& rt) { rt.block.arc_fix_flag = "S"; });
  EXPECT_EQ(o.output, "CHAIN ARCFIX\n");
  EXPECT_EQ(o.block.next_program_param, "");
  EXPECT_FALSE(std::filesystem::exists(OutputFile()));
}

TEST_F(VatFileTest, ATransmittedCommunicationIsWarnedOfAndStillGenerated) {
  communications[0].MarkTransmitted();
  Write();
  const Outcome o = Run("<Snap warned>x<Enter>S");
  EXPECT_TRUE(Has(Snap("warned"), "Attenzione! Dichiarazione già trasmessa."));
  EXPECT_EQ(o.output, "CHAIN ZIDUZO\n");
  EXPECT_EQ(Records(OutputFile()).size(), 3u);
}

// Appending communication 2 to a file that holds communication 1: N or n
// leaves the file and the communications byte for byte as they were; keys
// other than S, s, N and n are ignored.
TEST_F(VatFileTest, SOrNInEitherCaseAnswersTheQuestionAndOtherKeysAreIgnored) {
  communications.push_back(Communication());
  struct Case {
    const char* keys;
    bool generated;
  };
  const Case cases[] = {{"N", false}, {"n", false}, {"<Esc>x<F3><Enter>n", false},
                        {"S", true},  {"s", true},  {"<Esc>x<F3><Enter>S", true}};
  for (const Case& c : cases) {
    block.company_data[13] = "01234560017";
    Write();
    std::filesystem::remove(OutputFile());
    ASSERT_EQ(Run("<Enter>S").output, "CHAIN ZIDUZO\n") << c.keys;
    WriteCommunications();
    const std::string file_before = testkit::ReadFile(OutputFile());
    const std::string communications_before = testkit::ReadFile(Drive() / "IVAAN01.DAT");

    block.company_data[13] = kOtherTaxpayer;  // no communication of its own in the file
    const Outcome o = RunOn(" 2", std::string("<Enter><Enter>") + c.keys);
    EXPECT_EQ(o.keys_left, 0u) << c.keys;
    EXPECT_EQ(o.output, c.generated ? "CHAIN ZIDUZO\n" : "CHAIN RIRORUZ\n") << c.keys;
    if (c.generated) {
      EXPECT_EQ(Records(OutputFile()).size(), 4u) << c.keys;
      EXPECT_EQ(o.block.exit_summary, "VATFILE: F:\\IVC\\DA001-03.IVC scritto, 2 comunicazioni")
          << c.keys;
      EXPECT_TRUE(Stored(2).IsTransmitted()) << c.keys;
    } else {
      EXPECT_EQ(testkit::ReadFile(OutputFile()), file_before) << c.keys;
      EXPECT_EQ(testkit::ReadFile(Drive() / "IVAAN01.DAT"), communications_before) << c.keys;
    }
  }
}

// One communication per taxpayer and year: a file that already holds one
// for the company's fiscal code and the communication's year asks before
// the new one is added.
TEST_F(VatFileTest, ACommunicationAlreadyInTheFileIsAddedOnlyWhenConfirmed) {
  communications.push_back(Communication());  // the same taxpayer and year
  struct Case {
    const char* keys;
    bool added;
  };
  const Case cases[] = {
      {"N", false}, {"n", false}, {"<Esc>", false}, {"s", true}, {"x<Enter>S", true}};
  for (const Case& c : cases) {
    Write();
    std::filesystem::remove(OutputFile());
    ASSERT_EQ(Run("<Enter>S").output, "CHAIN ZIDUZO\n") << c.keys;
    WriteCommunications();
    const std::string file_before = testkit::ReadFile(OutputFile());
    const std::string communications_before = testkit::ReadFile(Drive() / "IVAAN01.DAT");

    const Outcome o =
        RunOn(" 2", std::string("<Enter><Enter><Snap repeat>") + c.keys + (c.added ? "S" : ""));
    EXPECT_TRUE(Has(Snap("repeat"), "Comunicazione già presente nel file: aggiungere ? (S/N)"))
        << c.keys;
    EXPECT_EQ(o.keys_left, 0u) << c.keys;
    if (c.added) {
      EXPECT_EQ(o.output, "CHAIN ZIDUZO\n") << c.keys;
      const std::string bytes = testkit::ReadFile(OutputFile());
      EXPECT_EQ(bytes.size(), 4 * kRecordLength) << c.keys;
      EXPECT_EQ(CheckTelematicFile(bytes),
                std::vector<std::string>{"record 3: comunicazione ripetuta: codice fiscale "
                                         "01234560017, anno \"2003\", come il record 2"})
          << c.keys;
      EXPECT_TRUE(Stored(2).IsTransmitted()) << c.keys;
    } else {
      EXPECT_EQ(o.output, "CHAIN RIRORUZ\n") << c.keys;
      EXPECT_EQ(testkit::ReadFile(OutputFile()), file_before) << c.keys;
      EXPECT_EQ(testkit::ReadFile(Drive() / "IVAAN01.DAT"), communications_before) << c.keys;
      EXPECT_FALSE(std::filesystem::exists(Drive() / "TELANN1.TMP")) << c.keys;
    }
  }
}

TEST_F(VatFileTest, AnotherTaxpayerOrAnotherYearIsAddedWithoutAQuestion) {
  for (int i = 0; i < 2; ++i) communications.push_back(Communication());
  communications[2].SetField(1, "2004");
  Write();
  ASSERT_EQ(Run("<Enter>S").output, "CHAIN ZIDUZO\n");
  WriteCommunications();
  block.company_data[13] = kOtherTaxpayer;
  const Outcome taxpayer = RunOn(" 2", "<Enter><Enter>S");
  EXPECT_EQ(taxpayer.output, "CHAIN ZIDUZO\n");
  EXPECT_EQ(taxpayer.keys_left, 0u);

  // The 2004 communication of the first taxpayer goes to the file of 2004
  // by its proposed name: the same records under that name.
  std::filesystem::copy_file(OutputFile(), OutputFile("DA001-04.IVC"));
  block.company_data[13] = "01234560017";
  WriteCommunications();
  const Outcome year = RunOn(" 3", "<Enter><Enter>S");
  EXPECT_EQ(year.output, "CHAIN ZIDUZO\n");
  EXPECT_EQ(year.keys_left, 0u);
  const std::vector<std::string> records = Records(OutputFile("DA001-04.IVC"));  // no repeat
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[2].substr(1, 16), kOtherTaxpayer + Blanks(5));
  EXPECT_EQ(records[2].substr(194, 4), "2003");
  EXPECT_EQ(records[3].substr(1, 16), "01234560017" + Blanks(5));
  EXPECT_EQ(records[3].substr(194, 4), "2004");
}

TEST_F(VatFileTest, AppendingPutsTheNewRecordBeforeANewTrailer) {
  for (int i = 0; i < 2; ++i) communications.push_back(Communication());
  communications[1].SetTotal(Total::kActiveTotal, Amount::FromText("2000"));
  communications[2].SetTotal(Total::kActiveTotal, Amount::FromText("3000"));
  Write();
  EXPECT_EQ(RunOn(" 1", "<Enter>S").output, "CHAIN ZIDUZO\n");
  // The existing file: Enter takes the first choice, append. Other
  // taxpayers: one communication per taxpayer and year.
  block.company_data[13] = kOtherTaxpayer;
  EXPECT_EQ(RunOn(" 2", "<Enter><Snap choice><Enter>S").output, "CHAIN ZIDUZO\n");
  const std::vector<std::string> choice = Snap("choice");
  EXPECT_TRUE(Has(choice, "File: F:\\IVC\\DA001-03.IVC già esistente"));
  EXPECT_TRUE(Has(choice, "Aggiungi la Dichiarazione al file"));
  EXPECT_TRUE(Has(choice, "Sovrascrivi file con dichiarazione"));
  ASSERT_EQ(Records(OutputFile()).size(), 4u);  // A, B, B, Z

  block.company_data[13] = kThirdTaxpayer;
  const Outcome o = RunOn(" 3", "<Enter><Enter>S");
  EXPECT_EQ(o.block.next_program_param, "VATCOMM.DBG\\!NR 3");
  const std::vector<std::string> records = Records(OutputFile());
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0], RecordA());
  EXPECT_EQ(records[1], RecordB());
  EXPECT_EQ(records[2], RecordB({{2, kOtherTaxpayer}, {247, Blanks(7) + "2000"}}));
  EXPECT_EQ(records[3], RecordB({{2, kThirdTaxpayer}, {247, Blanks(7) + "3000"}}));
  EXPECT_EQ(records[4], RecordZ("000000003"));
  for (int r = 1; r <= 3; ++r) EXPECT_TRUE(Stored(r).IsTransmitted()) << r;
}

TEST_F(VatFileTest, OverwriteReplacesTheOldFileOnlyWhenTheNewOneIsWhole) {
  Write();
  Run("<Enter>S");
  WriteCommunications();
  block.company_data[13] = kOtherTaxpayer;
  Run("<Enter><Enter>S");
  ASSERT_EQ(Records(OutputFile()).size(), 4u);

  // Overwrite, then refuse at the question: the old file is left whole.
  const std::string before = testkit::ReadFile(OutputFile());
  WriteCommunications();
  EXPECT_EQ(Run("<Enter><Down><Enter>N").output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(testkit::ReadFile(OutputFile()), before);

  // Overwrite and confirm: the one new communication alone.
  WriteCommunications();
  EXPECT_EQ(Run("<Enter><Down><Enter>S").output, "CHAIN ZIDUZO\n");
  const std::vector<std::string> records = Records(OutputFile());
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[2], RecordZ("000000001"));
}

// Esc at the choice ends the run; Esc (or another key that leaves it) at
// the name goes back to the form on the same record, as a written file
// does. Neither writes the file or marks the communication.
TEST_F(VatFileTest, EscAtTheChoiceEndsTheRunAndAtTheNameGoesBackToTheForm) {
  Write();
  Run("<Enter>S");
  const std::string before = testkit::ReadFile(OutputFile());
  communications[0].SetField(28, " ");
  struct Case {
    const char* keys;
    const char* output;
    const char* param;
  };
  const Case cases[] = {
      {"<Enter><Esc>", "CHAIN RIRORUZ\n", ""},
      {"<Esc>", "CHAIN ZIDUZO\n", "VATCOMM.DBG\\!NR 1"},
      {"X<Up>", "CHAIN ZIDUZO\n", "VATCOMM.DBG\\!NR 1"},
  };
  for (const Case& c : cases) {
    WriteCommunications();
    const std::string communications_before = testkit::ReadFile(Drive() / "IVAAN01.DAT");
    const Outcome o = Run(c.keys);
    EXPECT_EQ(o.output, c.output) << c.keys;
    EXPECT_EQ(o.block.next_program_param, c.param) << c.keys;
    EXPECT_EQ(o.keys_left, 0u) << c.keys;
    EXPECT_EQ(testkit::ReadFile(OutputFile()), before) << c.keys;
    EXPECT_EQ(testkit::ReadFile(Drive() / "IVAAN01.DAT"), communications_before) << c.keys;
    EXPECT_FALSE(Stored(1).IsTransmitted()) << c.keys;
  }
}

// Refusals that do not beep say why on the status row: an empty file name
// (asked again), another key than S or N at the question.
TEST_F(VatFileTest, AnEmptyNameAndAStrayKeyAtTheQuestionAreToldOnTheStatusRow) {
  Write();
  std::string wipe;
  for (int i = 0; i < 30; ++i) wipe += "<Del>";
  const Outcome o = Run(wipe + "<Enter><Snap empty>DA001-03.IVC<Enter><Snap named>x<Snap stray>S");
  EXPECT_EQ(o.output, "CHAIN ZIDUZO\n");
  EXPECT_EQ(Snap("empty").at(24), "Scrivere il nome del file da generare (Esc torna al modulo)");
  EXPECT_EQ(Snap("named").at(24), "");
  EXPECT_EQ(Snap("stray").at(24), "Rispondere S (genera il file) o N (abbandona)");
}

TEST_F(VatFileTest, TheDirectoryGetsItsBackslashWhenItLacksOne) {
  for (const char* directory : {"F:\\IVC\\", "F:\\IVC", "F:\\IVC\\   "}) {
    company.telematic_settings[0].Field(34) = directory;
    Write();
    std::filesystem::remove(OutputFile());
    const Outcome o = Run("<Enter>S");
    EXPECT_EQ(o.output, "CHAIN ZIDUZO\n") << directory;
    EXPECT_EQ(Records(OutputFile()).size(), 3u) << directory;
  }
}

TEST_F(VatFileTest, TheFileNameCanBeEdited) {
  Write();
  EXPECT_EQ(Run("<End><Backspace><Backspace><Backspace>txt<Enter>S").output, "CHAIN ZIDUZO\n");
  EXPECT_EQ(Records(OutputFile("DA001-03.TXT")).size(), 3u);
}

TEST_F(VatFileTest, ANaturalPersonConfirmsTheProposedNames) {
  block.company_data[2] = "BAR SPORT DI ALFA BETA";
  block.company_data[4] = "s";
  Write();
  const Outcome o = Run("<Enter><Enter><Snap names><End>A<Enter>S");
  const std::vector<std::string> names = Snap("names");
  EXPECT_TRUE(Has(names, Blanks(19) + "Cognome:" + Blanks(12) + "ALFA"));
  EXPECT_TRUE(Has(names, Blanks(19) + "Nome:" + Blanks(15) + "BETA"));
  EXPECT_EQ(o.output, "CHAIN ZIDUZO\n");
  const std::vector<std::string> records = Records(OutputFile());
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1], RecordB({{91, Blanks(60)}, {151, "ALFA"}, {175, "BETAA"}}));
}

// The screen as screen.h tables it: at the question a natural person's
// run shows every text of the table, each at its row and column, with the
// values after their labels.
TEST_F(VatFileTest, EveryTextOfTheScreenTableStandsWhereTheTableSaysIt) {
  block.company_data[2] = "BAR SPORT DI ALFA BETA";
  block.company_data[4] = "S";
  Write();
  const Outcome o = Run("<Enter><Enter><Enter><Snap question>S");
  EXPECT_EQ(o.output, "CHAIN ZIDUZO\n");
  // Rows as the snapshot has them, without their trailing blanks.
  const std::vector<std::string> rows = Snap("question");
  ASSERT_GE(rows.size(), 24u);
  const auto cells = [&](int row, int column, std::size_t width) {
    std::string text = rows[static_cast<std::size_t>(row - 1)];
    text.resize(80, ' ');
    return text.substr(static_cast<std::size_t>(column - 1), width);
  };
  for (const shared::ScreenText& t : kScreen)
    EXPECT_EQ(cells(t.row, t.column, t.text.size()), t.text) << "row " << t.row;
  const auto after = [&](const shared::ScreenText& label, std::size_t width) {
    return cells(label.row, label.EndColumn(), width);
  };
  EXPECT_EQ(after(kSupplierLabel, intermediary.size()), intermediary);
  EXPECT_EQ(after(kDirectoryLabel, 7), "F:\\IVC\\");
}

TEST_F(VatFileTest, ACompanyNameIsJoinedWithItsContinuationInUpperCase) {
  block.company_data[2] = "Alfa & C. Snc   ";
  block.company_data[3] = "di Beta";
  Write();
  Run("<Enter>S");
  const std::vector<std::string> records = Records(OutputFile());
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1].substr(90, 60), "ALFA & C. SNC DI BETA" + Blanks(39));
}

TEST_F(VatFileTest, TheCommunicationsOwnFieldsAreFormatted) {
  CommunicationRecord& c = communications[0];
  c.SetField(2, "x");
  c.SetField(4, "X");
  c.SetField(5, "rssmra85t10a562s");
  c.SetField(6, "123");
  c.SetField(7, "1");
  c.SetField(22, "X");
  c.SetField(23, "x");
  c.SetField(25, "15/01/03");
  c.SetField(26, "Y");
  Write();
  Run("<Enter>S");
  const std::vector<std::string> records = Records(OutputFile());
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1], RecordB({{215, "101"},
                                 {218, "RSSMRA85T10A562S"},
                                 {234, "01"},
                                 {236, "00000000123"},
                                 {423, "1"},
                                 {445, "10150120030"}}));
}

TEST_F(VatFileTest, ALowerCaseSInTheSettingsBlanksTheIntermediaryFields) {
  CommunicationRecord& c = communications[0];
  c.SetField(23, "X");
  c.SetField(24, "X");
  c.SetField(25, "15/01/98");
  c.SetField(26, "X");
  company.telematic_settings[0].Field(35) = "s";
  Write();
  Run("<Enter>S");
  const std::vector<std::string> records = Records(OutputFile());
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1].substr(423, 32), Blanks(16) + "00000" + "0" + "0" + "00000000" + "0");
  EXPECT_EQ(records[0].substr(22, 16), intermediary);  // record A keeps the supplier
}

TEST_F(VatFileTest, DataTheAuthorityWouldRefuseAreShownBeforeAnythingIsWritten) {
  block.company_data[13] = "01234567890";
  communications[0].SetField(24, "X");
  Write();
  Run("<Enter><Enter>S");  // the file of another run, to see that Esc keeps it
  const std::string before = testkit::ReadFile(OutputFile());
  WriteCommunications();

  const Outcome left = Run("<Enter><Snap warning><Esc>");
  const std::vector<std::string> warning = Snap("warning");
  EXPECT_TRUE(Has(warning, "Codice fiscale contribuente errato: 01234567890"));
  EXPECT_TRUE(Has(warning, "Data impegno mancante"));
  EXPECT_TRUE(Has(warning, "<Enter> Genera il file ... <Esc> Abbandona"));
  EXPECT_EQ(left.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(testkit::ReadFile(OutputFile()), before);

  WriteCommunications();
  const Outcome accepted = Run("<Enter>x<Enter><Down><Enter>S");
  EXPECT_EQ(accepted.output, "CHAIN ZIDUZO\n");
  EXPECT_EQ(accepted.keys_left, 0u);
}

// A person's code the tax office has varied (letters for digits) passes
// every check; a VAT number of an office the authority does not issue is
// named by its office.
TEST_F(VatFileTest, AVariedPersonCodePassesAndAnUnissuedOfficeIsNamed) {
  intermediary = "RSSMRA85T10A56NH";
  company.telematic_settings[0].Field(3) = intermediary;
  communications[0].SetField(5, "RSSMRA85T10ARSNO");
  block.company_data[14] = "12345671015";
  Write();
  const Outcome left = Run("<Enter><Snap warning><Esc>");
  const std::vector<std::string> warning = Snap("warning");
  EXPECT_TRUE(Has(warning, "Partita IVA: codice ufficio 101 non valido"));
  EXPECT_FALSE(Has(warning, "errat"));
  EXPECT_EQ(left.output, "CHAIN RIRORUZ\n");
  EXPECT_FALSE(std::filesystem::exists(OutputFile()));

  block.company_data[14] = "01234560017";
  const Outcome written = Run("<Enter>S");
  EXPECT_EQ(written.output, "CHAIN ZIDUZO\n");
  const std::vector<std::string> records = Records(OutputFile());  // checked as --check does
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].substr(22, 16), intermediary);
}

TEST_F(VatFileTest, AMissingLayoutIsNamed) {
  for (const char* layout : {"TELANN-B.TRK", "TEL-TAB.TRK", "VATCOMM.TRK"}) {
    Write();
    std::filesystem::remove(Drive() / "TRK" / layout);
    const Outcome o = Run("<Snap missing><Enter><Enter>S");
    EXPECT_TRUE(Has(Snap("missing"), std::string("F:\\TRK\\") + layout)) << layout;
    EXPECT_EQ(o.output, "CHAIN RIRORUZ\n") << layout;
    EXPECT_FALSE(std::filesystem::exists(OutputFile())) << layout;
    EXPECT_FALSE(Stored(1).IsTransmitted()) << layout;
  }
}

TEST_F(VatFileTest, WorkingLayoutsThatDisagreeAreRefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* name;
    const char* layout;
    const char* from;
    const char* to;
    const char* message;
  };
  const Case cases[] = {
      {"length", "TELANN-Z.TRK", "\"FILLER 25-1897\",\"C\",1873", "\"FILLER 25-1897\",\"C\",1872",
       "record di lunghezze diverse (1900, 1900, 1899)"},
      {"working file", "TELANN-A.TRK", "\"TELANN%.TMP\"", "\"TELANNX.TMP\"",
       "il file di lavoro deve essere TELANN1.TMP in tutti e tre"},
      {"field count", "TELANN-B.TRK", "51,0,0,0,0", "50,0,0,0,0", "50 campi invece di 51"},
      {"amount field", "TELANN-B.TRK", "\"IVA DOVUTA\",\"C\",11", "\"IVA DOVUTA\",\"#\",11",
       "il campo 35 non è di testo"},
  };
  for (const Case& c : cases) {
    Write();
    std::filesystem::remove(OutputFile());
    Run("<Enter>S");
    WriteCommunications();
    const std::string before = testkit::ReadFile(OutputFile());
    const std::filesystem::path file = Drive() / "TRK" / c.layout;
    std::string text = testkit::ReadFile(file);
    ASSERT_NE(text.find(c.from), std::string::npos) << c.name;
    text.replace(text.find(c.from), std::string_view(c.from).size(), c.to);
    testkit::WriteFile(file, text);

    const Outcome o = Run("<Snap refused><Enter><Down><Enter>S");
    EXPECT_TRUE(Has(Snap("refused"), c.message)) << c.name;
    EXPECT_EQ(o.output, "CHAIN RIRORUZ\n") << c.name;
    EXPECT_EQ(testkit::ReadFile(OutputFile()), before) << c.name;
    EXPECT_FALSE(Stored(1).IsTransmitted()) << c.name;
  }
}

TEST_F(VatFileTest, APartialLastCommunicationIsNoRecord) {
  communication_tail = std::string(120, 'Q');
  Write();
  EXPECT_EQ(RunOn(" 2", "<Enter>S").output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(RunOn(" 1", "<Enter>S").output, "CHAIN ZIDUZO\n");
  const std::string bytes = testkit::ReadFile(Drive() / "IVAAN01.DAT");
  EXPECT_EQ(bytes.size(), 320u);
  EXPECT_EQ(bytes.substr(200), communication_tail);
  EXPECT_TRUE(Stored(1).IsTransmitted());
}

TEST_F(VatFileTest, AnOutputDirectoryThatCannotBeWrittenMarksNothing) {
  company.telematic_settings[0].Field(34) = "F:\\MANCA\\";
  Write();
  const Outcome o = Run("<Enter>S<Snap box><Enter><Esc>");
  EXPECT_TRUE(Has(Snap("box"), "<Enter> Ritenta ... <Esc> Continua"));
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(o.keys_left, 0u);
  EXPECT_FALSE(Stored(1).IsTransmitted());
  EXPECT_FALSE(std::filesystem::exists(Drive() / "MANCA"));
}

TEST_F(VatFileTest, AFullDiskDuringTheCopyLeavesTheOldFileWhole) {
  communications.push_back(Communication());
  Write();
  Run("<Enter>S");
  block.company_data[13] = kOtherTaxpayer;
  const std::string before = testkit::ReadFile(OutputFile());
  // The copy of the old file into the working file takes one write; the
  // copy back fails.
  testkit::FaultyHostFiles host;
  host.Fail(testkit::HostCall::kWrite, ENOSPC, 1);
  UseHost(host);
  const Outcome o = RunOn(" 2", "<Enter><Enter>S<Snap full><Enter><Esc>");
  EXPECT_TRUE(Has(Snap("full"), "Ritenta"));
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(testkit::ReadFile(OutputFile()), before);
  EXPECT_FALSE(Stored(2).IsTransmitted());
  EXPECT_FALSE(std::filesystem::exists(Drive() / "IVC" / "TELANN1.NEW"));
}

TEST_F(VatFileTest, TheWorkingFileCarriesTheWholeWorkstationNumber) {
  Write();
  testkit::WriteFile(Drive() / "TELANN12.TMP", "left over");
  const Outcome o = Run("<Enter>S", {}, [](core::Runtime& rt) { rt.block.workstation_no = 12; });
  // Workstation 12 has its own path file; without it the layouts are looked
  // for on the data drive, where there are none.
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  testkit::WriteFile(Drive() / "DBGPATH12.SYS", "F:\\TRK\\\r\n");
  const Outcome again =
      Run("<Enter>S", {}, [](core::Runtime& rt) { rt.block.workstation_no = 12; });
  EXPECT_EQ(again.output, "CHAIN ZIDUZO\n");
  EXPECT_FALSE(std::filesystem::exists(Drive() / "TELANN12.TMP"));
  EXPECT_EQ(Records(OutputFile()).size(), 3u);
}

// A file whose B records cannot be counted from its length is named with
// what is wrong and is never added to: only overwrite (S) or giving up
// (N, n, Esc) is offered, and giving up leaves it byte for byte. Appending
// to it would have put the new B over one of its own.
TEST_F(VatFileTest, ADamagedFileIsNamedAndOnlyOverwrittenOrLeft) {
  communications.push_back(Communication());
  communications[1].SetTotal(Total::kActiveTotal, Amount::FromText("2000"));
  const std::string a = RecordA(), b = RecordB(), z = RecordZ("000000001");
  std::string short_b = b, long_b = b;
  short_b.erase(1000, 1);
  long_b.insert(1000, " ");
  struct Case {
    const char* name;
    std::string file;
    std::string problem;  // the first line of the box's list
  };
  const Case cases[] = {
      {"no Z", a + b, "record 2: record di tipo \"B\" invece di \"Z\""},
      {"short Z", a + b + z.substr(0, 1000) + "\r\n", "record 3: lunghezza 1002 invece di 1900"},
      {"Z cut", a + b + z.substr(0, 1000), "record 3: non termina con CR LF"},
      {"B a byte short", a + short_b + z, "record 2: lunghezza 1899 invece di 1900"},
      {"B a byte long", a + long_b + z, "record 2: nessun fine riga nei primi 1900 caratteri"},
      {"count", a + b + b + z,
       "record 4: il record Z conta \"000000001\" record B, il file ne contiene 2"},
  };
  block.company_data[13] = kOtherTaxpayer;
  for (const Case& c : cases) {
    for (const char* keys : {"N", "n", "<Esc>", "x<Enter>N"}) {
      Write();
      testkit::WriteFile(OutputFile(), c.file);
      const Outcome o = RunOn(" 2", std::string("<Enter><Snap damaged>") + keys);
      EXPECT_EQ(o.output, "CHAIN RIRORUZ\n") << c.name << " " << keys;
      EXPECT_EQ(o.keys_left, 0u) << c.name << " " << keys;
      EXPECT_EQ(testkit::ReadFile(OutputFile()), c.file) << c.name << " " << keys;
      EXPECT_FALSE(Stored(2).IsTransmitted()) << c.name << " " << keys;
      EXPECT_FALSE(std::filesystem::exists(Drive() / "TELANN1.TMP")) << c.name << " " << keys;
      const std::vector<std::string> damaged = Snap("damaged");
      EXPECT_TRUE(Has(damaged, "File F:\\IVC\\DA001-03.IVC danneggiato:")) << c.name;
      EXPECT_TRUE(Has(damaged, c.problem)) << c.name;
      EXPECT_TRUE(Has(damaged, "Non si può aggiungere: sovrascriverlo ? (S/N)")) << c.name;
      EXPECT_FALSE(Has(damaged, "Aggiungi la Dichiarazione")) << c.name;
    }
    // S overwrites: the new communication alone.
    Write();
    testkit::WriteFile(OutputFile(), c.file);
    const Outcome o = RunOn(" 2", "<Enter><Enter>sS");
    EXPECT_EQ(o.output, "CHAIN ZIDUZO\n") << c.name;
    EXPECT_EQ(o.keys_left, 0u) << c.name;
    const std::vector<std::string> records = Records(OutputFile());
    ASSERT_EQ(records.size(), 3u) << c.name;
    EXPECT_EQ(records[1], RecordB({{2, kOtherTaxpayer}, {247, Blanks(7) + "2000"}})) << c.name;
    EXPECT_EQ(records[2], RecordZ("000000001")) << c.name;
    EXPECT_TRUE(Stored(2).IsTransmitted()) << c.name;
  }
}

// A damaged file lists its first problems and how many more there are.
TEST_F(VatFileTest, ADamagedFileShowsItsFirstProblems) {
  std::string file = RecordA();
  for (int i = 0; i < 8; ++i) file += RecordB().substr(0, 1800) + "\r\n";
  Write();
  testkit::WriteFile(OutputFile(), file);
  RunOn(" 1", "<Enter><Snap damaged>N");
  const std::vector<std::string> damaged = Snap("damaged");
  // Each short B: its length and its control character; the last is no Z.
  EXPECT_TRUE(Has(damaged, "record 2: lunghezza 1802 invece di 1900"));
  EXPECT_TRUE(Has(damaged, "record 4: lunghezza 1802 invece di 1900"));
  EXPECT_FALSE(Has(damaged, "record 5:"));
  EXPECT_TRUE(Has(damaged, "altri problemi: 12"));
  EXPECT_EQ(testkit::ReadFile(OutputFile()), file);
}

// The layouts as a user might have corrected them: records of another
// length, or the count of Z moved. What they produce is not the authority's
// file; it is checked before it takes the file's place, so the old file
// stays as it was (or no file comes) and the communication is not marked.
TEST_F(VatFileTest, AWrittenFileThatFailsTheCheckIsNotMovedNorMarked) {
  struct Edit {
    const char* layout;
    const char* from;
    const char* to;
  };
  struct Case {
    const char* name;
    std::vector<Edit> edits;
    const char* problem;
  };
  const Case cases[] = {
      {"record length",
       {{"TELANN-A.TRK", "\"FILLER 630-1697\",\"C\",1068", "\"FILLER 630-1697\",\"C\",1067"},
        {"TELANN-B.TRK", "\"FILLER 1648-1697\",\"C\",50", "\"FILLER 1648-1697\",\"C\",49"},
        {"TELANN-Z.TRK", "\"FILLER 25-1897\",\"C\",1873", "\"FILLER 25-1897\",\"C\",1872"}},
       "record 1: lunghezza 1899 invece di 1900"},
      {"count moved",
       {{"TELANN-Z.TRK", "\"FILLER 2-15\",\"C\",14", "\"FILLER 2-15\",\"C\",15"},
        {"TELANN-Z.TRK", "\"FILLER 25-1897\",\"C\",1873", "\"FILLER 25-1897\",\"C\",1872"}},
       "il record Z conta \" 00000000\" record B"},
  };
  communications.push_back(Communication());
  for (const Case& c : cases) {
    for (const bool append : {false, true}) {
      const std::string what = std::string(c.name) + (append ? ", append" : ", new file");
      block.company_data[13] = "01234560017";
      Write();
      std::filesystem::remove(OutputFile());
      std::string before;
      if (append) {
        ASSERT_EQ(Run("<Enter>S").output, "CHAIN ZIDUZO\n") << what;
        WriteCommunications();
        before = testkit::ReadFile(OutputFile());
        block.company_data[13] = kOtherTaxpayer;
      }
      for (const Edit& e : c.edits) {
        const std::filesystem::path file = Drive() / "TRK" / e.layout;
        std::string text = testkit::ReadFile(file);
        ASSERT_NE(text.find(e.from), std::string::npos) << what;
        text.replace(text.find(e.from), std::string_view(e.from).size(), e.to);
        testkit::WriteFile(file, text);
      }
      const Outcome o = RunOn(
          " 2", std::string(append ? "<Enter><Enter>" : "<Enter>") + "S<Snap refused><Enter>");
      EXPECT_EQ(o.output, "CHAIN RIRORUZ\n") << what;
      EXPECT_EQ(o.keys_left, 0u) << what;
      const std::vector<std::string> refused = Snap("refused");
      EXPECT_TRUE(Has(refused, "Il file generato non è conforme:")) << what;
      EXPECT_TRUE(Has(refused, c.problem)) << what;
      EXPECT_TRUE(Has(refused, "Nulla è stato scritto in F:\\IVC\\DA001-03.IVC")) << what;
      if (append)
        EXPECT_EQ(testkit::ReadFile(OutputFile()), before) << what;
      else
        EXPECT_FALSE(std::filesystem::exists(OutputFile())) << what;
      EXPECT_FALSE(Stored(2).IsTransmitted()) << what;
      EXPECT_FALSE(std::filesystem::exists(Drive() / "TELANN1.TMP")) << what;
      EXPECT_FALSE(std::filesystem::exists(Drive() / "IVC" / "TELANN1.NEW")) << what;
    }
  }
}

// Keys for a run whose pace another process sets: `answer` sees the screen
// at every poll and gives the key, "" for none. Time moves on 0.05 s a poll.
class ScreenKeys : public input::KeySource {
 public:
  using Reply = std::function<std::string(const screen::Screen&)>;
  ScreenKeys(const screen::Screen& screen, Reply answer)
      : screen_(screen), answer_(std::move(answer)) {}
  std::string Poll() override {
    if (++polls_ > 100000) throw std::runtime_error("ScreenKeys: the run never ended");
    now_ += 0.05;
    return answer_(screen_);
  }
  double Now() override { return now_; }

 private:
  const screen::Screen& screen_;
  Reply answer_;
  int polls_ = 0;
  double now_ = 36000.0;
};

// One byte through a pipe, between the two runs.
void Tell(int fd) {
  const char byte = 1;
  ASSERT_EQ(write(fd, &byte, 1), 1);
}
bool Heard(int fd) {
  char byte = 0;
  return read(fd, &byte, 1) == 1;
}

// Two workstations append to one file at once. The first (a process of its
// own) has the file's lock and stands at its question; the second, here,
// comes to the file and waits in the error box, the status row naming the
// file. Let go, the first writes its communication; the second, retrying,
// finds the first one's file and appends after it: A, B, B, Z with count
// 2 and both marked. Given up in the box (Esc), the second writes and
// marks nothing, and the first's file is whole.
TEST_F(VatFileTest, TwoRunsOnOneFileTakeTurns) {
  for (const bool waits : {true, false}) {
    const char* what = waits ? "waits" : "gives up";
    communications = {Communication(), Communication()};
    communications[1].SetTotal(Total::kActiveTotal, Amount::FromText("2000"));
    Write();
    std::filesystem::remove(OutputFile());
    int at_question[2], go_on[2];
    ASSERT_EQ(pipe(at_question), 0);
    ASSERT_EQ(pipe(go_on), 0);
    block.company_data[13] = "01234560017";
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
      close(at_question[0]);
      close(go_on[1]);
      bool named = false;
      const Outcome o = RunOn(" 1", "", [&](core::Runtime& rt) {
        rt.UseKeys(std::make_unique<ScreenKeys>(rt.console.screen, [&](const screen::Screen& s) {
          if (!named) {
            named = true;
            return std::string("\r");
          }
          if (!testkit::Shows(s, 24, "Confermi (S/N) ?")) return std::string();
          Tell(at_question[1]);
          Heard(go_on[0]);
          return std::string("S");
        }));
      });
      _exit(o.output == "CHAIN ZIDUZO\n" ? 0 : 1);
    }
    close(at_question[1]);
    close(go_on[0]);
    ASSERT_TRUE(Heard(at_question[0])) << what;

    block.company_data[13] = kOtherTaxpayer;
    bool named = false, boxed = false;
    int first_status = -1;
    std::vector<std::string> status_row;
    const auto let_first_end = [&] {
      Tell(go_on[1]);
      int status = 0;
      waitpid(first, &status, 0);
      first_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    const Outcome o = RunOn(" 2", "", [&](core::Runtime& rt) {
      rt.UseKeys(std::make_unique<ScreenKeys>(rt.console.screen, [&](const screen::Screen& s) {
        if (!named) {
          named = true;
          return std::string("\r");
        }
        if (testkit::Shows(s, 11, "Accesso Impedito ... Attendere")) {
          if (boxed) return std::string();
          boxed = true;
          status_row.push_back(s.RowText(25));
          if (!waits) return std::string("\x1b");
          let_first_end();
          return std::string("\r");  // Ritenta
        }
        if (testkit::Shows(s, 3, "DA001-03.IVC gi\x85 esistente")) return std::string("\r");
        if (testkit::Shows(s, 24, "Confermi (S/N) ?")) return std::string("S");
        return std::string();
      }));
    });
    if (first_status == -1) let_first_end();
    close(at_question[0]);
    close(go_on[1]);

    EXPECT_EQ(first_status, 0) << what;
    EXPECT_TRUE(boxed) << what;
    ASSERT_EQ(status_row.size(), 1u) << what;
    EXPECT_EQ(basic::WithoutTrailingBlanks(status_row[0]),
              "File F:\\IVC\\DA001-03.IVC in uso su un'altra postazione")
        << what;
    EXPECT_EQ(o.output, waits ? "CHAIN ZIDUZO\n" : "CHAIN RIRORUZ\n") << what;
    const std::vector<std::string> records = Records(OutputFile());
    EXPECT_TRUE(Stored(1).IsTransmitted()) << what;
    EXPECT_EQ(Stored(2).IsTransmitted(), waits) << what;
    if (waits) {
      ASSERT_EQ(records.size(), 4u) << what;
      EXPECT_EQ(records[1], RecordB()) << what;
      EXPECT_EQ(records[2], RecordB({{2, kOtherTaxpayer}, {247, Blanks(7) + "2000"}})) << what;
      EXPECT_EQ(records[3], RecordZ("000000002")) << what;
    } else {
      ASSERT_EQ(records.size(), 3u) << what;
      EXPECT_EQ(records[1], RecordB()) << what;
      EXPECT_EQ(records[2], RecordZ("000000001")) << what;
    }
  }
}

testkit::ChildResult RunCheck(const testkit::ScratchDir& dir, std::vector<std::string> arguments) {
  testkit::ChildCommand command;
  command.program = std::filesystem::path(SUITE_BIN_DIR) / "vatfile";
  command.arguments = std::move(arguments);
  command.out = dir.path() / "out.txt";
  command.err = dir.path() / "err.txt";
  return testkit::RunChild(command);
}

std::string SoundFile() {
  std::string sound;
  for (char type : {'A', 'B', 'Z'}) {
    std::string r = Expected(type, {});
    if (type == 'A') r.replace(22, 16, "RSSMRA85T10A562S");
    if (type == 'B') r.replace(1, 11, "01234560017");
    if (type == 'Z') r.replace(15, 9, "000000001");
    sound += r;
  }
  return sound;
}

TEST(VatFileCheckCommand, ExitsZeroOnlyForASoundFile) {
  testkit::ScratchDir dir("vatfile_check");
  const std::string sound = SoundFile();
  testkit::WriteFile(dir.path() / "good.ivc", sound);
  testkit::WriteFile(dir.path() / "bad.ivc", sound.substr(0, 3 * kRecordLength - 1));
  std::string lower = sound;
  lower.replace(kRecordLength + 90, 4, "Demo");
  testkit::WriteFile(dir.path() / "lower.ivc", lower);
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string out;
  };
  const Case cases[] = {
      {{"--check", (dir.path() / "good.ivc").string()}, 0, ""},
      {{"--check", (dir.path() / "bad.ivc").string()},
       1,
       "record 3: non termina con CR LF\nrecord 3: lunghezza 1899 invece di 1900\n"},
      {{"--check", (dir.path() / "lower.ivc").string()},
       1,
       "record 2: lettere minuscole: 3, la prima in posizione 92\n"},
      {{"--check"}, 2, ""},
  };
  for (const Case& c : cases) {
    const testkit::ChildResult result = RunCheck(dir, c.arguments);
    EXPECT_EQ(result.status, c.status) << c.arguments.back();
    EXPECT_EQ(result.out, c.out) << c.arguments.back();
  }
}

// Status 2 with a message, nothing on standard output, and never a wait:
// a FIFO without a writer and /dev/zero end at once.
TEST(VatFileCheckCommand, WhatIsNoPlainReadableFileIsStatusTwo) {
  testkit::ScratchDir dir("vatfile_check");
  testkit::WriteFile(dir.path() / "good.ivc", SoundFile());
  const std::filesystem::path fifo = dir.path() / "fifo.ivc";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::filesystem::path locked = dir.path() / "locked.ivc";
  testkit::WriteFile(locked, SoundFile());
  std::filesystem::permissions(locked, std::filesystem::perms::none);
  struct Case {
    std::string path;
    std::string message;
  };
  std::vector<Case> cases = {
      {dir.path().string(), "è una cartella, non un file"},
      {"/dev/zero", "non è un file ordinario (dispositivo, FIFO o socket)"},
      {fifo.string(), "non è un file ordinario (dispositivo, FIFO o socket)"},
      {(dir.path() / "none.ivc").string(), "impossibile leggere il file (file inesistente)"},
      {(dir.path() / "good.ivc" / "x").string(),
       "impossibile leggere il file (percorso non valido)"},
  };
  if (geteuid() != 0)
    cases.push_back({locked.string(), "impossibile leggere il file (permesso negato)"});
  else
    std::cout << "running as root: a file without read permission is still read, not tried\n";
  for (const Case& c : cases) {
    const testkit::ChildResult result = RunCheck(dir, {"--check", c.path});
    EXPECT_EQ(result.status, 2) << c.path;
    EXPECT_EQ(result.out, "") << c.path;
    EXPECT_EQ(result.err, "vatfile: " + c.path + ": " + c.message + "\n") << c.path;
  }
}

// A file of zero bytes far larger than memory (sparse, it takes no disk):
// the check stops at its first record instead of reading it all.
TEST(VatFileCheckCommand, AHugeFileWithoutLineEndsEndsAtItsFirstRecord) {
  testkit::ScratchDir dir("vatfile_check");
  const std::filesystem::path huge = dir.path() / "huge.ivc";
  testkit::WriteFile(huge, "");
  std::error_code error;
  std::filesystem::resize_file(huge, std::uintmax_t{1} << 40, error);  // 1 TiB
  if (error) GTEST_SKIP() << "no sparse file of 1 TiB here: " << error.message();
  const testkit::ChildResult result = RunCheck(dir, {"--check", huge.string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(result.out.ends_with(
      "record 1: nessun fine riga nei primi 1900 caratteri: i record seguenti non si possono "
      "separare, controllo interrotto\n"))
      << result.out;
}

}  // namespace
}  // namespace suite::telematic
