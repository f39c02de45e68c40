// What is said of SETUPCO's tables and keys outside the program is what its
// own tables say: the menu's entries and the header texts in the program
// table, and the README's table of the editor's keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>

#include "common/host_files.h"
#include "ledger/archive_names.h"
#include "shared/program_table.h"
#include "tables/company_tables.h"
#include "tables/screen.h"

namespace suite::tables {
namespace {

bool KeptInTextFile(const TableStore& file) {
  const auto* other = std::get_if<ledger::OtherFile>(&file);
  return other != nullptr && ledger::EntryOf(*other).record_length == 0;
}

TEST(CompanyTables, MenuEntriesAreTheTablesInTheirOrder) {
  const auto entries = shared::TraitsOf(shared::Program::kSetupCo).menu_entries;
  ASSERT_EQ(entries.size(), std::size(kCompanyTables));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].caption, kCompanyTables[i].caption) << "entry " << i;
    EXPECT_EQ(entries[i].param, std::to_string(kCompanyTables[i].choice)) << "entry " << i;
  }
}

TEST(CompanyTables, HeaderTextsAreTheCaptionsOfTheRecordFileTables) {
  std::string header = "*@inizio@*,Menu Tabelle Aziendali";
  int captions = 0;
  for (const CompanyTable& table : kCompanyTables) {
    if (KeptInTextFile(table.file)) continue;
    header += "," + std::string(table.caption);
    ++captions;
  }
  header += "*";
  EXPECT_EQ(shared::HeaderData(shared::Program::kSetupCo), header);
  EXPECT_EQ(shared::HeaderCount(shared::Program::kSetupCo), 1 + captions);
}

TEST(CompanyTables, ChoicesAreTheRowsNumbers) {
  for (const CompanyTable& table : kCompanyTables) {
    EXPECT_TRUE(IsTableChoice(table.choice)) << table.caption;
    EXPECT_EQ(FindCompanyTable(table.choice), &table) << table.caption;
  }
  for (const int choice : {0, 11, -1}) EXPECT_FALSE(IsTableChoice(choice)) << choice;
}

// The rows of a page are those of the table's row, each with a label of
// the table's own.
TEST(CompanyTables, EveryRowOfAPageHasItsLabel) {
  for (const CompanyTable& table : kCompanyTables) {
    const TableDescription d = DescriptionOf(table);
    EXPECT_EQ(d.rows_per_page, table.rows_per_page) << table.caption;
    ASSERT_EQ(d.row_labels.size(), static_cast<std::size_t>(table.rows_per_page)) << table.caption;
    for (const std::string& label : d.row_labels) EXPECT_FALSE(label.empty()) << table.caption;
  }
}

// The README's table under "Keys of the editor:", up to the blank line
// after it.
std::string ReadmeKeyTable() {
  const std::string readme =
      testkit::ReadFile(std::filesystem::path(SUITE_SOURCE_DIR) / "README.md");
  const std::size_t section = readme.find("Keys of the editor:");
  if (section == std::string::npos) return {};
  const std::size_t begin = readme.find("| key |", section);
  if (begin == std::string::npos) return {};
  const std::size_t end = readme.find("\n\n", begin);
  return readme.substr(begin, end == std::string::npos ? end : end - begin + 1);
}

TEST(EditorKeys, ReadmeKeyTableIsTheTablesDocumentation) {
  EXPECT_EQ(ReadmeKeyTable(), kEditorKeys.Documentation());
}

}  // namespace
}  // namespace suite::tables
