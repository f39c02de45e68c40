// What SETUPCO opens and closes: the file of the table being edited (a
// record file, or a text file), and the code index its save builds again.
//
// A failure while a table's file is opened or read names the file in the
// error box (NamingFile), without its drive, as the user knows the table.
//
// Every table is kept in a file of the company's data drive that the
// ledger names: an archive of its catalogue (TABIVA.SYS, TCONTIcc.SYS,
// TCPARcc.SYS) or one of the files beside it that only SETUPCO maintains
// (TABPAG.SYS, TABSCONT.SYS, TABBOLLI.SYS, TABMONEY.SYS, VAL_BASE.INI,
// LISTMAGA.INI). Its record length tells the two kinds apart: 0 is a text
// file.
//
// Record files. Open: the file opened for random access, shared, as file 1
// (a missing file is created empty, so its table starts empty), then
// locked whole; it stays open from loading to the end of the run. Each of
// the two is a statement of its own for the error trap: a lock held by
// another workstation shows "Accesso Impedito ... Attendere" and is tried
// again every 3 seconds. Esc there gives up the table: the file is closed
// and nothing is edited or saved, so nothing of either workstation is
// lost. The table has the file's whole records. A file whose length is not
// a whole number of records has a partial record at its end: the user is
// told when the table opens, and the save never writes that record or any
// after it, so the file is neither cut nor overwritten there.
//
// Text files (the exchange settings and the price lists): read whole before
// editing and closed, written whole again after it.
//  - Reading: the file opened for input as file 1 and each value read,
//    each a statement of its own for the error trap. A missing file is
//    "Archivio VAL_BASE.INI" and "Non Disponibile" (53), a value past the
//    end "Maschera Danneggiata" (62) over "Archivio VAL_BASE.INI": Enter
//    tries again, Esc ends the reading, and the table holds what was read
//    before (nothing, for a missing file).
//  - Writing: the whole file is written under the name with the extension
//    ".NEW" beside the old one, closed, and then renamed over the old one,
//    so that a file that cannot be written (a full disk, a failing device)
//    leaves the old file whole. Writing and renaming are each one statement
//    of the error trap: Enter runs it again, Esc gives up the save, the new
//    file is removed and the old one stays as it was. The write goes
//    through the host calls given (the real ones in the program).
//
// The code index (payment terms, VAT codes, discounts, currencies,
// counter-entries), built again on every save. TableIndexBuild starts it:
// "C\" + name + "\2\1\A\1" (the index of the table, key length 2, channel
// 1) and "O\" + name + "\1", their status not looked at; `name` is the
// table's IndexName ("F:TABIVA"). The saver then adds the stored code of
// each record it writes, in record order from record 1 ("B\" + code), and
// Commit ends with "W\1".
//  - The whole build runs as one rebuild of the index engine ("Y\0" before
//    the "C", "Y\3" after the "W\1"): until "W\1" the index on disk stays
//    the one of the last save, whole, and "W\1" puts the new one in its
//    place in one step. A reader that looks a code up meanwhile finds it in
//    the old index; the records it then reads are held by the lock on the
//    table file until the save has released it, after "W\1".
//  - An index that cannot be built (any command of the build failing) is
//    "Errore su Indice " + the index name in the error box, once the
//    records are written: Enter builds it again from the same codes, Esc
//    leaves the index of the last save as it was. The table file is written
//    either way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ledger/archive_names.h"
#include "ledger/catalogue.h"
#include "runtime/core/runtime.h"
#include "runtime/dos/dos_name.h"
#include "runtime/dos/host_files.h"
#include "runtime/error.h"

namespace suite::tables {

inline constexpr int kTableFileNumber = 1;
inline constexpr int kTableIndexChannel = 1;
inline constexpr int kTableKeyLength = 2;

// Where a table is kept: an archive of the catalogue, or a file beside it.
using TableStore = std::variant<ledger::Archive, ledger::OtherFile>;

// Runs `statement` (a piece of a statement of the error trap); a failure
// goes on up naming the file `name` ("F:VAL_BASE.INI" names VAL_BASE.INI).
template <class Statement>
decltype(auto) NamingFile(std::string_view name, Statement&& statement) {
  try {
    return statement();
  } catch (const RuntimeError& e) {
    if (!e.file_text().empty()) throw;
    throw e.AboutFile(std::string(dos::WithoutDrive(name)));
  }
}

// The file of one table, named for the block's company.
class TableFile {
 public:
  TableFile(core::Runtime& rt, const TableStore& store,
            dos::HostFiles& host = dos::RealHostFiles());

  const std::string& Name() const { return name_; }  // "F:TABPAG.SYS"
  // "F:TABPAG"; empty for a table without an index.
  const std::string& IndexName() const { return index_name_; }
  // 0 for a text file.
  int RecordLength() const { return record_length_; }
  // The host calls a text file is written through.
  dos::HostFiles& Host() const { return host_; }

  // A record file opened and locked as above; false when the user gave up
  // in the error box (the file is not left locked then).
  bool Open();

  // Whole records: the file's at open, and those written since.
  std::int64_t Records() const { return records_; }

  // Record n (1..Records()), as a piece of the caller's statement.
  std::string Get(std::int64_t record);
  // Whether record n may be written: not the partial record or beyond.
  bool Writable(std::int64_t record) const { return !partial_ || record <= records_; }
  // Writes record n inside the error trap; false when it was not written
  // (not Writable, or abandoned in the error box).
  bool Put(std::int64_t record, std::string_view bytes);

  // The lock released (the file stays open until the program ends).
  void Unlock();

 private:
  void ShowPartialRecord();

  core::Runtime& rt_;
  dos::HostFiles& host_;
  std::string name_;
  std::string index_name_;
  int record_length_ = 0;
  std::int64_t records_ = 0;
  bool partial_ = false;
  bool locked_ = false;
};

// A text file read as above, as file 1.
class TextTableReader {
 public:
  TextTableReader(core::Runtime& rt, std::string_view name);
  ~TextTableReader();  // closes it
  TextTableReader(const TextTableReader&) = delete;
  TextTableReader& operator=(const TextTableReader&) = delete;

  // The next item (INPUT #) or line (LINE INPUT); empty once the file could
  // not be opened or the user gave up a value in the error box, and for
  // every value after that.
  std::optional<std::string> Item();
  std::optional<std::string> Line();
  // True at the end of the file, and once the reading was given up.
  bool AtEnd();

 private:
  std::optional<std::string> Read(bool item);

  core::Runtime& rt_;
  std::string name_;
  bool reading_ = false;
};

// Writes `lines` as the whole of the text file, one per line (CR LF), as
// described above; false when the save was given up.
bool WriteTextTable(core::Runtime& rt, const TableFile& file,
                    const std::vector<std::string>& lines);

// The build of a table's code index, as described above.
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
  void Start();  // "Y\0", "C" and "O"

  core::Runtime& rt_;
  std::string name_;
  std::vector<std::string> codes_;
  bool failed_ = false;
};

}  // namespace suite::tables
