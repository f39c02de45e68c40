// The form's parts on their own: the hand-over parameter, the checks and
// their status line, the values typed into the record, the list's keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/basic/amount.h"
#include "suite/ziduzo/checks.h"
#include "suite/ziduzo/form_layout.h"
#include "suite/ziduzo/pick_list.h"
#include "suite/ziduzo/ziduzo.h"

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
      {{{5, "RSSMRA85T10A562S"}, {6, "12345678903"}, {25, "29/02/04"}, {27, " 1"}}, three, {}},
      {{{5, "12345678903"}, {27, "1"}}, three, {}},  // a company as declarant
      {{{5, "RSSMRA85T10A562T"}, {27, "1"}}, three, {"C.F. dichiarante errato"}},
      {{{6, "12345678901"}, {27, "1"}}, three, {"C.F. societ\x85 errato"}},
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

TEST(StatusText, StoredWithWhatToLookAt) {
  EXPECT_EQ(StatusText({}), "Registrata.");
  EXPECT_EQ(StatusText({"data impegno errata"}),
            "Registrata - da controllare: data impegno errata");
  const std::string all =
      StatusText({"C.F. dichiarante errato", "C.F. societ\x85 errato", "data impegno errata",
                  "N. intermediario 12 oltre TEL-TAB (3)"});
  EXPECT_EQ(all.size(), 80u) << "cut to the status line";
  EXPECT_EQ(all.substr(0, 53), "Registrata - da controllare: C.F. dichiarante errato;");
}

TEST(TakeValue, WhatTheFieldsStore) {
  struct Case {
    int field;
    std::string typed;
    std::string stored;  // the field's bytes; for an amount the double's value
  };
  const Case cases[] = {
      {2, "X", "X"},
      {5, "RSSMRA85T10A562S", "RSSMRA85T10A562S"},
      {6, "123", "123        "},
      {25, "15/02/03", "15/02/03"},
      {25, "", "        "},
      {27, "3", "3 "},
      {20, "1234", "1234"},
      {20, "1234,5", "1235"},  // rounded to the unit, as the figures are
      {21, "-10.4", "-10"},
      {21, "", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CommunicationRecord r = CommunicationRecord::NewForYear("12-31-2003");
    const CommunicationRecord before = r;
    const FormField* f = FindFormField(c.field);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(TakeValue(r, *f, c.typed));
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
  CommunicationRecord r = CommunicationRecord::NewForYear("12-31-2003");
  EXPECT_FALSE(TakeValue(r, *FindFormField(20), "1e30")) << "no amount that large";
  EXPECT_FALSE(TakeValue(r, *FindFormField(8), "5")) << "a figure is never typed";
}

TEST(FormLayout, EveryFieldOnceAndTheEditableOnesFirst) {
  std::vector<int> seen;
  for (int i = 0; i < static_cast<int>(kFormFields.size()); ++i) {
    const FormField& f = kFormFields[static_cast<size_t>(i)];
    EXPECT_EQ(IsEditable(f), i < kEditableCount) << f.field;
    EXPECT_LE(f.column + f.cells - 1, 80) << f.field;
    EXPECT_EQ(f.label_row, f.row);
    EXPECT_LT(f.label_column + static_cast<int>(f.label.size()), f.column)
        << "label " << f.field << " runs into its value";
    seen.push_back(f.field);
  }
  std::sort(seen.begin(), seen.end());
  const std::vector<int> expected = {2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                     16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 29, 30};
  EXPECT_EQ(seen, expected) << "all but the year, the transmitted mark and the unused tail";
}

TEST(ListKey, NewestFirst) {
  EXPECT_EQ(ListKey(1), "9999998");
  EXPECT_EQ(ListKey(12), "9999987");
  EXPECT_LT(ListKey(3), ListKey(2));
}

}  // namespace
}  // namespace suite::ziduzo
