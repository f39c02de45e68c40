/*
 * Reaches the files of a run through the archive library, the host calls and the BASIC file
 * statements, most of them wrapped in RunStatement so that an error can be retried or given up.
 * LoadLayouts comes first: it fills the settings and communication slots and keeps the checked B
 * layout that HoldsCommunication reads through. The working file is then filled by CopyToWorking
 * when records are appended, opened in three slots by OpenWorkingFile, closed, and put in place of
 * the telematic file by CopyOut. The lock taken by LockTelematicFile lasts as long as its file
 * number stays open. Layout faults come back as message lines, failed statements as a given-up
 * result.
 */
#include "telematic/vatfile_archives.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "ledger/archive_names.h"
#include "ledger/communication_record.h"
#include "runtime/basic/numbers.h"
#include "runtime/basic/text.h"
#include "runtime/dos/closing_guard.h"
#include "runtime/dos/files.h"
#include "runtime/dos/host_error.h"
#include "runtime/error.h"
#include "shared/archive/archive_state.h"
#include "shared/archive/layout_reader.h"
#include "shared/statements.h"
#include "telematic/file_check.h"
#include "telematic/formatting.h"

namespace suite::telematic {
namespace {

constexpr int kCommunicationFields = ledger::CommunicationRecord::kFieldCount;
constexpr int kCommunicationLength = ledger::CommunicationRecord::kLength;
constexpr int kSettingsFields = 35;

// The working file's three views and the fields each must have.
constexpr std::array<std::string_view, 3> kWorkingLayouts = {
    ledger::kTelematicLayoutA, ledger::kTelematicLayoutB, ledger::kTelematicLayoutZ};
constexpr std::array<int, 3> kWorkingFields = {13, 51, 6};
// The three arrays run in step: index 1 is TELANN-B.TRK, with 51 fields, in slot 2. A change of
// order in one must be made in all.
constexpr std::array<int, 3> kWorkingSlots = {kSlotA, kSlotB, kSlotZ};

Refusal NotConforming(std::string_view layout, std::string why) {
  return {"Tracciato " + std::string(layout) + " non conforme:", std::move(why)};
}

Refusal WorkingNotConforming(std::string why) {
  return {"Tracciati TELANN non conformi:", std::move(why)};
}

// The byte of TELANN.LCK that stands for the telematic file at `path`:
// chosen by the name of the file, without its directory and in upper case.
std::int64_t LockByteOf(std::string_view path) {
  // Cut after the last backslash, slash or colon, so "F:\OUT\A.IVC" and "F:A.IVC" both give
  // "A.IVC" and choose the same byte. A path with none of them is taken whole.
  const std::size_t at = path.find_last_of("\\/:");
  const std::string name =
      basic::UpperCase(at == std::string_view::npos ? path : path.substr(at + 1));
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  // The cast keeps bytes above 127 from being sign-extended, which would make the hash depend on
  // whether char is signed.
  for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  // The remainder lies in 0 to 2147483646, so the result is 1 to 2147483647: never zero, and still
  // within a signed 32-bit number.
  return 1 + static_cast<std::int64_t>(h % 0x7FFFFFFFull);
}

// Field f of a record read through `layout`, trimmed.
std::string FieldOf(const archive::Slot& layout, std::string_view record, int f) {
  // Field numbers count from 1 and index the layout's arrays directly, while the offset is used as
  // a zero-based position in the record.
  const auto i = static_cast<std::size_t>(f);
  const auto at = static_cast<std::size_t>(layout.offsets[i]);
  const auto width = static_cast<std::size_t>(layout.field_defs[i].width);
  return std::string(basic::WithoutOuterBlanks(record.substr(at, width)));
}

}  // namespace

VatFileArchives::VatFileArchives(core::Runtime& rt, dos::HostFiles& host)
    : rt_(rt),
      host_(host),
      library_(rt),
      working_(ledger::TelematicWorkingName(rt.block.workstation_no)) {}

// Test and delete form one statement, so a retry looks again. The test comes first because
// deleting a file that is not there is an error in BASIC, and a first run has nothing to delete.
shared::Result<> VatFileArchives::DeleteLeftOver() {
  return shared::RunStatement(rt_, [&] {
    if (dos::Exists(rt_.drives, working_, host_)) dos::Kill(rt_.drives, working_, host_);
  });
}

// Plain joining: template_path must already end in its separator.
std::string VatFileArchives::LayoutPath(std::string_view name) const {
  return archive::ArchiveStateOf(rt_).template_path + std::string(name);
}

// A runtime error while testing, such as one for the drive, counts as a missing layout, so the
// user gets the message naming the path instead of the error box.
bool VatFileArchives::LayoutExists(const std::string& path) {
  try {
    return dos::Exists(rt_.drives, path, host_);
  } catch (const RuntimeError&) {
    return false;
  }
}

// Existence is tested before loading so that a missing layout and an unreadable one get different
// messages.
std::optional<Refusal> VatFileArchives::Load(std::string_view name, int slot) {
  const std::string path = LayoutPath(name);
  if (!LayoutExists(path)) return Refusal{"Tracciato mancante:", path};
  if (!library_.LoadLayout(name, slot)) return Refusal{"Tracciato illeggibile:", path};
  return std::nullopt;
}

std::optional<Refusal> VatFileArchives::LoadLayouts() {
  if (auto refused = Load(ledger::kTelematicSettingsLayout, kSettingsSlot)) return refused;
  if (auto refused = Load(ledger::kCommunicationLayout, kCommunicationSlot)) return refused;
  if (auto refused = CheckTableLayouts()) return refused;
  return CheckWorkingLayouts();
}

// A layout that does not lie over the 200-byte record as the communication
// program writes it would spoil the record written back.
std::optional<Refusal> VatFileArchives::CheckTableLayouts() {
  // The communication layout must match exactly because its record is written back. The settings
  // need only a minimum number of fields, so a longer layout passes.
  const archive::Slot& comm = library_.SlotAt(kCommunicationSlot);
  if (comm.FieldCount() != kCommunicationFields || comm.record_length != kCommunicationLength)
    return NotConforming(ledger::kCommunicationLayout,
                         "servono 31 campi in record di 200 caratteri");
  if (library_.SlotAt(kSettingsSlot).FieldCount() < kSettingsFields)
    return NotConforming(ledger::kTelematicSettingsLayout, "servono almeno 35 campi");
  return std::nullopt;
}

// The three views of the working file must agree before any of them is
// used: record n of the file is record n whichever slot writes it.
std::optional<Refusal> VatFileArchives::CheckWorkingLayouts() {
  // Read into local slots rather than the library's, so the checks leave slots 1 to 3 untouched
  // until OpenWorkingFile.
  std::array<archive::Slot, 3> slots;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const std::string path = LayoutPath(kWorkingLayouts[i]);
    if (!LayoutExists(path)) return Refusal{"Tracciato mancante:", path};
    try {
      archive::ReadLayoutFile(rt_.files, path, slots[i]);
    } catch (const RuntimeError&) {
      return Refusal{"Tracciato illeggibile:", path};
    }
  }
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const archive::Slot& s = slots[i];
    const int count = s.FieldCount();
    // This exact count must be checked first: the tests below index the last two fields by it.
    if (count != kWorkingFields[i])
      return NotConforming(kWorkingLayouts[i], basic::IntegerText(count) + " campi invece di " +
                                                   std::to_string(kWorkingFields[i]));
    for (int f = 1; f <= count; ++f) {
      const char type = s.field_defs[static_cast<std::size_t>(f)].type;
      if (type != 'C' && type != '$')
        return NotConforming(kWorkingLayouts[i],
                             "il campo " + std::to_string(f) + " non \x8A di testo");
    }
    if (s.field_defs[static_cast<std::size_t>(count)].width != 2 ||
        s.field_defs[static_cast<std::size_t>(count - 1)].width != 1)
      return NotConforming(kWorkingLayouts[i],
                           "gli ultimi due campi devono essere di 1 e 2 caratteri");
  }
  // Record n starts at n - 1 times the record length, so differing lengths would make the slots
  // write over parts of each other's records.
  if (slots[0].record_length != slots[1].record_length ||
      slots[0].record_length != slots[2].record_length)
    return WorkingNotConforming("record di lunghezze diverse (" +
                                std::to_string(slots[0].record_length) + ", " +
                                std::to_string(slots[1].record_length) + ", " +
                                std::to_string(slots[2].record_length) + ")");
  for (const archive::Slot& s : slots) {
    // Only the layout's name is put in upper case; the comparison relies on working_ being in
    // upper case already.
    if (basic::UpperCase(library_.ExpandName(s.data_name)) != working_)
      return WorkingNotConforming("il file di lavoro deve essere " + working_ + " in tutti e tre");
  }
  // Kept only once all three layouts have passed, so HoldsCommunication must not be called before
  // LoadLayouts has succeeded.
  layout_b_ = slots[1];
  return std::nullopt;
}

// Reads the settings slot, so LoadLayouts must have filled it.
std::string VatFileArchives::SettingsName() {
  return library_.ExpandName(library_.SlotAt(kSettingsSlot).data_name);
}

shared::Result<> VatFileArchives::LockTelematicFile(const std::string& path,
                                                    const std::function<void()>& waiting) {
  const std::string name = ledger::TelematicLockName(path);
  const std::int64_t byte = LockByteOf(path);
  const shared::Result<int> number = shared::FreeFileNumber(rt_);
  if (!number) return shared::kGivenUp;
  // Written by no one: opened for writing only so that its lock is a
  // write lock, which excludes the other runs.
  const dos::OpenOptions options{.mode = dos::OpenMode::kBinary, .access = dos::Access::kReadWrite};
  if (!shared::OpenFile(rt_, *number, name, options)) return shared::kGivenUp;
  // Declared outside the statement so that it outlives the retries: the caller is told once,
  // however many attempts follow.
  bool told = false;
  const shared::Result<> locked = shared::RunStatement(rt_, [&] {
    try {
      rt_.files.LockRecord(*number, byte, byte);
    } catch (const RuntimeError& e) {
      if (e.number() == kPermissionDenied && !told) {
        told = true;
        waiting();
      }
      // Thrown again whatever the error, since RunStatement has to see it to show the box and
      // retry.
      throw;
    }
  });
  // Only a failed lock closes the file. On success it stays open on purpose, because closing it
  // would release the lock.
  if (!locked) shared::CloseFile(rt_, *number);
  return locked;
}

shared::Result<VatFileArchives::Damage> VatFileArchives::DamageOf(const std::string& name) {
  return shared::RunStatement(rt_, [&] {
    const int number = rt_.files.FreeFile();
    dos::ClosingGuard guard(rt_.files, number);
    rt_.files.Open(number, name,
                   dos::OpenOptions{.mode = dos::OpenMode::kBinary, .access = dos::Access::kRead});
    const std::int64_t length = rt_.files.Length(number);
    std::int64_t at = 0;
    const ByteSource source = [&](char* buffer, std::size_t size) -> std::size_t {
      // Caps the last piece at what is left: 10000 bytes read through a 4096-byte buffer give
      // 4096, 4096 and 1808, then 0 for the end.
      const std::int64_t n = std::min(static_cast<std::int64_t>(size), length - at);
      if (n <= 0) return 0;
      const std::string bytes = rt_.files.Read(number, at, n);
      bytes.copy(buffer, bytes.size());
      at += n;
      return static_cast<std::size_t>(n);
    };
    // Created inside the statement, so a retry starts from an empty list and a zero count.
    Damage damage;
    CheckTelematicRecords(source, [&](ProblemKind kind, const std::string& line) {
      if (kind != ProblemKind::kDamage) return;
      // Lines past kShownDamage are counted but not kept: with eight problems, first holds five
      // and count is 8.
      if (damage.first.size() < kShownDamage) damage.first.push_back(line);
      ++damage.count;
    });
    guard.Close();
    return damage;
  });
}

shared::Result<std::int32_t> VatFileArchives::RecordCount(int slot) {
  // The library takes the record before the slot in its read and write calls, the reverse of the
  // wrappers below. Both are integers, so a swap would compile unnoticed.
  return shared::RunStatement(rt_, [&] { return library_.RecordCount(slot); });
}

shared::Result<> VatFileArchives::ReadRecord(int slot, std::int32_t record) {
  return shared::RunStatement(rt_, [&] { library_.ReadRecord(record, slot); });
}

shared::Result<> VatFileArchives::WriteRecord(int slot, std::int32_t record) {
  return shared::RunStatement(rt_, [&] { library_.WriteRecord(record, slot); });
}

shared::Result<bool> VatFileArchives::Exists(const std::string& path) {
  return shared::RunStatement(rt_, [&] { return dos::Exists(rt_.drives, path, host_); });
}

shared::Result<> VatFileArchives::Delete(const std::string& path) {
  return shared::RunStatement(rt_, [&] { dos::Kill(rt_.drives, path, host_); });
}

shared::Result<bool> VatFileArchives::HoldsCommunication(const std::string& path,
                                                         std::string_view code,
                                                         std::string_view year) {
  const auto width = [&](int f) {
    return static_cast<std::size_t>(layout_b_.field_defs[static_cast<std::size_t>(f)].width);
  };
  // The code is cut to the width of field 2 before trimming, because a stored field can hold no
  // more; a longer code would otherwise never match its own record.
  const std::string wanted_code =
      basic::UpperCase(basic::WithoutOuterBlanks(code.substr(0, width(2))));
  const std::string wanted_year(
      basic::WithoutOuterBlanks(FormatValue(year, "N4").substr(0, width(12))));
  // Without this, a B record with a blank code and the same year would count as a match.
  if (wanted_code.empty()) return false;
  // One statement: a retry looks through the file again from its start.
  return shared::RunStatement(rt_, [&] {
    const int number = rt_.files.FreeFile();
    dos::ClosingGuard guard(rt_.files, number);
    rt_.files.Open(number, path,
                   dos::OpenOptions{.mode = dos::OpenMode::kBinary, .access = dos::Access::kRead});
    const auto length = static_cast<std::int64_t>(layout_b_.record_length);
    // Whole records only: with a length of 1900, 5800 bytes give 3 records and the last 100 bytes
    // are not looked at.
    const std::int64_t records = rt_.files.Length(number) / length;
    bool found = false;
    for (std::int64_t r = 0; r < records && !found; ++r) {
      const std::string record = rt_.files.Read(number, r * length, length);
      // The record type is tested first, so the A and Z records, whose fields lie differently, are
      // not compared through the B layout.
      found = FieldOf(layout_b_, record, 1) == "B" &&
              basic::UpperCase(FieldOf(layout_b_, record, 2)) == wanted_code &&
              FieldOf(layout_b_, record, 12) == wanted_year;
    }
    guard.Close();
    return found;
  });
}

shared::Result<> VatFileArchives::CopyToWorking(const std::string& path) {
  return shared::RunStatement(rt_, [&] { dos::Copy(rt_.drives, path, working_, host_); });
}

// Here the library's own slots are loaded, which opens the working file; a copy for an append must
// therefore be finished before this.
std::optional<Refusal> VatFileArchives::OpenWorkingFile() {
  for (std::size_t i = 0; i < kWorkingLayouts.size(); ++i) {
    if (!library_.LoadLayout(kWorkingLayouts[i], kWorkingSlots[i]))
      return Refusal{"Tracciato illeggibile:", LayoutPath(kWorkingLayouts[i])};
  }
  return std::nullopt;
}

shared::Result<> VatFileArchives::CloseWorkingFile() {
  for (const int slot : kWorkingSlots) {
    // One statement per slot, so a retry repeats only the close that failed. Giving up on one ends
    // the loop.
    if (!shared::RunStatement(rt_, [&] { library_.CloseArchive(slot); })) return shared::kGivenUp;
  }
  return {};
}

shared::Result<> VatFileArchives::CopyOut(const std::string& directory, const std::string& path) {
  const std::string fresh = ledger::TelematicFreshName(directory, rt_.block.workstation_no);
  // Copy and rename share one statement: after a failed rename the fresh file is removed, so a
  // retry has to make the copy again.
  return shared::RunStatement(rt_, [&] {
    dos::Copy(rt_.drives, working_, fresh, host_);
    try {
      Replace(fresh, path);
    } catch (const RuntimeError&) {
      // The result of the unlink is ignored so that the error reported is the one from the rename.
      host_.Unlink(rt_.drives.Resolve(fresh, false).c_str());
      throw;
    }
  });
}

void VatFileArchives::Replace(const std::string& from, const std::string& to) {
  const std::string source = rt_.drives.Resolve(from, false).string();
  const std::string target = rt_.drives.Resolve(to, true).string();
  // The host call returns a negated error number, so -13 is raised as error 13.
  if (const int rc = host_.Rename(source.c_str(), target.c_str()); rc < 0)
    dos::RaiseHostError(-rc, "rename " + from);
}

// To be called after CloseWorkingFile, as DOS refuses to delete an open file.
shared::Result<> VatFileArchives::DeleteWorkingFile() { return Delete(working_); }

}  // namespace suite::telematic
