// The form program run in-process on a company written by the company
// writer onto a scratch drive F, with communication records written by the
// ledger's codec as the communication program appends them.
#include "suite/ziduzo/ziduzo.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "common/faulty_host.h"
#include "common/frame_fixture.h"
#include "common/host_files.h"
#include "common/program_harness.h"
#include "ledger/communication_record.h"
#include "runtime/basic/codec.h"
#include "runtime/basic/text.h"
#include "runtime/handover/block_file.h"
#include "runtime/index/engine.h"
#include "runtime/input/keys.h"
#include "suite/mkcompany/company.h"
#include "suite/ziduzo/screen.h"

namespace suite::ziduzo {
namespace {

using basic::Amount;
using ledger::CommunicationRecord;
using ledger::Total;
namespace key = input::key;

// A record for `year` as the communication program appends it, with a few
// figures that tell the records apart.
CommunicationRecord Appended(int year, std::int64_t active) {
  CommunicationRecord r = CommunicationRecord::NewForYear("12-31-" + std::to_string(year));
  r.SetTotal(Total::kActiveTotal, Amount::FromWhole(active));
  r.SetTotal(Total::kVatDue, Amount::FromWhole(20000));
  r.SetTotal(Total::kVatDeducted, Amount::FromWhole(15000));
  r.SetTotal(Total::kScrapVat, Amount::FromWhole(7));
  return r;
}

// The record with its telematic settings entry, field 27.
CommunicationRecord WithEntry(CommunicationRecord r, std::string_view entry) {
  r.SetField(27, entry);
  return r;
}

std::string Repeat(const std::string& key, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += key;
  return out;
}

// The keys that walk the editable fields from the first, typing `typed[i]`
// into field i (an empty text keeps what the field holds).
std::string TypeFields(const std::vector<std::string>& typed) {
  std::string keys = "<Enter>";
  for (const std::string& t : typed) keys += t + "<Enter>";
  return keys;
}

using testkit::ProgramOutcome;

class ZiduzoTest : public testkit::ProgramTest {
 protected:
  ZiduzoTest() : ProgramTest(shared::Program::kZiduzo, RunZiduzo, "ziduzo_test") {
    block.company_data[2] = "DEMO S.R.L.";
    block.workstation_no = 1;
    block.amount_separator1 = '.';
    block.amount_separator2 = ',';
    testkit::DistinctColours(block);
  }

  std::filesystem::path Templates() const { return Drive() / "TRK"; }

  void SetUp() override {
    company::Company c = company::BaseCompany("01", 2003);
    c.layouts = SUITE_SOURCE_DIR "/layouts";
    Write(c);
    SettingsTable(3);
  }

  // A telematic settings table of `records` entries of the test's own.
  void SettingsTable(int records) {
    testkit::WriteFile(Templates() / "TEL-TAB.TRK",
                       "\"#:ZTELTST.DAT\"\r\n2,0,0,0,40\r\n\"CODICE\",\"C\",5\r\n"
                       "\"NOME\",\"C\",35\r\n");
    testkit::WriteFile(Drive() / "ZTELTST.DAT",
                       std::string(static_cast<size_t>(records) * 40, 'T'));
  }

  void WriteRecords(const std::vector<CommunicationRecord>& records) {
    std::string bytes;
    for (const CommunicationRecord& r : records) bytes.append(r.bytes.data(), r.bytes.size());
    testkit::WriteFile(Drive() / "IVAAN01.DAT", bytes);
  }

  std::vector<CommunicationRecord> Records() const {
    const std::string bytes = testkit::ReadFile(Drive() / "IVAAN01.DAT");
    std::vector<CommunicationRecord> out;
    for (size_t at = 0; at + CommunicationRecord::kLength <= bytes.size();
         at += CommunicationRecord::kLength)
      out.push_back(CommunicationRecord::Decode(
          std::string_view(bytes).substr(at, CommunicationRecord::kLength)));
    return out;
  }

  // The form started with NextProgramParam `param`.
  ProgramOutcome Run(std::string_view keys, std::string_view param,
                     const std::function<void(core::Runtime&)>& prepare = {}) {
    block.next_program_param = std::string(param);
    return ProgramTest::Run(keys, {}, prepare);
  }

  // The record numbers a snapshot of the list shows, top to bottom.
  std::vector<int> Listed(const std::string& name) const {
    std::vector<int> numbers;
    for (int row = kFirstListRow; row < kFirstListRow + kListLines; ++row) {
      const std::string text = SnapRow(name, row);
      // The current line's marks are three bytes each in UTF-8.
      const std::size_t at = text.starts_with(" \xe2\x96\xba") ? 4 : 2;
      if (text.size() < at + 5) continue;
      numbers.push_back(std::stoi(text.substr(at, 5)));
    }
    return numbers;
  }

  // Row `row` (1..25) of a snapshot, as UTF-8.
  std::string SnapRow(const std::string& name, int row) const {
    const std::vector<std::string> rows = Snap(name);
    return row <= static_cast<int>(rows.size()) ? rows[static_cast<size_t>(row - 1)] : "";
  }
};

constexpr std::string_view kRecord1 = "VATCOMM.DBG\\!NR 1";
constexpr std::string_view kRecord2 = "VATCOMM.DBG\\!NR 2";
// The heading of the list's columns, row 9.
constexpr std::string_view kHeading =
    "     N.  Anno  Trasmessa  Operazioni attive    Iva esigibile     Iva detratta";

TEST_F(ZiduzoTest, TheFormShowsTheRecordTheCommunicationProgramWrote) {
  CommunicationRecord sent = Appended(2003, 7654321);
  sent.MarkTransmitted();
  WriteRecords({Appended(2002, 1234567), sent});
  for (const auto& [param, active, transmitted] :
       {std::tuple{kRecord1, "      1.234.567", "Trasmessa: NO"},
        std::tuple{kRecord2, "      7.654.321", "Trasmessa: SI"}}) {
    SCOPED_TRACE(param);
    const ProgramOutcome o = Run("<Esc>", param);
    EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
    EXPECT_EQ(o.block.next_program_param, "");
    const screen::Screen& s = o.screen;
    EXPECT_TRUE(testkit::Shows(s, 2, "C O M U N I C A Z I O N E"));
    EXPECT_TRUE(testkit::Shows(s, 4, "Comunicazione N. " + std::string(param.substr(16))));
    EXPECT_TRUE(testkit::Shows(s, 4, param == kRecord1 ? "Anno 2002" : "Anno 2003"));
    EXPECT_TRUE(testkit::Shows(s, 4, transmitted));
    EXPECT_TRUE(testkit::Shows(s, 5, "Azienda 01 DEMO S.R.L."));
    EXPECT_EQ(testkit::CellsAt(s, 9, 2, 17), "Operazioni attive");
    EXPECT_EQ(testkit::CellsAt(s, 9, 24, 15), active);
    EXPECT_EQ(testkit::CellsAt(s, 14, 42, 13), "Iva esigibile");
    EXPECT_EQ(testkit::CellsAt(s, 14, 64, 15), "         20.000");
    EXPECT_EQ(testkit::CellsAt(s, 15, 64, 15), "         15.000");
    EXPECT_EQ(testkit::CellsAt(s, 13, 64, 15), "              7");
    EXPECT_EQ(testkit::CellsAt(s, 10, 24, 15), "              0");
    EXPECT_EQ(testkit::CellsAt(s, 17, 24, 15), "              0") << "Iva dovuta, as a figure";
    EXPECT_EQ(testkit::CellsAt(s, 21, 24, 8), "        ") << "the blank date";
    EXPECT_TRUE(testkit::Shows(s, 23, "F5 Telematico  F6 Quadratura"));
    EXPECT_TRUE(testkit::Shows(s, 23, "Esc Menu")) << "the key line whole";
  }
  EXPECT_EQ(Records()[1].bytes, sent.bytes) << "only looked at";
}

TEST_F(ZiduzoTest, EditedFieldsAreStoredByteForByte) {
  const CommunicationRecord first = Appended(2002, 1);
  const CommunicationRecord second = Appended(2003, 1234567);
  WriteRecords({first, second});
  const std::string keys = TypeFields({"X", "", "x", "RSSMRA85T10A562S", "12345670017", "1", "1500",
                                       "250,5", "X", "X", "", "X", "150204", "2"}) +
                           "<F2><Snap STORED><Esc>";
  const ProgramOutcome o = Run(keys, kRecord2);
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(SnapRow("STORED", 25), "Registrata.");

  CommunicationRecord expected = second;
  expected.SetField(2, "X");
  expected.SetField(4, "X");
  expected.SetField(5, "RSSMRA85T10A562S");
  expected.SetField(6, "12345670017");
  expected.SetField(7, "1");
  basic::PutDouble(expected.bytes, CommunicationRecord::FieldOffset(20), 1500.0);
  basic::PutDouble(expected.bytes, CommunicationRecord::FieldOffset(21), 251.0);
  expected.SetField(22, "X");
  expected.SetField(26, "X");
  expected.SetField(24, "X");
  expected.SetField(25, "15/02/04");
  expected.SetField(27, "2");
  const std::vector<CommunicationRecord> records = Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].bytes, expected.bytes);
  EXPECT_EQ(records[0].bytes, first.bytes);
  EXPECT_EQ(std::string(records[1].Field(6)), "12345670017");
}

TEST_F(ZiduzoTest, AmountsTypedTheItalianWayAreStoredAndShownAsTheFiguresAre) {
  const CommunicationRecord appended = Appended(2003, 1234567);
  WriteRecords({appended});
  const std::string keys = "<Enter>" + Repeat("<Down>", 6) +
                           "1.234,56<Enter>-500<Enter><Esc><Snap TYPED><F2><Snap STORED>"
                           // Back to Iva dovuta: a text it cannot read.
                           "<Enter><Up><Up>1.23.4<Enter><Snap REFUSED><Esc><Snap KEPT><Esc>";
  const ProgramOutcome o = Run(keys, kRecord1);
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n") << "no question: the refused text changed nothing";

  CommunicationRecord expected = appended;
  basic::PutDouble(expected.bytes, CommunicationRecord::FieldOffset(20), 1235.0);
  basic::PutDouble(expected.bytes, CommunicationRecord::FieldOffset(21), -500.0);
  const std::vector<CommunicationRecord> records = Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].bytes, expected.bytes);
  EXPECT_EQ(records[0].AmountField(20), Amount::FromWhole(1235));
  EXPECT_EQ(records[0].AmountField(21), Amount::FromWhole(-500));

  for (const std::string snap : {"TYPED", "STORED", "KEPT"}) {
    SCOPED_TRACE(snap);
    const std::string row17 = SnapRow(snap, 17);
    EXPECT_EQ(row17.substr(23, 15), "          1.235") << row17;
    EXPECT_EQ(row17.substr(63, 15), "           -500") << row17;
    EXPECT_EQ(SnapRow(snap, 9).substr(23, 15), "      1.234.567")
        << "the same column, the same way";
  }
  EXPECT_EQ(SnapRow("TYPED", 25), "Modifiche da registrare (F2)");
  EXPECT_EQ(SnapRow("STORED", 25).substr(0, 10), "Registrata") << SnapRow("STORED", 25);
  EXPECT_EQ(SnapRow("REFUSED", 25),
            "Iva dovuta: \"1.23.4\" non valido, punti delle migliaia ogni tre cifre");
  EXPECT_EQ(SnapRow("REFUSED", 17).substr(23, 15), "1.235          ")
      << "editing again what it holds";
  EXPECT_EQ(SnapRow("KEPT", 25), SnapRow("REFUSED", 25)) << "the reason stays until the next";
}

TEST_F(ZiduzoTest, TheEditKeysMoveBetweenTheFields) {
  struct Case {
    std::string keys;  // after the first Enter
    std::string correttiva, integrativa;
  };
  const Case cases[] = {
      {"<Tab>X<Enter><Esc>", " ", "X"},
      {"<Down><Down><Up>X<Enter><Esc>", " ", "X"},
      {"<Up>X<Enter><Esc>", "X", " "},                 // nothing above the first
      {"<PgDn><Enter>X<Enter><Esc>", "X", " "},        // from the field left
      {"<Down><Esc><Enter>X<Enter><PgDn>", " ", "X"},  // likewise
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    WriteRecords({Appended(2003, 2)});
    const ProgramOutcome o = Run("<Enter><Snap EDIT>" + c.keys + "<F2><Esc>", kRecord1);
    EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
    EXPECT_EQ(SnapRow("EDIT", 23),
              "  Invio Campo Seguente   \xe2\x86\x91 \xe2\x86\x93 Campo   PgDn Fine Modifica   "
              "Esc Annulla   F1 Aiuto");
    EXPECT_EQ(std::string(Records()[0].Field(2)), c.correttiva);
    EXPECT_EQ(std::string(Records()[0].Field(3)), c.integrativa);
  }
}

TEST_F(ZiduzoTest, WhatTheChecksFindIsToldAndTheRecordIsStoredAllTheSame) {
  WriteRecords({Appended(2003, 10)});
  struct Case {
    std::string keys;  // from the first editable field
    int field;
    std::string stored;
    std::string status;
  };
  const Case cases[] = {
      {"<Down><Down><Down>RSSMRA85T10A562T<Enter>" + Repeat("<Down>", 9) + "3<Enter>", 5,
       "RSSMRA85T10A562T", "Registrata - da controllare: C.F. dichiarante errato"},
      {Repeat("<Down>", 12) + "310203<Enter>3<Enter>", 25, "31/02/03",
       "Registrata - da controllare: data impegno errata"},
      {Repeat("<Down>", 13) + "7<Enter>", 27, "7 ",
       "Registrata - da controllare: N. intermediario 7 oltre TEL-TAB (3)"},
      {Repeat("<Down>", 4) + "12345678901<Enter>" + Repeat("<Down>", 8) + "1<Enter>", 6,
       "12345678901", "Registrata - da controllare: C.F. societ\xc3\xa0 errato"},
      {Repeat("<Down>", 4) + "12345671015<Enter>" + Repeat("<Down>", 8) + "1<Enter>", 6,
       "12345671015",
       "Registrata - da controllare: C.F. societ\xc3\xa0: codice ufficio 101 non valido"},
      {"<Down><Down><Down>RSSMRA85T10A56NH<Enter>" + Repeat("<Down>", 9) + "3<Enter>", 5,
       "RSSMRA85T10A56NH", "Registrata."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    WriteRecords({Appended(2003, 10)});
    const ProgramOutcome o = Run("<Enter>" + c.keys + "<F2><Snap STORED><Esc>", kRecord1);
    EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
    EXPECT_EQ(SnapRow("STORED", 25), c.status);
    EXPECT_EQ(std::string(Records()[0].Field(c.field)), c.stored);
  }
}

TEST_F(ZiduzoTest, WithoutTheSettingsLayoutTheEntryIsStoredWithANote) {
  std::filesystem::remove(Templates() / "TEL-TAB.TRK");
  WriteRecords({Appended(2003, 10)});
  const ProgramOutcome o =
      Run("<Enter>" + Repeat("<Down>", 13) + "9<Enter><F2><Snap STORED><Esc>", kRecord1);
  EXPECT_EQ(SnapRow("STORED", 25),
            "Registrata - da controllare: TEL-TAB assente: N. intermediario non controllato");
  EXPECT_EQ(std::string(Records()[0].Field(27)), "9 ");
}

// Keys one per poll on a clock of 0.5 s a poll; at poll `lock_at` another
// workstation locks record 1, at poll `release_at` the screen is kept and
// the other workstation lets go of its lock.
class ReleasingKeys : public testkit::ClockKeys {
 public:
  ReleasingKeys(const screen::Screen& screen, std::vector<std::string> keys, dos::FileTable& other,
                int lock_at, int release_at, screen::Screen& at_release)
      : ClockKeys(screen, std::move(keys), 36000.0, 0.5, 5000),
        screen_(screen),
        other_(other),
        lock_at_(lock_at),
        release_at_(release_at),
        at_release_(at_release) {}
  std::string Poll() override {
    std::string key = ClockKeys::Poll();
    seen.clear();
    if (polls == lock_at_) other_.LockRecord(1, 1, 1);
    if (polls == release_at_) {
      at_release_ = screen_;
      other_.UnlockRecord(1, 1, 1);
    }
    return key;
  }

 private:
  const screen::Screen& screen_;
  dos::FileTable& other_;
  int lock_at_;
  int release_at_;
  screen::Screen& at_release_;
};

TEST_F(ZiduzoTest, ARecordLockedElsewhereWaitsInTheErrorBoxThenIsStored) {
  WriteRecords({Appended(2003, 10)});
  dos::Drives drives;
  drives.Map('F', Drive());
  dos::FileTable other(drives);
  other.Open(1, "F:IVAAN01.DAT",
             dos::OpenOptions{.mode = dos::OpenMode::kRandom, .record_length = 200});

  // Locked once the form is open, while the user types.
  std::vector<std::string> keys = {std::string(key::kEnter), "X", std::string(key::kEnter),
                                   std::string(key::kEsc), key::Function(2)};
  keys.resize(keys.size() + 100, "");
  keys.emplace_back(key::kEsc);
  screen::Screen at_release;
  const ProgramOutcome o = Run("", kRecord1, [&](core::Runtime& rt) {
    rt.UseKeys(std::make_unique<ReleasingKeys>(rt.console.screen, keys, other, 4, 40, at_release));
  });
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n") << "no question: the change was stored";
  EXPECT_EQ(std::string(Records()[0].Field(2)), "X");
  EXPECT_EQ(o.block.last_error_text, "Segnalato/a Accesso Impedito ... Attendere");
  bool shown = false;
  for (int row = 1; row <= 25; ++row)
    shown = shown || testkit::Shows(at_release, row, "Accesso Impedito ... Attendere");
  EXPECT_TRUE(shown) << "the box was up while the lock was held";
  other.Close(1);
}

TEST_F(ZiduzoTest, F5StartsTheTelematicProgramOnTheRecordStoredFirst) {
  struct Case {
    std::string keys;
    std::string mark;  // field 2 afterwards
  };
  const Case cases[] = {
      {"<F5>", " "}, {"<Enter>X<Enter><Esc><F5>", "X"},  // the change stored before the hand-over
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    WriteRecords({Appended(2002, 1), WithEntry(Appended(2003, 2), "1")});
    const ProgramOutcome o = Run(c.keys, kRecord2);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.output, "CHAIN VATFILE\n");
    EXPECT_EQ(o.block.next_program_param, " 2");
    EXPECT_EQ(handover::ReadBlockFile(BlockPath()).next_program_param, " 2");
    EXPECT_EQ(std::string(Records()[1].Field(2)), c.mark);
  }
}

TEST_F(ZiduzoTest, EscGoesBackToTheMenuAskingAboutChangesNotStored) {
  struct Case {
    std::string keys;
    std::string mark;
    std::string summary;  // on the menu's status line
  };
  const std::string stored = "ZIDUZO: comunicazione n. 1 registrata";
  const std::string dropped = "ZIDUZO: comunicazione n. 1: modifiche non registrate";
  const Case cases[] = {
      {"<Esc>", " ", ""},
      {"<Enter>X<Enter><Esc><Esc>N", " ", dropped},
      {"<Enter>X<Enter><Esc><Esc>n", " ", dropped},
      {"<Enter>X<Enter><Esc><Esc>S", "X", stored},
      {"<Enter>X<Enter><Esc><Esc><Esc><Esc>N", " ", dropped},  // another key: the form again
      {"<Enter>X<Enter><Esc><F2><Esc>", "X", stored},          // stored: no question
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    WriteRecords({Appended(2003, 2)});
    const ProgramOutcome o = Run(c.keys, kRecord1);
    EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
    EXPECT_EQ(o.block.next_program_param, "");
    EXPECT_EQ(std::string(Records()[0].Field(2)), c.mark);
    EXPECT_EQ(o.block.exit_summary, c.summary);
  }
}

TEST_F(ZiduzoTest, FromTheMenuTheCommunicationsAreListedNewestFirst) {
  WriteRecords({Appended(2001, 111), Appended(2002, 222), Appended(2003, 333)});
  const ProgramOutcome o = Run("<Enter><Snap LIST><Down><Enter><Snap FORM><Esc>", "");
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(SnapRow("LIST", 9), kHeading);
  const std::string list = SnapText("LIST");
  const size_t y2003 = list.find(" 2003 "), y2002 = list.find(" 2002 "),
               y2001 = list.find(" 2001 ");
  ASSERT_NE(y2001, std::string::npos) << list;
  EXPECT_LT(y2003, y2002);
  EXPECT_LT(y2002, y2001);
  EXPECT_NE(SnapRow("FORM", 4).find("Comunicazione N. 2"), std::string::npos) << SnapText("FORM");
  EXPECT_NE(SnapRow("FORM", 9).find("222"), std::string::npos);
}

TEST_F(ZiduzoTest, TheListHasAHeadingAndALabelledStartKeyThatSaysWhatEnterDoes) {
  CommunicationRecord sent = Appended(2003, 1234567);
  sent.MarkTransmitted();
  WriteRecords({Appended(2001, 111), Appended(2002, 222), sent});
  const ProgramOutcome o = Run("<Snap START><Enter><Snap LIST><Esc><Snap AGAIN><Esc>", "");
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n") << "Esc on the lines, then on the start key";
  for (const char* snap : {"START", "AGAIN"}) {
    SCOPED_TRACE(snap);
    EXPECT_EQ(SnapRow(snap, 4), " Azienda 01 DEMO S.R.L.");
    EXPECT_EQ(SnapRow(snap, 6), " Dall'anno");
    EXPECT_EQ(SnapRow(snap, 7),
              " Invio con l'anno vuoto: tutte le comunicazioni, dalla pi\xc3\xb9 recente");
    EXPECT_EQ(SnapRow(snap, 9), kHeading);
    EXPECT_EQ(SnapRow(snap, 11), "") << "no lines before Enter";
    EXPECT_EQ(SnapRow(snap, 23), "  Invio Elenca   Esc Menu");
  }
  EXPECT_EQ(SnapRow("LIST", 9), kHeading);
  // Each value under its heading: the amounts end with theirs.
  EXPECT_EQ(SnapRow("LIST", 11),
            " \xe2\x96\xba    3  2003  SI                 1.234.567           20.000"
            "           15.000 \xe2\x97\x84");
  EXPECT_EQ(SnapRow("LIST", 12),
            "      2  2002  NO                       222           20.000           15.000");
  EXPECT_EQ(Listed("LIST"), (std::vector<int>{3, 2, 1}));
  EXPECT_TRUE(testkit::Shows(o.screen, 6, "Dall'anno")) << "the screen at the end";
  EXPECT_EQ(SnapRow("LIST", 23),
            "  Invio Apre   \xe2\x86\x91 \xe2\x86\x93 Riga   PgUp PgDn Pagina   Esc Anno");
  EXPECT_NE(SnapRow("LIST", 6).find("Pag.   1"), std::string::npos) << SnapRow("LIST", 6);
}

TEST_F(ZiduzoTest, TheStartKeyFieldShowsWhereItIs) {
  WriteRecords({Appended(2003, 1)});
  const ProgramOutcome o = Run("<Esc>", "");
  const unsigned char field = screen::Attribute(block.colour[handover::kPromptColour],
                                                block.colour[handover::kWindowColour]);
  for (int column = 12; column < 12 + kStartYearCells; ++column)
    EXPECT_EQ(o.screen.At(6, column).attr, field) << column;
  EXPECT_NE(o.screen.At(6, 16).attr, field) << "the field ends there";
}

TEST_F(ZiduzoTest, AStartYearListsFromThatYearBack) {
  // Records 1..4: 2001, 2003, 2002, 2003.
  struct Case {
    std::string year;
    std::vector<int> listed;
    std::string status;
  };
  const Case cases[] = {
      {"", {4, 2, 3, 1}, ""},
      {"2003", {4, 2, 3, 1}, ""},
      {"2002", {3, 1}, ""},
      {"2009", {4, 2, 3, 1}, ""},
      {"2000", {}, "Nessuna comunicazione dell'anno 2000 o precedenti"},
      {"20", {}, "Anno \"20\" non valido: quattro cifre (2003), o vuoto per tutte"},
      {"2.03", {}, "Anno \"2.03\" non valido: quattro cifre (2003), o vuoto per tutte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    WriteRecords({Appended(2001, 1), Appended(2003, 2), Appended(2002, 3), Appended(2003, 4)});
    const std::string leave = c.listed.empty() ? "<Esc>" : "<Esc><Esc>";
    const ProgramOutcome o = Run(c.year + "<Enter><Snap LIST>" + leave, "");
    EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
    EXPECT_EQ(Listed("LIST"), c.listed) << SnapText("LIST");
    EXPECT_EQ(SnapRow("LIST", 25), c.status);
  }
}

TEST_F(ZiduzoTest, TheListTurnsItsPagesAndOpensTheLineChosen) {
  std::vector<CommunicationRecord> records;
  for (int i = 1; i <= kListLines + 2; ++i) records.push_back(Appended(2003, i));
  WriteRecords(records);
  const ProgramOutcome o =
      Run("<Enter><Up><Snap WRAPPED><PgUp><Snap FIRST><PgDn><Snap SECOND><PgDn><Snap STILL>"
          "<Down><Down><Down><Snap WRAPPED2><PgUp><Snap BACK><PgDn><Down><Enter><Snap FORM><Esc>",
          "");
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  std::vector<int> first;
  for (int n = kListLines + 2; n > 2; --n) first.push_back(n);
  EXPECT_EQ(Listed("FIRST"), first);
  EXPECT_EQ(Listed("BACK"), first);
  EXPECT_NE(SnapRow("FIRST", 6).find("Pag.   1"), std::string::npos);
  EXPECT_EQ(Listed("SECOND"), (std::vector<int>{2, 1}));
  EXPECT_NE(SnapRow("SECOND", 6).find("Pag.   2"), std::string::npos);
  EXPECT_EQ(SnapText("STILL"), SnapText("SECOND")) << "no page after the last";
  // Up from the first line is the last of the page; Down past the last the
  // first.
  EXPECT_TRUE(SnapRow("WRAPPED", kFirstListRow + kListLines - 1).starts_with(" \xe2\x96\xba"))
      << SnapText("WRAPPED");
  EXPECT_TRUE(SnapRow("WRAPPED2", kFirstListRow + 1).starts_with(" \xe2\x96\xba"))
      << SnapText("WRAPPED2");
  EXPECT_NE(SnapRow("FORM", 4).find("Comunicazione N. 1"), std::string::npos) << SnapText("FORM");
}

TEST_F(ZiduzoTest, AFullDiskIsToldAsSuchAndEscGoesBackToTheMenu) {
  WriteRecords({Appended(2003, 1)});
  const std::string before = testkit::ReadFile(Drive() / "IVAAN01.DAT");
  testkit::FaultyHostFiles host;
  host.Fail(testkit::HostCall::kReserve, ENOSPC);
  const ProgramOutcome o = Run("<Snap FULL><Enter><Snap AGAIN><Esc>", "", [&](core::Runtime& rt) {
    rt.index = index::Engine(
        [&rt](std::string_view name, bool create) { return rt.drives.Resolve(name, create); },
        index::EngineOptions{.host = &host});
  });
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  for (const char* snap : {"FULL", "AGAIN"}) {
    SCOPED_TRACE(snap);
    EXPECT_NE(SnapText(snap).find("Disco Pieno"), std::string::npos) << SnapText(snap);
    EXPECT_EQ(SnapText(snap).find("Indice non Creato"), std::string::npos);
    EXPECT_EQ(SnapText(snap).find("stato 18"), std::string::npos);
  }
  EXPECT_EQ(testkit::ReadFile(Drive() / "IVAAN01.DAT"), before);
}

TEST_F(ZiduzoTest, EmptyFieldsShowWhereTheyAreAndTheKeyLineReads) {
  WriteRecords({Appended(2003, 1)});
  const ProgramOutcome o = Run("<Esc>", kRecord1);
  const auto colour = [&](handover::ColourName name) { return block.colour[name]; };
  const unsigned char field =
      screen::Attribute(colour(handover::kPromptColour), colour(handover::kWindowColour));
  for (const FormField& f : kFormFields) {
    SCOPED_TRACE(f.field);
    const unsigned char attr = o.screen.At(f.row, f.column).attr;
    if (IsEditable(f))
      EXPECT_EQ(attr, field);
    else
      EXPECT_EQ(attr, screen::Attribute(colour(handover::kPromptColour),
                                        colour(handover::kStartBackColour)));
  }
  EXPECT_EQ(o.screen.At(kKeysRow, 3).attr,
            screen::Attribute(colour(handover::kPromptColour), colour(handover::kStartBackColour)))
      << "the keys in the prompt colour on the screen's background";
}

TEST_F(ZiduzoTest, WhatIsTypedStaysWhenTheFieldIsLeftAndEscPutsItBack) {
  struct Case {
    std::string keys;  // after the first Enter, up to the form's keys again
    int field;
    std::string stored;
  };
  const Case cases[] = {
      {"X<PgDn>", 2, "X"},
      {"X<Down><PgDn>", 2, "X"},
      {"X<Tab><PgDn>", 2, "X"},
      {"<Down>X<Up><PgDn>", 3, "X"},
      {"X<Esc>", 2, " "},
      {"<Down><Down><Down>ZZZ<Esc>", 5, "ABC             "},
      {"<Down><Down><Down>RSSMRA85T10A562S<Up><PgDn>", 5, "RSSMRA85T10A562S"},
      {Repeat("<Down>", 12) + "150204<PgDn>", 25, "15/02/04"},
      {Repeat("<Down>", 13) + "2<Up><PgDn>", 27, "2 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    CommunicationRecord r = Appended(2003, 1);
    r.SetField(5, "ABC");
    WriteRecords({r});
    const ProgramOutcome o = Run("<Enter>" + c.keys + "<Snap LEFT><F2><Esc>", kRecord1);
    EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
    EXPECT_EQ(std::string(Records()[0].Field(c.field)), c.stored);
    const FormField& f = *FindFormField(c.field);
    const std::string shown(basic::WithoutTrailingBlanks(c.stored));
    EXPECT_EQ(SnapRow("LEFT", f.row).substr(static_cast<std::size_t>(f.column - 1), shown.size()),
              shown)
        << "as the field shows it";
  }
}

TEST_F(ZiduzoTest, AnAmountLeftWithPgDnIsCheckedAsOnEnter) {
  WriteRecords({Appended(2003, 1)});
  const ProgramOutcome o = Run(
      "<Enter>" + Repeat("<Down>", 6) + "1.23.4<PgDn><Snap REFUSED>1.500<PgDn><F2><Esc>", kRecord1);
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(SnapRow("REFUSED", 25),
            "Iva dovuta: \"1.23.4\" non valido, punti delle migliaia ogni tre cifre");
  EXPECT_EQ(SnapRow("REFUSED", 23).substr(0, 22), "  Invio Campo Seguente") << "still editing";
  EXPECT_EQ(Records()[0].AmountField(20), Amount::FromWhole(1500));
}

TEST_F(ZiduzoTest, AMarkTakesXOrBlankAndSaysWhyItRefusesAnythingElse) {
  WriteRecords({Appended(2003, 1)});
  const ProgramOutcome o = Run("<Enter>S<Enter><Snap REFUSED>x<Enter><Esc><F2><Esc>", kRecord1);
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(SnapRow("REFUSED", 25),
            "Correttiva: \"S\" non valido, solo X (s\xc3\xac) o spazio (no)");
  EXPECT_EQ(std::string(Records()[0].Field(2)), "X");
}

TEST_F(ZiduzoTest, MoreFindingsThanTheStatusLineHoldsAreCountedThereAndListedInABox) {
  CommunicationRecord r = Appended(2003, 1);
  r.SetField(5, "X");
  r.SetField(6, "1");
  r.SetField(25, "31/02/03");
  r.SetField(27, "12");
  WriteRecords({r});
  const ProgramOutcome o = Run("<F2><Snap BOX><Enter><Snap AFTER><Esc>", kRecord1);
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  const std::string box = SnapText("BOX");
  for (const char* finding :
       {"Registrata - da controllare:", "C.F. dichiarante errato", "C.F. societ\xc3\xa0 errato",
        "data impegno errata", "N. intermediario 12 oltre TEL-TAB (3)"}) {
    EXPECT_NE(box.find(finding), std::string::npos) << finding << "\n" << box;
  }
  EXPECT_EQ(SnapRow("AFTER", 25), "Registrata - da controllare: 4 punti, elencati nel riquadro");
  EXPECT_EQ(SnapText("AFTER").find("C.F. dichiarante errato"), std::string::npos)
      << "the box closed";
}

TEST_F(ZiduzoTest, F5WithoutAUsableSettingsEntrySaysSoAndStaysOnTheForm) {
  struct Case {
    std::string entry;
    std::string keys;  // from the form's keys, F5 last
    std::string status;
  };
  const Case cases[] = {
      {"", "<F5>", "File Telematico non generato: N. intermediario mancante"},
      {"0", "<F5>", "File Telematico non generato: N. intermediario mancante"},
      {"4", "<F5>", "File Telematico non generato: N. intermediario 4 oltre TEL-TAB (3)"},
      // A change not stored stays so.
      {"1", "<Enter>" + Repeat("<Down>", 13) + "7<Enter><F5>",
       "File Telematico non generato: N. intermediario 7 oltre TEL-TAB (3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry + " " + c.keys);
    WriteRecords({WithEntry(Appended(2003, 1), c.entry)});
    const std::string before = testkit::ReadFile(Drive() / "IVAAN01.DAT");
    const ProgramOutcome o = Run(c.keys + "<Snap REFUSED><Esc>N", kRecord1);
    EXPECT_EQ(o.output, "CHAIN RIRORUZ\n") << "back to the menu by Esc, not to VATFILE";
    EXPECT_EQ(SnapRow("REFUSED", 25), c.status);
    EXPECT_TRUE(SnapRow("REFUSED", 23).starts_with("  Invio Modifica")) << "on the form";
    EXPECT_EQ(testkit::ReadFile(Drive() / "IVAAN01.DAT"), before);
  }
}

TEST_F(ZiduzoTest, F6ShowsTheReconciliationAndEscComesBackToTheFormAsItWas) {
  WriteRecords({Appended(2003, 1234567)});
  const ProgramOutcome o =
      Run("<Enter>X<Enter><Esc><Snap FORM><F6><Snap RECONCILED><Esc><Snap BACK><Esc>N", kRecord1);
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n") << "the change was still there to be asked about";
  EXPECT_TRUE(testkit::Shows(o.screen, 4, "Comunicazione N. 1"));
  EXPECT_EQ(SnapRow("RECONCILED", 4),
            " Quadratura con la contabilit\xc3\xa0 - Comunicazione N. 1  Anno 2003");
  EXPECT_EQ(SnapRow("RECONCILED", kFirstFigureRow).substr(0, 34),
            " Operazioni attive       1.234.567");
  for (int row = 1; row < kStatusRow; ++row)
    EXPECT_EQ(SnapRow("BACK", row), SnapRow("FORM", row)) << row;
  EXPECT_EQ(Records()[0].Field(2), " ") << "nothing stored";
}

// The progressives hold the working year's totals alone: a communication
// of another year has nothing to be set against.
TEST_F(ZiduzoTest, F6OnACommunicationOfAnotherYearSaysSoAndTheFormStays) {
  WriteRecords({Appended(2002, 1234567)});
  const ProgramOutcome o = Run("<Snap FORM><F6><Snap AFTER><Esc>", kRecord1);
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(SnapRow("AFTER", kStatusRow),
            "Quadratura non eseguita: comunicazione del 2002, anno di lavoro 2003");
  for (int row = 1; row < kStatusRow; ++row)
    EXPECT_EQ(SnapRow("AFTER", row), SnapRow("FORM", row)) << row;
}

TEST_F(ZiduzoTest, AReconciliationGivenUpInTheErrorBoxIsToldAndTheFormStays) {
  WriteRecords({Appended(2003, 1)});
  std::filesystem::remove(Drive() / "TABIVA.SYS");
  const ProgramOutcome o = Run("<F6><Snap BOX><Esc><Snap AFTER><Esc>", kRecord1);
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_NE(SnapText("BOX").find("<Enter> Ritenta ... <Esc> Continua"), std::string::npos)
      << SnapText("BOX");
  EXPECT_EQ(SnapRow("AFTER", kStatusRow),
            "Quadratura non eseguita: lettura della contabilit\xc3\xa0 abbandonata");
  EXPECT_TRUE(SnapRow("AFTER", kKeysRow).starts_with("  Invio Modifica")) << SnapText("AFTER");
}

TEST_F(ZiduzoTest, EscInTheListGoesBackToTheMenu) {
  WriteRecords({Appended(2003, 1)});
  const ProgramOutcome o = Run("<Esc>", "");
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(Records().size(), 1u);
}

TEST_F(ZiduzoTest, ACompanyWithoutCommunicationsIsToldSo) {
  const ProgramOutcome o = Run("<Snap NONE><Enter>", "");
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_NE(SnapText("NONE").find("Nessuna Comunicazione"), std::string::npos) << SnapText("NONE");
  EXPECT_NE(SnapText("NONE").find("per l'Azienda 01"), std::string::npos);
}

TEST_F(ZiduzoTest, ABadOrOutOfRangeParameterIsToldThenTheListIsOffered) {
  struct Case {
    std::string param;
    std::string message;
  };
  const Case cases[] = {
      {"VATCOMM.DBG\\!NR 3", "Comunicazione N. 3 non Presente"},
      {"VATCOMM.DBG\\!NR 0", "Parametro non Valido"},
      {"VATCOMM.DBG\\!NR x", "Parametro non Valido"},
      {" 1", "Parametro non Valido"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    // A partial record at the end is no communication.
    WriteRecords({Appended(2002, 1), Appended(2003, 2)});
    testkit::WriteFile(Drive() / "IVAAN01.DAT",
                       testkit::ReadFile(Drive() / "IVAAN01.DAT") + std::string(50, 'Z'));
    const ProgramOutcome o = Run("<Snap MSG><Enter><Snap LIST><Esc>", c.param);
    EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
    EXPECT_NE(SnapText("MSG").find(c.message), std::string::npos) << SnapText("MSG");
    EXPECT_EQ(SnapRow("LIST", 9), kHeading) << SnapText("LIST");
  }
  EXPECT_NE(SnapText("MSG").find(" 1"), std::string::npos) << "the parameter is shown";
}

TEST_F(ZiduzoTest, F4PrintsTheFormOnThePrinterChannel) {
  CommunicationRecord r = Appended(2003, 1234567);
  r.SetField(5, "RSSMRA85T10A562S");
  basic::PutDouble(r.bytes, CommunicationRecord::FieldOffset(20), 1235.0);
  basic::PutDouble(r.bytes, CommunicationRecord::FieldOffset(21), -500.0);
  WriteRecords({r});
  const std::filesystem::path print = Scratch() / "print.txt";
  const ProgramOutcome o = Run("<F4><Snap PRINTED><Esc>", kRecord1,
                               [&](core::Runtime& rt) { rt.printer.destination = print.string(); });
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(SnapRow("PRINTED", 25), "Stampa Eseguita");
  const std::string text = testkit::ReadFile(print);
  EXPECT_NE(text.find("COMUNICAZIONE ANNUALE DATI IVA - ANNO 2003   Comunicazione N. 1\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(" C.F. Dichiarante RSSMRA85T10A562S"), std::string::npos) << text;
  EXPECT_NE(text.find(" Operazioni attive" + std::string(11, ' ') + "1.234.567 "),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(" Iva dovuta" + std::string(22, ' ') + "1.235   Iva a credito" +
                      std::string(20, ' ') + "-500\r\n"),
            std::string::npos)
      << "typed amounts as the figures are\n"
      << text;
  EXPECT_EQ(text.back(), '\f');
}

}  // namespace
}  // namespace suite::ziduzo
