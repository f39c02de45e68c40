// The two tables kept in text files, the exchange settings (VAL_BASE.INI)
// and the price lists (LISTMAGA.INI): read whole before editing and closed,
// written whole again after it.
//
// Reading: the file opened for input as file 1 and each value read, each a
// statement of its own for the error trap. A missing file is "Programma
// non Disponibile" (53), a value past the end "Maschera Danneggiata" (62):
// Enter tries again, Esc ends the reading, and the table holds what was read
// before (nothing, for a missing file).
//
// Writing: the whole file is written under the name with the extension
// ".NEW" beside the old one, closed, and then renamed over the old one, so
// that a file that cannot be written (a full disk, a failing device) leaves
// the old file whole. Writing and renaming are each one statement of the
// error trap: Enter runs it again, Esc gives up the save, the new file is
// removed and the old one stays as it was. The write goes through the host
// calls given (the real ones in the program).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/runtime.h"
#include "runtime/dos/host_files.h"
#include "tables/table_grid.h"

namespace suite::tables {

class TextTableReader {
 public:
  // Opens DataDrive + ":" + `file` for input as file 1.
  TextTableReader(core::Runtime& rt, std::string_view file);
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
  bool reading_ = false;
};

// Writes `lines` as the whole of DataDrive + ":" + `file`, one per line
// (CR LF), as described above; false when the save was given up.
bool WriteTextTable(core::Runtime& rt, dos::HostFiles& host, std::string_view file,
                    const std::vector<std::string>& lines);

// Load, TableEditor, save of a text-file table.
void RunTextTable(core::Runtime& rt, TableDescription description,
                  const std::function<void(core::Runtime&, TableGrid&)>& load,
                  const std::function<void(core::Runtime&, TableGrid&)>& save);

}  // namespace suite::tables
