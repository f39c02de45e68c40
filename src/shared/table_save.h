// A save of a record file and its index that the next program sees whole or
// not at all, however the saving process ends.
//
// SaveWhole writes some records of the record file NAME.EXT (TABIVA.SYS)
// and, for a file with an index, builds its index NAME (TABIVA) anew from
// the keys given, record 1, 2, 3 ... in order, as "B" does:
//  1. The save journal is written as NAME.NEW beside the file: the records
//     with their numbers and the keys of the new index, closed by a check
//     of all of it. Flushed to the disk, it is renamed NAME.SAV and the
//     folder is flushed: from this step on the save is decided, and
//     whoever opens the file next finishes it.
//  2. The file is made long enough for the records (its blocks held on the
//     disk first), the records are written in place and the file is
//     flushed.
//  3. The index is built again in one step of the index engine: "Y\0", "C"
//     on `channel`, a "B" for every key, "W\1", "Y\3". Until "W\1" the old
//     index is whole, and "W\1" puts the new one in its place at once.
//  4. NAME.SAV is removed and the folder flushed.
// A failure in 1 removes NAME.NEW; a failure in 2 or 3 puts back what the
// save changed (the records as they were, the file's length) and removes
// the journal. Either way the old file and index stay, and the failure is
// raised: a full disk is 61 wherever it was met (the index engine's too),
// an index that cannot be built 98 with the index name without its drive
// as the index text ("Errore su Indice TABIVA"), another host failure its
// own number. SaveWhole takes no lock: the caller holds the whole file
// locked from before it read the records until after the save.
//
// FinishSave(data_name) is what an opener of a record file calls before it
// reads it (the VAT programs' OpenArchive, the archive library, SETUPCO's
// tables): with neither NAME.SAV nor NAME.NEW there it does nothing but
// look. Otherwise, holding the file's whole-file lock (taken here, unless
// the caller holds it already; another process holding it is 70, the error
// box's wait: that process is saving or finishing the save itself):
//  - NAME.SAV, a whole journal: steps 2 to 4 done again from it (writing
//    what is already there changes nothing, so a finish that is itself cut
//    short is simply done again by the next opener); the new index is
//    built on `channel`. A failure leaves the journal for the next try and
//    is raised as above.
//  - NAME.SAV with this journal's mark but not whole or not checking out:
//    57 (a decided save that cannot be read; nothing is changed).
//  - NAME.NEW only (the save was cut short before it was decided): removed;
//    the file was never touched.
// A NAME.SAV or NAME.NEW without the journal's mark is some other file and
// is left alone.
//
// The host calls (open, write, flush, rename, remove) go through `host`;
// the index engine makes its own.
//
// Journal layout, integers little-endian:
//   offset 0   8 bytes  "SUITESAV"
//          8   2        version, 1
//         10   2        record length L, 1..32767
//         12   4        number of records m
//         16   2        key length K, 1..250; 0: the file has no index
//         18   4        number of keys n (0 when K is 0)
//         22   m times  record number (4 bytes, from 1, ascending), L bytes
//              n times  K bytes, the key of index record 1, 2, 3 ...
//        end   8        FNV-1a 64 of every byte before it
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/runtime.h"
#include "runtime/dos/host_files.h"

namespace suite::shared {

struct SavedRecord {
  std::int64_t number = 0;  // from 1
  std::string bytes;        // the record length, exactly
};

struct TableSave {
  std::string data_name;  // "F:TABIVA.SYS"; the index is "F:TABIVA"
  int record_length = 0;
  std::vector<SavedRecord> records;  // ascending numbers, each once
  bool indexed = false;              // the index is built again from `keys`
  int key_length = 0;
  std::vector<std::string> keys;  // blank-padded or cut to key_length when sent
};

// Who holds the file's whole-file lock while FinishSave works.
enum class SaveLock {
  kTakeIt,        // FinishSave takes it when there is something to finish
  kHeldByCaller,  // the caller has locked the file (SETUPCO's table)
};

void SaveWhole(core::Runtime& rt, const TableSave& save, int channel,
               dos::HostFiles& host = dos::RealHostFiles());

void FinishSave(core::Runtime& rt, std::string_view data_name, int channel,
                SaveLock lock = SaveLock::kTakeIt, dos::HostFiles& host = dos::RealHostFiles());

// The journal's names for a record file: ("F:TABIVA.SYS") -> "F:TABIVA.SAV"
// (decided) and "F:TABIVA.NEW" (being written).
std::string SaveJournalName(std::string_view data_name);
std::string SaveDraftName(std::string_view data_name);

}  // namespace suite::shared
