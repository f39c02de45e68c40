// The form's parts on their own: the hand-over parameter, the checks and
// their status line, the values typed into the record, the list's keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/host_files.h"
#include "runtime/basic/amount.h"
#include "runtime/basic/codec.h"
#include "suite/ziduzo/checks.h"
#include "suite/ziduzo/form_values.h"
#include "suite/ziduzo/pick_list.h"
#include "suite/ziduzo/screen.h"
#include "suite/ziduzo/ziduzo_archives.h"

namespace suite::ziduzo {
namespace {

using ledger::CommunicationRecord;

TEST(ParseParam, TheHandOverStringsAndWhatIsNotOne) {
  struct Case {
    std::string param;
    Request::Kind kind;
    std::int64_t record;
  };
  const Case cases[] = {
      {"", Request::kList, 0},
      {"   ", Request::kList, 0},
      {"VATCOMM.DBG\\!NR 1", Request::kRecord, 1},  // as the number-to-text writes it
      {"VATCOMM.DBG\\!NR12", Request::kRecord, 12},
      {"VATCOMM.DBG\\!NR   345", Request::kRecord, 345},
      {"VATCOMM.DBG\\!NR 0", Request::kBad, 0},
      {"VATCOMM.DBG\\!NR", Request::kBad, 0},
      {"VATCOMM.DBG\\!NR -1", Request::kBad, 0},
      {"VATCOMM.DBG\\!NR 1.5", Request::kBad, 0},
      {"VATCOMM.DBG\\!NR 1 ", Request::kBad, 0},
      {"VATCOMM.DBG\\!NR 999999999999999999999", Request::kBad, 0},
      {" 1", Request::kBad, 0},  // the bare number is not what the programs hand over
      {"vatcomm.dbg\\!nr 1", Request::kBad, 0},
      {"OTHER.DBG\\!NR 1", Request::kBad, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    const Request r = ParseParam(c.param);
    EXPECT_EQ(r.kind, c.kind);
    if (c.kind == Request::kRecord) {
      EXPECT_EQ(r.record, c.record);
    }
  }
}

CommunicationRecord WithFields(std::vector<std::pair<int, std::string>> fields) {
  CommunicationRecord r = CommunicationRecord::NewForYear("12-31-2003");
  for (const auto& [field, value] : fields) r.SetField(field, value);
  return r;
}

TEST(CheckRecord, FindingsInFieldOrder) {
  const SettingsTable three{3};
  const SettingsTable missing{};
  struct Case {
    std::vector<std::pair<int, std::string>> fields;
    SettingsTable table;
    std::vector<std::string> findings;
  };
  const Case cases[] = {
      {{{27, "3"}}, three, {}},  // blanks are no findings
      {{{5, "RSSMRA85T10A562S"}, {6, "12345670017"}, {25, "29/02/04"}, {27, " 1"}}, three, {}},
      {{{5, "12345670017"}, {27, "1"}}, three, {}},  // a company as declarant
      {{{5, "RSSMRA85T10A562T"}, {27, "1"}}, three, {"C.F. dichiarante errato"}},
      {{{6, "12345678901"}, {27, "1"}}, three, {"C.F. societ\x85 errato"}},
      {{{5, "RSSMRAURTMLARSNL"}, {27, "1"}}, three, {}},  // a varied person's code
      {{{5, "01234567897"}, {27, "1"}}, three, {"C.F. dichiarante: codice ufficio 789 non valido"}},
      {{{6, "12345671015"}, {27, "1"}}, three, {"C.F. societ\x85: codice ufficio 101 non valido"}},
      {{{6, "RSSMRA85T10A562S"}, {27, "1"}}, three, {"C.F. societ\x85 errato"}},
      {{{25, "29/02/03"}, {27, "1"}}, three, {"data impegno errata"}},
      {{{25, "15/13/03"}, {27, "1"}}, three, {"data impegno errata"}},
      {{}, three, {"N. intermediario mancante"}},
      {{{27, "0"}}, three, {"N. intermediario mancante"}},
      {{{27, "A"}}, three, {"N. intermediario mancante"}},
      {{{27, "4"}}, three, {"N. intermediario 4 oltre TEL-TAB (3)"}},
      {{{27, "1"}}, SettingsTable{0}, {"N. intermediario 1 oltre TEL-TAB (0)"}},
      {{{27, "9"}}, missing, {"TEL-TAB assente: N. intermediario non controllato"}},
      {{{5, "X"}, {6, "1"}, {25, "1/1/03"}, {27, "12"}},
       three,
       {"C.F. dichiarante errato", "C.F. societ\x85 errato", "data impegno errata",
        "N. intermediario 12 oltre TEL-TAB (3)"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckRecord(WithFields(c.fields), c.table), c.findings);
  }
}

TEST(EntryRefusal, WhatKeepsTheTelematicFileFromBeingMade) {
  struct Case {
    std::string entry;
    SettingsTable table;
    std::optional<std::string> refusal;
  };
  const Case cases[] = {
      {"", {3}, "N. intermediario mancante"},
      {"0", {3}, "N. intermediario mancante"},
      {"A", {3}, "N. intermediario mancante"},
      {"4", {3}, "N. intermediario 4 oltre TEL-TAB (3)"},
      {"1", {0}, "N. intermediario 1 oltre TEL-TAB (0)"},
      {"3", {3}, std::nullopt},
      {" 1", {3}, std::nullopt},
      {"9", {}, std::nullopt},  // no table to hold it to: the telematic program's to say
      {"", {}, "N. intermediario mancante"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.entry + "\"");
    EXPECT_EQ(EntryRefusal(WithFields({{27, c.entry}}), c.table), c.refusal);
  }
}

TEST(StatusText, StoredWithWhatToLookAt) {
  EXPECT_EQ(StatusText({}), "Registrata.");
  EXPECT_EQ(StatusText({"data impegno errata"}),
            "Registrata - da controllare: data impegno errata");
  EXPECT_TRUE(FindingsBox({}).empty());
  EXPECT_TRUE(FindingsBox({"data impegno errata"}).empty()) << "the line holds it";
  // More than the line holds: their count there, every one in the box.
  const std::vector<std::string> four = {"C.F. dichiarante errato", "C.F. societ\x85 errato",
                                         "data impegno errata",
                                         "N. intermediario 12 oltre TEL-TAB (3)"};
  EXPECT_EQ(StatusText(four), "Registrata - da controllare: 4 punti, elencati nel riquadro");
  std::vector<std::string> box = {"Registrata - da controllare:"};
  box.insert(box.end(), four.begin(), four.end());
  EXPECT_EQ(FindingsBox(four), box);
  // Up to the 80 columns on the line, whole.
  const std::string fits(80 - 29, 'x');
  EXPECT_EQ(StatusText({fits}), "Registrata - da controllare: " + fits);
  EXPECT_TRUE(FindingsBox({fits}).empty());
  EXPECT_EQ(StatusText({fits + "x"}),
            "Registrata - da controllare: 1 punti, elencati nel riquadro");
}

TEST(TakeValue, WhatTheFieldsStore) {
  struct Case {
    int field;
    std::string typed;
    std::string stored;  // the field's bytes; for an amount the double's value
  };
  const Case cases[] = {
      {2, "X", "X"},
      {3, "x", "X"},
      {4, "", " "},
      {22, " ", " "},
      {5, "RSSMRA85T10A562S", "RSSMRA85T10A562S"},
      {6, "123", "123        "},
      {25, "15/02/03", "15/02/03"},
      {25, "", "        "},
      {27, "3", "3 "},
      {20, "1234", "1234"},
      {20, "1234,5", "1235"},  // rounded to the unit, as the figures are
      {21, "-10.4", "-10"},
      {21, "", "0"},
      {20, "2.641.768", "2641768"},
      {20, "1.234,56", "1235"},
      {21, "1234,56", "1235"},
      {21, "1234.56", "1235"},
      {20, "-500", "-500"},
      {20, "-1.234,5", "-1235"},                // halves away from zero
      {21, "999.999.999.999", "999999999999"},  // the most the cells show
      {21, "-99.999.999.999", "-99999999999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CommunicationRecord r = CommunicationRecord::NewForYear("12-31-2003");
    const CommunicationRecord before = r;
    const FormField* f = FindFormField(c.field);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(TakeValue(r, *f, c.typed), "");
    if (f->kind == FieldKind::kAmount) {
      EXPECT_EQ(r.AmountField(c.field), basic::Amount::FromText(c.stored));
    } else {
      EXPECT_EQ(r.Field(c.field), c.stored);
    }
    // Nothing but the field changed.
    for (int other = 1; other <= CommunicationRecord::kFieldCount; ++other) {
      if (other != c.field) {
        EXPECT_EQ(r.Field(other), before.Field(other)) << other;
      }
    }
  }
}

TEST(TakeValue, AnAmountItCannotReadIsRefusedWithTheReason) {
  struct Case {
    int field;
    std::string typed;
    std::string status;
  };
  const Case cases[] = {
      {20, "1.23.4", "Iva dovuta: \"1.23.4\" non valido, punti delle migliaia ogni tre cifre"},
      {21, "12a", "Iva a credito: \"12a\" non valido, ammesse solo cifre, punti e virgola"},
      {20, "1,234.56", "Iva dovuta: \"1,234.56\" non valido, punto dopo la virgola decimale"},
      {20, "1,2,3", "Iva dovuta: \"1,2,3\" non valido, una sola virgola decimale"},
      {20, "5-", "Iva dovuta: \"5-\" non valido, il segno va davanti alle cifre"},
      {20, "-", "Iva dovuta: \"-\" non valido, nessuna cifra"},
      {20, "12,", "Iva dovuta: \"12,\" non valido, cifre mancanti dopo virgola o punto"},
      {20, "1e30", "Iva dovuta: \"1e30\" non valido, ammesse solo cifre, punti e virgola"},
      // Beyond what the cells show: refused, never shown cut.
      {21, "1000000000000", "Iva a credito: \"1000000000000\" non valido, importo troppo grande"},
      {21, "-100000000000", "Iva a credito: \"-100000000000\" non valido, importo troppo grande"},
      {20, "999999999999999", "Iva dovuta: \"999999999999999\" non valido, importo troppo grande"},
      {20, "  1.23.4", "Iva dovuta: \"1.23.4\" non valido, punti delle migliaia ogni tre cifre"},
      {8, "5", "Operazioni attive: non modificabile"},  // a figure is never typed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CommunicationRecord r = CommunicationRecord::NewForYear("12-31-2003");
    basic::PutDouble(r.bytes, CommunicationRecord::FieldOffset(c.field), 777.0);
    const CommunicationRecord before = r;
    const std::string status = TakeValue(r, *FindFormField(c.field), c.typed);
    EXPECT_EQ(status, c.status);
    EXPECT_LE(status.size(), 80u) << "within the status line";
    EXPECT_EQ(r.bytes, before.bytes) << "the field keeps its value";
  }
}

TEST(TakeValue, AMarkTakesXOrBlankOnly) {
  for (const char* typed : {"S", "0", "N", "1", "XX"}) {
    SCOPED_TRACE(typed);
    for (const int field : {2, 22, 24}) {
      CommunicationRecord r = CommunicationRecord::NewForYear("12-31-2003");
      r.SetField(field, "X");
      const CommunicationRecord before = r;
      const FormField& f = *FindFormField(field);
      const std::string status = TakeValue(r, f, typed);
      EXPECT_EQ(status, std::string(f.label.text) + ": \"" + typed +
                            "\" non valido, solo X (s\x8D) o spazio (no)");
      EXPECT_LE(status.size(), 80u) << "within the status line";
      EXPECT_EQ(r.bytes, before.bytes) << "the mark keeps its value";
    }
  }
}

TEST(ShownValue, EveryAmountGroupedRightAlignedAndTypedBackAsItIs) {
  CommunicationRecord r = CommunicationRecord::NewForYear("12-31-2003");
  basic::PutDouble(r.bytes, CommunicationRecord::FieldOffset(8), 2641768.0);
  basic::PutDouble(r.bytes, CommunicationRecord::FieldOffset(20), 1235.0);
  basic::PutDouble(r.bytes, CommunicationRecord::FieldOffset(21), -500.0);
  struct Case {
    int field;
    std::string shown;
    std::string edited;
  };
  const Case cases[] = {
      {8, "      2.641.768", "2.641.768"},
      {20, "          1.235", "1.235"},
      {21, "           -500", "-500"},
      {9, "              0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const FormField& f = *FindFormField(c.field);
    EXPECT_EQ(ShownValue(r, f, '.'), c.shown);
    EXPECT_EQ(EditText(r, f), c.edited);
    if (f.kind != FieldKind::kAmount) continue;
    CommunicationRecord again = r;
    EXPECT_EQ(TakeValue(again, f, EditText(r, f)), "");
    EXPECT_EQ(again.bytes, r.bytes) << "the edit text reads back as the same amount";
  }
}

TEST(FormLayout, EveryFieldOnceAndTheEditableOnesFirst) {
  std::vector<int> seen;
  for (int i = 0; i < static_cast<int>(kFormFields.size()); ++i) {
    const FormField& f = kFormFields[static_cast<size_t>(i)];
    EXPECT_EQ(IsEditable(f), i < kEditableCount) << f.field;
    EXPECT_LE(f.column + f.cells - 1, 80) << f.field;
    EXPECT_EQ(f.label.row, f.row);
    EXPECT_LT(f.label.EndColumn(), f.column) << "label " << f.field << " runs into its value";
    seen.push_back(f.field);
  }
  std::sort(seen.begin(), seen.end());
  const std::vector<int> expected = {2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                     16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 29, 30};
  EXPECT_EQ(seen, expected) << "all but the year, the transmitted mark and the unused tail";
}

TEST(FormKeys, TheKeyLinesOfRow23) {
  EXPECT_EQ("  " + kFormKeys.Line(kFormKeyGap),
            "  Invio Modifica  F2 Registra  F4 Stampa  F5 Telematico  F6 Quadratura  Esc Menu");
  EXPECT_LE(kFormKeys.Line(kFormKeyGap).size() + 2, 80u);
  EXPECT_EQ(kEditKeys.Line(kEditKeyGap),
            "Invio Campo Seguente   \x18 \x19 Campo   PgDn Fine Modifica   Esc Annulla   F1 Aiuto");
  EXPECT_EQ(kStartKeys.Line(kListKeyGap), "Invio Elenca   Esc Menu");
  EXPECT_EQ(kBrowseKeys.Line(kListKeyGap),
            "Invio Apre   \x18 \x19 Riga   PgUp PgDn Pagina   Esc Anno");
}

// The README's table of the form's keys is the one the dispatch reads.
TEST(FormKeys, TheReadmeDocumentsTheBindingTable) {
  const std::string readme = testkit::ReadFile(SUITE_SOURCE_DIR "/README.md");
  const std::string table = kFormKeys.Documentation();
  EXPECT_NE(readme.find("Keys, shown on row 23:\n\n" + table), std::string::npos) << table;
}

// Every text of the form stands clear of the others and of every value.
TEST(FormScreen, NoTextCoversAnotherOrAValue) {
  const auto apart = [](int row1, int first1, int end1, int row2, int first2, int end2) {
    return row1 != row2 || end1 <= first2 || end2 <= first1;
  };
  for (std::size_t i = 0; i < kScreen.size(); ++i) {
    const shared::ScreenText& t = kScreen[i];
    SCOPED_TRACE(std::string(t.text));
    EXPECT_LE(t.EndColumn() - 1, 80);
    for (std::size_t j = i + 1; j < kScreen.size(); ++j) {
      const shared::ScreenText& u = kScreen[j];
      EXPECT_TRUE(apart(t.row, t.column, t.EndColumn(), u.row, u.column, u.EndColumn())) << u.text;
    }
    for (const FormField& f : kFormFields) {
      EXPECT_TRUE(apart(t.row, t.column, t.EndColumn(), f.row, f.column, f.column + f.cells))
          << "the value of field " << f.field;
    }
  }
}

TEST(ListKey, TheNewestYearFirstAndWithinAYearTheNewestRecord) {
  EXPECT_EQ(ListKey("2003", 1), "79969999998");
  EXPECT_EQ(ListKey("2003", 12), "79969999987");
  EXPECT_LT(ListKey("2003", 3), ListKey("2003", 2));
  EXPECT_LT(ListKey("2003", 1), ListKey("2002", 2)) << "a later year before a later record";
  EXPECT_EQ(YearKey("2003"), "7996");
  EXPECT_EQ(ListKey("2002", 2).substr(0, 4), YearKey("2002")) << "the start key of its year";
  for (const char* bad : {"    ", "20X3", "203", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(YearKey(bad), "9999") << "after every year";
  }
}

}  // namespace
}  // namespace suite::ziduzo
