// The archive library: up to MaxSlots archives open at once, each described
// by a layout file and read and written field by field as text.
//
// The caller owns the library (one per program, on the program's Runtime);
// the library keeps the slot table and uses the Runtime's files, index
// engine, DbStatus, shared block and the archive library's state
// (archive_state.h: TemplatePath, LockMode), which every library of the
// program shares.
//
// Contract:
// - Slots are 1..MaxSlots. Slot s is file number s + 100 and index handle s;
//   the layout file is read through file number 98. A slot number outside
//   1..MaxSlots is Subscript out of range (9) in every operation but
//   LoadLayout (false), OpenArchive (does nothing) and ArchiveInfo (empty).
// - The data file is a dBASE III file when its name ends in ".DBF"
//   (dbase.h), otherwise a file of fixed-length records: the fields one after
//   another, no header, records numbered from 1.
// - LoadLayout and OpenArchive catch their own failures (below); every other
//   operation lets a RuntimeError through to the caller's error trap; no
//   record is written after a failure.
// - Record numbers: ReadRecord takes 1..RecordCount (63 otherwise; 62 for a
//   dBASE III record the header counts but the file does not hold whole);
//   WriteRecord takes any number from 1, so that a record can be added.
// - Field numbers 0..MaxFields (9 otherwise): 0 is the record last read
//   (GetField gives its number, SetField does nothing); numbers past the
//   field count read as code 168 repeated for the entry's width (0 for an
//   entry never defined) and SetField ignores them. A field that does not
//   lie wholly inside the record (a dBASE III header whose record size is
//   smaller than the layout) is Illegal function call (5).
// - Keys are sent to the index engine in upper case; numbers in command
//   texts are decimal without blanks.
// - Naming an index makes its drive and directory current; WorkDirToggle
//   (shared/frame.h) puts the program's own back, so it must have been
//   called once before the first archive is opened (VATFILE's start does).
//
// LoadLayout(name, slot): the slot is emptied; TemplatePath + name is read
//   as a layout (layout_reader.h); the data name is expanded (ExpandName)
//   and OpenArchive opens it. Any failure on the way (an invalid slot, a
//   missing or short layout, a bad number in it) closes the layout file,
//   empties the slot, closes its data file and gives false; true when the
//   layout was read (the archive itself may still have failed to open, as
//   OpenArchive says).
// OpenArchive(name, slot): name becomes the slot's data name. Steps, each of
//   which is skipped when it fails: close file s + 100; finish a save of
//   the file another run left half done (shared/table_save.h; when that
//   fails the file and its index are not opened, as they may be of two
//   versions); open the data file
//   in the share mode of LockMode (dBASE III: for byte access, a header
//   written when the file is empty, the record size taken from the header;
//   record file: records of the layout's length); then, with keys, open the
//   index by its base name ("O\" + IndexBaseName + "\" + s) when the file
//   holds records, create it otherwise ("C\" + base + "\" + length + "\" +
//   keys + "\A\" + s), WorkDirToggle, and create it when the first command
//   failed, WorkDirToggle again. Error 70 in any step (the file held by
//   another workstation) shows "Accesso Impedito al file " + name in a
//   message box and leaves the program: ProgramExit with no successor.
//   Read-only (SetReadOnly), for a reader that must leave the archive as it
//   found it: the data file is opened for reading alone (a missing file is
//   not created and stays unopened, an empty dBASE III file gets no
//   header), and the index is only opened, when the file holds records,
//   never created; a missing index stays unopened.
// StoreRecord(slot, op, rec): DbStatus 0 first; a key to be sent that holds
//   "\" (which parts the fields of an index command) stores nothing: 98
//   with the index text kBackslashInKeyText ("Errore su Indice \ nella
//   Chiave"), nothing sent or written. Then
//   kInsert ("I")  with keys "I\" + s + "\" + key 1 + "\" + key 2 ...; rec becomes the
//        engine's new record number. Without keys rec = RecordCount + 1.
//   kModify ("M")  for each key whose text differs from the one read for update,
//        "R\" + k + "\" + rec + "\" + s + "\" + old + "\" + new, stopping at
//        the first that fails, so a record is never written with part of
//        its keys changed and a failure reported as 0.
//   kClear ("C")  every field set to empty text; with keys "D\" + rec + "\Y\" + s +
//        "\" + the keys read for update. The record stays in the file,
//        blank.
//   kRebuild ("X")  the index rebuilt (below); nothing is written.
//   any other value DbStatus -1, nothing sent or written.
//   After kInsert, kModify and kClear with DbStatus 0 the record is written at rec and
//   the keys read for update become the keys now stored (none after kClear:
//   the record has left the index), so a second kModify needs no second
//   ReadForUpdate.
// Rebuild: "Y\0"; with keys: the progress box (rebuild_progress.h), "K\0"
//   (every open index is closed), "C\" + base + "\" + length + "\" + keys +
//   "\A\" + s, WorkDirToggle, then for every record "B\" + its keys with
//   the record number; "W\1" commits, the box closes. Finally "Y\3". The
//   rebuilt index is left open on the slot's own handle; the other slots'
//   indexes must be opened again. Whatever fails on the way, the box is
//   closed and the rebuild ended with "Y\3" before the error goes on, so
//   the index stays as it was before "X". A "B" or the "W\1" that fails
//   raises 98 whose index text (RuntimeError::index_text, IndexErrorText)
//   is the record number (the record count for "W\1") and the status,
//   each as BASIC writes a number (record 12, status 5: " 12 5").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/runtime.h"
#include "shared/archive/archive_state.h"
#include "shared/archive/slot.h"

namespace suite::archive {

// The index text of the 98 StoreRecord raises for a key holding "\".
inline constexpr const char* kBackslashInKeyText = "\\ nella Chiave";

// What StoreRecord does; the values are the letters the library's callers
// passed for them.
enum class StoreOp : char {
  kInsert = 'I',   // a new record, its keys added to the index
  kModify = 'M',   // the record written, the keys that changed replaced
  kClear = 'C',    // every field emptied, the keys removed from the index
  kRebuild = 'X',  // the index built again from the data file
};

// What ArchiveInfo copies out.
struct ArchiveDetails {
  std::string layout_name;
  std::string data_name;
  int record_length = 0;
  int field_count = 0;
  int key_count = 0;
  int key_length = 0;
};

class ArchiveLibrary {
 public:
  explicit ArchiveLibrary(core::Runtime& rt);

  [[nodiscard]] bool LoadLayout(std::string_view name, int slot);
  void OpenArchive(std::string_view name, int slot);
  // 0 shared, 1 deny others reading, 2 deny others writing, 3 exclusive;
  // kept in LockMode for later opens. Another mode is 5.
  void SetLockMode(int mode);
  // Later opens of this library for reading alone (OpenArchive above).
  void SetReadOnly(bool read_only) { read_only_ = read_only; }

  std::int32_t RecordCount(int slot);
  void ReadRecord(std::int32_t rec, int slot);
  void WriteRecord(std::int32_t rec, int slot);
  // ReadRecord, then the keys of the record kept for StoreRecord "M"/"C".
  void ReadForUpdate(std::int32_t rec, int slot);

  std::string GetField(int slot, int field);
  void SetField(int slot, int field, std::string_view value);
  // Replaces field entry `field` (0..MaxFields): name, type (its first
  // character, a blank when empty), width (0..32767, 5 otherwise; for entry
  // 0, which holds the field count, 0..MaxFields, 9 otherwise). Offsets and
  // a record file's length follow the new widths at the next OpenArchive.
  void SetFieldDef(int slot, int field, std::string_view name, std::string_view type, int width);

  std::string KeyText(int slot, int key);
  void StoreRecord(int slot, StoreOp op, std::int32_t& rec);

  ArchiveDetails ArchiveInfo(int slot) const;
  std::string ExpandName(std::string_view pattern) const;
  // Makes the path's drive current and changes to its directory; returns
  // its base name (name_pattern.h tells how the path is taken apart).
  std::string IndexBaseName(std::string_view path);
  std::string FormatDecimal(std::string_view value, int slot, int field) const;

  // Closes the slot's data file (the index stays open until "K\0"); the
  // layout stays loaded, so OpenArchive can open it again.
  void CloseArchive(int slot);

  // The slot as loaded, for the selection list, the filters and the archive
  // utility (list geometry, column and field definitions). 9 outside
  // 1..MaxSlots.
  const Slot& SlotAt(int slot) const;

 private:
  Slot& Need(int slot);
  const Slot& Need(int slot) const;
  // Runs one step of OpenArchive: false when it failed; 70 (held
  // elsewhere) and 75 (refused by the host) leave the program.
  template <class Step>
  bool OpenStep(std::string_view name, Step&& step);
  void OpenIndex(std::string_view name, int slot);
  void Rebuild(int slot);
  std::vector<std::string> UpperKeys(int slot);
  // The field's bytes inside the record: its start, checked to lie inside.
  size_t FieldStart(const Slot& s, int field) const;

  core::Runtime& rt_;
  ArchiveState& state_;      // TemplatePath, LockMode
  std::vector<Slot> slots_;  // [0] unused
  bool read_only_ = false;
};

}  // namespace suite::archive
