#include "tables/company_tables.h"

#include <algorithm>

#include "runtime/basic/codec.h"
#include "runtime/input/console.h"
#include "shared/colour.h"
#include "shared/statements.h"
#include "tables/table_editor.h"
#include "tables/table_printing.h"

namespace suite::tables {
namespace {

// True when the table is to be saved; false when the user left without.
bool Edit(core::Runtime& rt, TableGrid& grid) {
  input::SetTextColour(rt.console, shared::Colour(rt, handover::kWindowColour));
  return TableEditor(rt, grid) == EditorExit::kSave;
}

}  // namespace

TableDescription DescriptionOf(const CompanyTable& table) {
  TableDescription d = table.describe();
  d.capacity = table.capacity;
  d.rows_per_page = table.rows_per_page;
  d.page_count = table.page_count;
  d.help_context = table.help_context;
  d.export_name = ExportNameOf(table.caption);
  if (d.row_labels.empty() && !d.row_label.empty())
    d.row_labels.assign(static_cast<std::size_t>(d.rows_per_page), d.row_label);
  return d;
}

void RunTable(core::Runtime& rt, int choice, dos::HostFiles& host) {
  const CompanyTable* table = FindCompanyTable(choice);
  if (table == nullptr) return;
  TableFile file(rt, table->file, host);
  TableGrid grid(DescriptionOf(*table));
  rt.block.help_context = static_cast<std::int16_t>(grid.description.help_context);
  if (file.RecordLength() == 0) {
    table->load(rt, file, grid);
    if (Edit(rt, grid)) table->save(rt, file, grid);
    return;
  }
  if (!file.Open()) return;
  // A table that cannot be read whole is not edited, so that its save
  // cannot write back less than the file holds.
  const shared::Result<> loaded = shared::RunStatement(rt, [&] {
    grid = TableGrid(DescriptionOf(*table));
    NamingFile(file.Name(), [&] { table->load(rt, file, grid); });
  });
  if (!loaded) {
    file.Unlock();
    return;
  }
  grid.description.codes_are_keys = !file.IndexName().empty();
  if (Edit(rt, grid)) table->save(rt, file, grid);
  file.Unlock();
}

void LoadRows(TableFile& file, TableGrid& grid,
              const std::function<void(int row, const std::string& record)>& fill) {
  const int columns = grid.ColumnCount();
  const std::int64_t rows = std::min<std::int64_t>(
      file.Records(), static_cast<std::int64_t>(grid.cells.size()) / columns);
  for (int row = 1; row <= rows; ++row) {
    fill(row, file.Get(row));
    grid.used_cells = row * columns;
  }
}

void SaveCodedRows(core::Runtime& rt, TableFile& file, const TableGrid& grid,
                   const std::function<std::string(int row, const std::string& old)>& record) {
  const int rows = static_cast<int>(grid.cells.size()) / grid.ColumnCount();
  for (int row = 1; row <= rows && !grid.At(row, 1).empty() && file.Writable(row); ++row) {
    const std::string old = row <= file.Records() ? file.Get(row) : std::string();
    const shared::Result<std::string> bytes =
        shared::RunStatement(rt, [&] { return record(row, old); });
    const bool stored = bytes && file.Put(row, *bytes);
    const std::string& kept = stored ? *bytes : old;
    file.IndexCode(kept.empty() ? std::string(kTableKeyLength, ' ')
                                : kept.substr(0, kTableKeyLength));
  }
  file.Save();
}

char CharOf(const std::string& cell) { return basic::FitText(cell, 1)[0]; }

bool IsBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace suite::tables
