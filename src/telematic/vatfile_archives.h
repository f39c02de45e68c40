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
// Besides them the telematic file the user names: looked through for its
// B records, copied to the working file for an append or deleted for an
// overwrite, and at the end replaced by the working file as a whole.
//
// Every file statement runs under the error trap and gives GivenUp when
// the user pressed Esc in the error box (the run then ends). A layout that
// is missing or does not fit gives the lines of the message box that names
// it (a Refusal), before anything is written.
#pragma once

#include <cstdint>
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
