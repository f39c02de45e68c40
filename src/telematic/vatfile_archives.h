// What VATFILE opens and closes. Its archives are slots of the archive
// library, their layouts read from TemplatePath:
//
//   SLOT  LAYOUT        FILE
//   1     TELANN-A.TRK  the working file TELANN<n>.TMP, seen as record A
//   2     TELANN-B.TRK  the working file, seen as record B
//   3     TELANN-Z.TRK  the working file, seen as record Z
//   4     TEL-TAB.TRK   the telematic settings, one record per entry
//   5     VATCOMM.TRK   the communication archive; its record written back
//
// Besides them the telematic file the user names: checked and looked
// through for its B records, copied to the working file for an append or
// deleted for an overwrite, and at the end replaced by the working file as
// a whole once that has passed the check.
//
// The lock. From the moment its path is known to the end of the run,
// every run holds the lock of the telematic file, so that two runs on one
// file take turns: the second finds the file as the first left it, and its
// communication goes after the first one's instead of over it. The lock
// cannot be taken on the telematic file itself: the file is replaced by a
// rename, and a lock on the old file says nothing to a run that opens the
// new one; a file that is not there yet has nothing to lock; and an
// overwrite deletes the file, which DOS refuses while it is open. So the
// lock is one byte of TELANN.LCK beside the file (ledger::TelematicLockName),
// a file of no bytes that is created once and never deleted or renamed,
// so every run opens the same one. The byte is chosen by the file's name
// (1 + its FNV-1a hash, in upper case, modulo 2^31 - 1): runs on different
// files in one directory do not wait for each other (two names on one byte
// only take turns needlessly). It is a write lock, so TELANN.LCK is opened
// for reading and writing: one that the run may not write fails there, in
// the error box, instead of taking a read lock that excludes no one.
//
// Every file statement runs under the error trap and gives GivenUp when
// the user pressed Esc in the error box (the run then ends). A layout that
// is missing or does not fit gives the lines of the message box that names
// it (a Refusal), before anything is written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/runtime.h"
#include "runtime/dos/host_files.h"
#include "shared/archive/archive_library.h"
#include "shared/archive/slot.h"
#include "shared/given_up.h"

namespace suite::telematic {

// The archive slots of the run.
inline constexpr int kSlotA = 1;              // working file, fields of record A
inline constexpr int kSlotB = 2;              // working file, fields of record B
inline constexpr int kSlotZ = 3;              // working file, fields of record Z
inline constexpr int kSettingsSlot = 4;       // TEL-TAB.TRK, the telematic settings
inline constexpr int kCommunicationSlot = 5;  // VATCOMM.TRK, the communication archive

// Why a layout will not do: the lines of its message box.
using Refusal = std::vector<std::string>;

class VatFileArchives {
 public:
  // The host calls on the working and the telematic file (delete, test,
  // copy, rename) go through `host`.
  VatFileArchives(core::Runtime& rt, dos::HostFiles& host);

  archive::ArchiveLibrary& library() { return library_; }
  // The working file's bare name ("TELANN3.TMP").
  const std::string& working_name() const { return working_; }

  // The working file an earlier run left, deleted.
  shared::Result<> DeleteLeftOver();

  // TEL-TAB.TRK into slot 4 and VATCOMM.TRK into slot 5, then the three
  // TELANN layouts read and checked without opening anything: 13, 51 and
  // 6 text fields, the last two one and two characters wide, one record
  // length, each naming the working file. Slot 5 is written back, so its
  // layout must lie over the communication record exactly.
  std::optional<Refusal> LoadLayouts();

  // The file TEL-TAB.TRK names, as the user knows it ("F:TELTAB.SYS").
  std::string SettingsName();

  // The lock of the telematic file at `path`, held until the run ends
  // (ProgramExit closes every file). Another run holding it shows
  // "Accesso Impedito ... Attendere", tried again every 3 seconds; before
  // the first box `waiting` is called once, so the run can say why.
  shared::Result<> LockTelematicFile(const std::string& path, const std::function<void()>& waiting);

  // The damage (file_check.h) of the file `name`: the first kShownDamage
  // lines and how many there are. One statement: a retry checks it again
  // from its start.
  struct Damage {
    std::vector<std::string> first;
    std::size_t count = 0;
  };
  static constexpr std::size_t kShownDamage = 5;
  shared::Result<Damage> DamageOf(const std::string& name);

  shared::Result<std::int32_t> RecordCount(int slot);
  shared::Result<> ReadRecord(int slot, std::int32_t record);
  shared::Result<> WriteRecord(int slot, std::int32_t record);

  // Whether `path` names a file.
  shared::Result<bool> Exists(const std::string& path);
  shared::Result<> Delete(const std::string& path);

  // Whether the file at `path` holds a B record for the taxpayer `code`
  // (the text CompanyData 13 puts in field 2) and the tax year `year`
  // (communication field 1, as field 12 takes it): its records read through
  // TELANN-B.TRK as LoadLayouts checked it, fields compared trimmed and the
  // code in upper case. No code matches nothing.
  shared::Result<bool> HoldsCommunication(const std::string& path, std::string_view code,
                                          std::string_view year);

  // The telematic file at `path` copied to the working file.
  shared::Result<> CopyToWorking(const std::string& path);

  // The three TELANN layouts into slots 1, 2 and 3: the working file open.
  std::optional<Refusal> OpenWorkingFile();
  shared::Result<> CloseWorkingFile();

  // The working file copied to `path` (in `directory`, which ends in its
  // separator): the whole copy goes beside the old file as TELANN<n>.NEW
  // and then takes its name, so that a failure on the way leaves the old
  // file as it was.
  shared::Result<> CopyOut(const std::string& directory, const std::string& path);
  shared::Result<> DeleteWorkingFile();

 private:
  std::string LayoutPath(std::string_view name) const;
  bool LayoutExists(const std::string& path);
  std::optional<Refusal> Load(std::string_view name, int slot);
  std::optional<Refusal> CheckTableLayouts();
  std::optional<Refusal> CheckWorkingLayouts();
  void Replace(const std::string& from, const std::string& to);

  core::Runtime& rt_;
  dos::HostFiles& host_;
  archive::ArchiveLibrary library_;
  std::string working_;
  archive::Slot layout_b_;  // TELANN-B.TRK as checked: where fields 1, 2 and 12 lie
};

}  // namespace suite::telematic
