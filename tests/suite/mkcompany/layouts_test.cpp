// The shipped layout files: read item by item, they describe the archives
// the programs and mkcompany write, and their keys rebuild the indexes
// mkcompany built.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/host_files.h"
#include "ledger/communication_record.h"
#include "ledger/open_archives.h"
#include "ledger/parties.h"
#include "runtime/basic/date.h"
#include "runtime/basic/test_seed.h"
#include "shared/archive/field_codec.h"
#include "shared/archive/key_text.h"
#include "shared/archive/layout_reader.h"
#include "shared/archive/name_pattern.h"
#include "shared/help.h"
#include "suite/mkcompany/drive_fixture.h"
#include "suite/mkcompany/random_company.h"
#include "suite/mkcompany/telematic_settings.h"

namespace suite::company {
namespace {

using ledger::Archive;
namespace fs = std::filesystem;

const fs::path kLayouts = SUITE_SOURCE_DIR "/layouts";

// Items of a layout file as INPUT # reads them: separated by commas or line
// ends, blanks before an item skipped, a quoted item taken between its quotes.
std::vector<std::string> Items(std::string_view text) {
  std::vector<std::string> items;
  std::size_t i = 0;
  while (true) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\r' || text[i] == '\n')) ++i;
    if (i >= text.size()) break;
    std::string item;
    if (text[i] == '"') {
      const std::size_t close = text.find('"', i + 1);
      item = std::string(text.substr(i + 1, close - i - 1));
      i = close + 1;
      while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') ++i;
    } else {
      while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n')
        item += text[i++];
    }
    items.push_back(item);
    if (i < text.size() && text[i] == ',') ++i;
    if (i < text.size() && text[i] == '\r') ++i;
    if (i < text.size() && text[i] == '\n') ++i;
  }
  return items;
}

struct Field {
  std::string name;
  char type;
  int width;
  int offset;
};

struct Layout {
  std::string pattern;
  int key_length = 0;
  int list_width = 0;
  std::vector<Field> fields;
  std::vector<std::string> key_parts;  // 4 per key
  std::vector<std::string> columns;
  std::size_t leftover = 0;  // items after the last column
  int RecordLength() const {
    return fields.empty() ? 0 : fields.back().offset + fields.back().width;
  }
};

Layout Parse(const std::vector<std::string>& items) {
  Layout l;
  std::size_t at = 0;
  auto next = [&]() -> std::string {
    if (at >= items.size()) throw std::runtime_error("layout too short");
    return items[at++];
  };
  auto number = [&] { return std::stoi(next()); };
  l.pattern = next();
  const int fields = number(), keys = number();
  l.key_length = number();
  const int columns = number();
  l.list_width = number();
  int offset = 0;
  for (int f = 0; f < fields; ++f) {
    Field field{next(), 0, 0, offset};
    field.type = next()[0];
    field.width = number();
    offset += field.width;
    l.fields.push_back(field);
  }
  for (int p = 0; p < 4 * keys; ++p) l.key_parts.push_back(next());
  for (int c = 0; c < columns; ++c) l.columns.push_back(next());
  l.leftover = items.size() - at;
  return l;
}

std::string FileText(const fs::path& path) { return testkit::ReadFile(path); }

struct Row {
  const char* file;
  Archive archive;
  bool keyed;  // the layout declares the archive's key
};
const Row kRows[] = {
    {"MOV.TRK", Archive::kJournal, true},
    {"MVI.TRK", Archive::kVatLines, false},
    {"MVC.TRK", Archive::kAccountLines, false},
    {"PDC.TRK", Archive::kChart, true},
    {"CLI.TRK", Archive::kCustomers, true},
    {"FOR.TRK", Archive::kSuppliers, true},
    {"TABIVA.TRK", Archive::kVatCodes, true},
    {"PROGA.TRK", Archive::kPurchaseProgressives, false},
    {"PROGV.TRK", Archive::kSalesProgressives, false},
    {"PROGC.TRK", Archive::kReceiptProgressives, false},
    {"PROGS.TRK", Archive::kOtherProgressives, false},
    {"IMPAL.TRK", Archive::kAnnexSummary, false},
    {"POINT.TRK", Archive::kSettings, false},
    {"TCONTI.TRK", Archive::kBaseAccounts, false},
    {"TCPAR.TRK", Archive::kCounterEntries, true},
    {"VATCOMM.TRK", Archive::kCommunication, false},
};

// Layouts of the telematic program, which are no archives of the ledger.
const char* const kTelematicLayouts[] = {"TEL-TAB.TRK", "TELANN-A.TRK", "TELANN-B.TRK",
                                         "TELANN-Z.TRK"};

archive::NameContext Context() { return {"F:\\TRK\\", "F", "01", 1, "12-31-2003"}; }

TEST(Layouts, EveryShippedFileHasItsRow) {
  std::set<std::string> shipped, rows;
  for (const auto& item : fs::directory_iterator(kLayouts))
    shipped.insert(item.path().filename().string());
  for (const Row& r : kRows) rows.insert(r.file);
  for (const char* file : kTelematicLayouts) rows.insert(file);
  rows.insert(std::string(shared::kHelpFileName));  // and the help texts beside them
  EXPECT_EQ(shipped, rows);
}

// The telematic settings as mkcompany writes them lie field for field
// under TEL-TAB.TRK; the three views of the telematic working file have
// one record length and one data file.
TEST(Layouts, TelematicLayouts) {
  const Layout settings = Parse(Items(FileText(kLayouts / "TEL-TAB.TRK")));
  EXPECT_EQ(settings.pattern, "#:TELTAB.SYS");
  ASSERT_EQ(settings.fields.size(), kTelematicWidths.size());
  for (std::size_t i = 0; i < kTelematicWidths.size(); ++i)
    EXPECT_EQ(settings.fields[i].width, kTelematicWidths[i]) << "field " << i + 1;
  EXPECT_EQ(static_cast<std::size_t>(settings.RecordLength()),
            DemoTelematicSettings('F', 2003).Encode().size());

  const struct {
    const char* file;
    std::size_t fields;
  } views[] = {{"TELANN-A.TRK", 13}, {"TELANN-B.TRK", 51}, {"TELANN-Z.TRK", 6}};
  for (const auto& v : views) {
    const Layout l = Parse(Items(FileText(kLayouts / v.file)));
    EXPECT_EQ(l.pattern, "TELANN%.TMP") << v.file;
    EXPECT_EQ(l.fields.size(), v.fields) << v.file;
    EXPECT_EQ(l.RecordLength(), 1900) << v.file;
    ASSERT_GE(l.fields.size(), 2u);
    EXPECT_EQ(l.fields[l.fields.size() - 2].width, 1) << v.file;
    EXPECT_EQ(l.fields.back().width, 2) << v.file;
    for (const Field& f : l.fields) EXPECT_EQ(f.type, 'C') << v.file << " " << f.name;
  }
}

TEST(Layouts, DescribeTheirArchives) {
  const ledger::ArchiveInputs in{"F", "01", "12-31-2003"};
  const std::string types = "$*%&!#@0123456789DCML";
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.file);
    const Layout l = Parse(Items(FileText(kLayouts / row.file)));
    const ledger::ArchiveEntry& how = ledger::EntryOf(row.archive);
    EXPECT_EQ(l.leftover, 0u);
    EXPECT_EQ(l.RecordLength(), how.record_length);
    EXPECT_EQ(archive::ExpandName(l.pattern, Context()), ledger::DataFileName(row.archive, in));
    for (const Field& f : l.fields) {
      EXPECT_LE(f.name.size(), 20u) << f.name;
      EXPECT_NE(types.find(f.type), std::string::npos) << f.name;
      const int bytes = f.type == '!' || f.type == '&'   ? 4
                        : f.type == '%'                  ? 2
                        : f.type == '#' || f.type == '@' ? 8
                                                         : 0;
      if (bytes > 0) {
        EXPECT_EQ(f.width, bytes) << f.name;
      }
    }
    EXPECT_EQ(l.key_parts.size(), row.keyed ? 4u : 0u);
    EXPECT_EQ(l.key_length, row.keyed ? how.key_length : 0);
    for (const std::string& part : l.key_parts) {
      if (part.empty()) continue;
      EXPECT_TRUE(part[0] == '$' || part[0] == '@') << part;
      const int field = std::stoi(part.substr(1));
      EXPECT_TRUE(field >= 1 && field <= static_cast<int>(l.fields.size())) << part;
    }
    int shown = 0;
    for (const std::string& column : l.columns) {
      const int field = std::stoi(column);
      ASSERT_TRUE(field >= 1 && field <= static_cast<int>(l.fields.size())) << column;
      const std::size_t comma = column.find(',');
      shown += 1 + (comma == std::string::npos ? l.fields[static_cast<std::size_t>(field - 1)].width
                                               : std::stoi(column.substr(comma + 1)));
    }
    EXPECT_LE(l.list_width, 79);
    EXPECT_LE(shown, l.list_width - 3);  // the list's text width
  }
}

TEST(Layouts, CommunicationArchive) {
  const Layout l = Parse(Items(FileText(kLayouts / "VATCOMM.TRK")));
  EXPECT_EQ(l.pattern, "#:IVAAN@.DAT");
  ASSERT_EQ(l.fields.size(), 31u);
  EXPECT_TRUE(l.key_parts.empty());
  for (int n = 1; n <= 31; ++n) {
    const Field& f = l.fields[static_cast<std::size_t>(n - 1)];
    EXPECT_EQ(f.width, ledger::kFieldWidths[static_cast<std::size_t>(n - 1)]) << n;
    EXPECT_EQ(f.offset, static_cast<int>(ledger::CommunicationRecord::FieldOffset(n))) << n;
    const bool amount = (n >= 8 && n <= 21) || n == 29 || n == 30;
    EXPECT_EQ(f.type, amount ? '#' : 'C') << n;
  }
}

// The fields the VAT programs read lie where the records have them.
TEST(Layouts, PartyFieldsWhereTheRecordsHaveThem) {
  struct Case {
    const char* file;
    ledger::PartyLayout at;
  };
  for (const Case& c :
       {Case{"CLI.TRK", ledger::kCustomerLayout}, Case{"FOR.TRK", ledger::kSupplierLayout}}) {
    SCOPED_TRACE(c.file);
    const Layout l = Parse(Items(FileText(kLayouts / c.file)));
    std::map<int, const Field*> by_offset;
    for (const Field& f : l.fields) by_offset[f.offset] = &f;
    ASSERT_TRUE(by_offset.count(static_cast<int>(c.at.party_account)));
    EXPECT_EQ(by_offset[static_cast<int>(c.at.party_account)]->width, 10);
    EXPECT_EQ(by_offset[static_cast<int>(c.at.fiscal_code)]->width, 16);
    EXPECT_EQ(by_offset[static_cast<int>(c.at.vat_number)]->width, 11);
    for (std::size_t group : {c.at.same_year_group, c.at.other_year_group}) {
      for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(by_offset.count(static_cast<int>(group) + 8 * i));
        EXPECT_EQ(by_offset[static_cast<int>(group) + 8 * i]->type, '#');
      }
      EXPECT_EQ(by_offset[static_cast<int>(group) + 40]->type, '!');
    }
  }
}

// Keys built from each record by the archive library's own reader and key
// builder are the keys mkcompany put in the indexes: a rebuild by the
// archive utility gives back the same index.
TEST(Layouts, KeysRebuildTheIndexes) {
  DriveFixture f;
  GeneratorOptions o;
  o.entries = 400;
  o.seed = basic::TestSeed();
  const GeneratedCompany g = WriteRandomCompany(f.Drive(), o);
  const ledger::ArchiveInputs in = InputsOf(g.tables);
  for (const Row& row : kRows) {
    if (!row.keyed) continue;
    SCOPED_TRACE(row.file);
    const std::vector<std::string> items = Items(FileText(kLayouts / row.file));
    std::size_t at = 0;
    archive::Slot slot;
    archive::ReadLayout([&] { return items.at(at++); }, slot);
    const ledger::ArchiveEntry& how = ledger::EntryOf(row.archive);
    const std::int64_t records = ledger::OpenArchive(f.rt(), row.archive, in).records;
    ASSERT_GT(records, 0);
    const std::string data = f.HostBytes(archive::ExpandName(slot.data_name, Context()).substr(2));
    for (std::int64_t r = 1; r <= records; ++r) {
      const std::string record = RecordOf(data, how.record_length, r);
      const std::string key = archive::BuildKey(slot, 1, [&](int field) {
        const auto n = static_cast<std::size_t>(field);
        const archive::FieldDef& def = slot.field_defs[n];
        return archive::FieldText(
            def, std::string_view(record).substr(static_cast<std::size_t>(slot.offsets[n]),
                                                 static_cast<std::size_t>(def.width)));
      });
      ASSERT_EQ(key.size(), static_cast<std::size_t>(how.key_length)) << r;
      if (row.archive == Archive::kJournal) {
        EXPECT_EQ(key, basic::DateYymmdd(ledger::JournalEntry::Decode(record).entry_date)) << r;
      }
      const DriveFixture::Result found = f.Db("S\\1\\" + std::to_string(how.channel) + "\\" + key);
      EXPECT_EQ(found.status, 0) << r << " [" << key << "]";
    }
  }
}

}  // namespace
}  // namespace suite::company
