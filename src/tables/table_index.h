// The code index of a table (payment terms, VAT codes, discounts,
// currencies, counter-entries), built again on every save.
//
// RebuildTableIndex(name) starts it: "C\" + name + "\2\1\A\1" (the index of
// the table, key length 2, channel 1) and "O\" + name + "\1", their status
// not looked at. `name` is DataDrive + ":" + the index name ("F:TABIVA").
// The saver then adds the stored code of each record it writes, in record
// order from record 1 ("B\" + code), and Commit ends with "W\1".
//
// The whole build runs as one rebuild of the index engine ("Y\0" before the
// "C", "Y\3" after the "W\1"): until "W\1" the index on disk stays the one
// of the last save, whole, and "W\1" puts the new one in its place in one
// step. A reader that looks a code up meanwhile finds it in the old index;
// the records it then reads are held by the lock on the table file until
// the save has released it, after "W\1".
//
// An index that cannot be built (any command of the build failing) is
// "Errore su Indice " + the index name in the error box, once the records
// are written: Enter builds it again from the same codes, Esc leaves the
// index of the last save as it was. The table file is written either way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/runtime.h"

namespace suite::tables {

inline constexpr int kTableIndexChannel = 1;
inline constexpr int kTableKeyLength = 2;

class TableIndexBuild {
 public:
  TableIndexBuild(core::Runtime& rt, std::string name);
  ~TableIndexBuild();
  TableIndexBuild(const TableIndexBuild&) = delete;
  TableIndexBuild& operator=(const TableIndexBuild&) = delete;

  // "B\" + the record's stored code.
  void Add(std::string_view code);
  // "W\1", and the error box while the index could not be built.
  void Commit();

 private:
  void Send(const std::string& command);
  void Start();  // "C" and "O"

  core::Runtime& rt_;
  std::string name_;
  std::vector<std::string> codes_;
  bool failed_ = false;
};

// "C" and "O" of the table's index, as above (a build's start); the status
// of the "C", for a caller that wants to know.
std::int16_t RebuildTableIndex(core::Runtime& rt, std::string_view name);

}  // namespace suite::tables
