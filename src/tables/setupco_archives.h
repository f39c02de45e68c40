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
// lost. Under the lock, a save that another run left unfinished is
// finished first (shared/table_save.h; a statement of its own, Esc gives
// up the table). The table has the file's whole records. A file whose
// length is not a whole number of records has a partial record at its
// end: the user is told when the table opens, and the save never writes
// that record or any after it, so the file is neither cut nor overwritten
// there.
//
// Saving a record file: the saver hands each record to Put and, for a file
// with a code index, each record's code to IndexCode, in record order from
// record 1; nothing reaches the disk until Save, which writes them all and
// builds the index again from those codes as one save of shared/
// table_save.h: the next program that opens the table finds the old
// records and index or the new ones, whatever happens meanwhile. Save is
// one statement of the error trap: Enter saves again from the start, Esc
// gives the save up and leaves the file and its index as they were. A full
// disk is "Disco Pieno"; an index that cannot be built (or a code that no
// index command can carry, one holding "\") is "Errore su Indice " + the
// index name. The host calls of the save go through the host given (the
// real ones in the program); the index engine makes its own.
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
// counter-entries): the table's IndexName ("F:TABIVA"), key length 2, built
// on channel 1 by Save ("Y\0", "C\" + name + "\2\1\A\1", "B\" + code for
// each record, "W\1", "Y\3"). Until "W\1" the index on disk is the one of
// the last save, whole, and "W\1" puts the new one in its place in one
// step; the lock on the table file holds the records until the save has
// released it.
#pragma once

#include <cstdint>
#include <map>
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
  // Lines of a text file that its table does not edit, kept by its loader
  // to be written back after the table's own (the exchange settings' lines
  // after the sixth value).
  std::vector<std::string>& KeptLines() { return kept_lines_; }

  // A record file opened and locked as above; false when the user gave up
  // in the error box (the file is not left locked then).
  bool Open();

  // Whole records: the file's at open, and those written since.
  std::int64_t Records() const { return records_; }

  // Record n (1..Records()), as a piece of the caller's statement: what
  // Put has given it since the last Save, or the file's.
  std::string Get(std::int64_t record);
  // Whether record n may be written: not the partial record or beyond.
  bool Writable(std::int64_t record) const { return !partial_ || record <= records_; }
  // Record n as the save is to write it; false (nothing kept) when it is
  // not Writable.
  bool Put(std::int64_t record, std::string_view bytes);
  // The code of the next index record (1, 2, 3 ...), for a file with an
  // index.
  void IndexCode(std::string_view code);
  // Writes what Put and IndexCode were given, as above; false when the
  // user gave the save up. Records() is then the file's again.
  bool Save();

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
  std::int64_t file_records_ = 0;  // as the file has them, before Put
  bool partial_ = false;
  bool locked_ = false;
  std::map<std::int64_t, std::string> pending_;  // record -> bytes, for Save
  std::vector<std::string> codes_;               // index records 1, 2, 3 ...
  std::vector<std::string> kept_lines_;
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

}  // namespace suite::tables
