#include "shared/archive/archive_library.h"

#include <algorithm>

#include "runtime/basic/codec.h"
#include "runtime/basic/numbers.h"
#include "runtime/basic/text.h"
#include "runtime/dos/closing_guard.h"
#include "runtime/error.h"
#include "runtime/index/command_text.h"
#include "runtime/input/choice_box.h"
#include "shared/archive/dbase.h"
#include "shared/archive/field_codec.h"
#include "shared/archive/key_text.h"
#include "shared/archive/layout_reader.h"
#include "shared/archive/name_pattern.h"
#include "shared/frame.h"
#include "shared/table_save.h"

namespace suite::archive {
namespace {

int FileOf(int slot) { return SlotFileBase + slot; }

dos::Share ShareOf(int lock_mode) {
  switch (lock_mode) {
    case 1:
      return dos::Share::kDenyRead;
    case 2:
      return dos::Share::kDenyWrite;
    case 3:
      return dos::Share::kExclusive;
    default:
      return dos::Share::kShared;
  }
}

}  // namespace

ArchiveLibrary::ArchiveLibrary(core::Runtime& rt)
    : rt_(rt), state_(ArchiveStateOf(rt)), slots_(MaxSlots + 1) {}

Slot& ArchiveLibrary::Need(int slot) {
  if (slot < 1 || slot > MaxSlots) Raise(kSubscriptRange, "archive slot");
  return slots_[static_cast<size_t>(slot)];
}

const Slot& ArchiveLibrary::Need(int slot) const {
  if (slot < 1 || slot > MaxSlots) Raise(kSubscriptRange, "archive slot");
  return slots_[static_cast<size_t>(slot)];
}

const Slot& ArchiveLibrary::SlotAt(int slot) const { return Need(slot); }

bool ArchiveLibrary::LoadLayout(std::string_view name, int slot) {
  try {
    Slot& s = Need(slot);
    s = Slot{};
    s.layout_name = std::string(name);
    ReadLayoutFile(rt_.files, state_.template_path + std::string(name), s);
    s.data_name = ExpandName(s.data_name);
    OpenArchive(s.data_name, slot);
    return true;
  } catch (const RuntimeError&) {
    if (slot >= 1 && slot <= MaxSlots) {
      slots_[static_cast<size_t>(slot)] = Slot{};
      // The slot is given up either way; a failing close changes nothing.
      dos::ClosingGuard given_up(rt_.files, FileOf(slot));
    }
    return false;
  }
}

template <class Step>
bool ArchiveLibrary::OpenStep(std::string_view name, Step&& step) {
  try {
    step();
    return true;
  } catch (const RuntimeError& e) {
    // Held by another workstation, or refused by the host (its permissions,
    // a folder in the file's place): either way the archive cannot be used,
    // and going on without it would build its index afresh over nothing.
    if (e.number() != kPermissionDenied && e.number() != kPathAccessError) return false;
  }
  input::MessageBox(rt_.console, {"Accesso Impedito al file " + std::string(name)}, 1, -1, 10, 0);
  shared::ProgramExit(rt_, "");
}

void ArchiveLibrary::OpenArchive(std::string_view data_name, int slot) {
  if (slot < 1 || slot > MaxSlots) return;
  // The name may be the slot's own data name, which is replaced here.
  const std::string name(data_name);
  Slot& s = slots_[static_cast<size_t>(slot)];
  const int file = FileOf(slot);
  s.data_name = name;
  s.dbf = IsDbaseName(s.data_name);
  s.header_size = 0;
  s.current_record = 0;

  OpenStep(name, [&] { rt_.files.Close(file); });
  OpenStep(name, [&] { MapFields(s); });
  // A table save another run left half done is finished first; a file whose
  // save cannot be finished is not opened, as its records and index may be
  // of two versions.
  const bool finished = OpenStep(name, [&] { shared::FinishSave(rt_, name, slot); });
  // Until a header says otherwise, the record is what the layout describes.
  std::int32_t width = s.dbf ? 1 : 0;
  for (int i = 1; i <= s.FieldCount(); ++i) width += s.field_defs[static_cast<size_t>(i)].width;
  if (s.dbf) s.record_length = static_cast<std::int16_t>(std::min<std::int32_t>(width, 32767));
  s.record.assign(static_cast<size_t>(s.record_length), ' ');

  dos::OpenOptions options;
  options.share = ShareOf(state_.lock_mode);
  if (read_only_) options.access = dos::Access::kRead;
  if (s.dbf) {
    options.mode = dos::OpenMode::kBinary;
    if (finished && OpenStep(name, [&] { rt_.files.Open(file, name, options); })) {
      OpenStep(name, [&] {
        if (!read_only_ && rt_.files.Length(file) == 0)
          rt_.files.Write(file, 0, DbaseHeader(s, rt_.block.work_date));
      });
      OpenStep(name, [&] {
        const DbaseHeaderInfo info = ReadDbaseHeader(rt_.files.Read(file, 0, DbaseHeaderPrefix));
        s.header_size = info.header_size;
        s.record_length =
            static_cast<std::int16_t>(std::min<std::int32_t>(info.record_size, 32767));
        s.record.assign(static_cast<size_t>(s.record_length), ' ');
      });
    }
  } else {
    options.mode = dos::OpenMode::kRandom;
    options.record_length = s.record_length;
    if (finished) OpenStep(name, [&] { rt_.files.Open(file, name, options); });
  }
  if (finished && s.key_count > 0) OpenIndex(name, slot);
}

void ArchiveLibrary::OpenIndex(std::string_view name, int slot) {
  const Slot& s = slots_[static_cast<size_t>(slot)];
  std::int32_t count = 0;
  OpenStep(name, [&] { count = RecordCount(slot); });
  const auto send = [&](bool create) {
    const std::string base = IndexBaseName(name);
    float number = 0;
    const std::string text =
        create ? index::Create(base, s.key_length, s.key_count, slot) : index::Open(base, slot);
    core::DbCommand(rt_, text, number);
  };
  if (read_only_) {
    if (count > 0) {
      OpenStep(name, [&] { send(false); });
      OpenStep(name, [&] { shared::WorkDirToggle(rt_); });
    }
    return;
  }
  const bool sent = OpenStep(name, [&] { send(count <= 0); });
  OpenStep(name, [&] { shared::WorkDirToggle(rt_); });
  if (!sent || rt_.db_status != 0) {
    OpenStep(name, [&] { send(true); });
    OpenStep(name, [&] { shared::WorkDirToggle(rt_); });
  }
}

void ArchiveLibrary::CloseArchive(int slot) {
  Need(slot);
  rt_.files.Close(FileOf(slot));
}

void ArchiveLibrary::SetLockMode(int mode) {
  if (mode < 0 || mode > 3) Raise(kIllegalFunction, "lock mode");
  state_.lock_mode = static_cast<std::int16_t>(mode);
}

std::int32_t ArchiveLibrary::RecordCount(int slot) {
  const Slot& s = Need(slot);
  const int file = FileOf(slot);
  if (s.dbf) return ReadDbaseHeader(rt_.files.Read(file, 0, DbaseHeaderPrefix)).record_count;
  const std::int64_t length = rt_.files.Length(file);
  if (s.record_length <= 0) return 0;
  return static_cast<std::int32_t>(length / s.record_length);
}

void ArchiveLibrary::ReadRecord(std::int32_t rec, int slot) {
  Slot& s = Need(slot);
  const int file = FileOf(slot);
  if (rec < 1 || rec > RecordCount(slot)) Raise(kBadRecordNumber, "record " + DecimalText(rec));
  std::string bytes;
  if (s.dbf) {
    const std::int64_t offset = s.header_size + std::int64_t{rec - 1} * s.record_length;
    if (offset + s.record_length > rt_.files.Length(file)) Raise(kInputPastEnd, "truncated record");
    bytes = rt_.files.Read(file, offset, s.record_length);
    if (!bytes.empty() && bytes[0] == DbaseDeleted)
      bytes.replace(1, std::string::npos, bytes.size() - 1, ' ');
  } else {
    bytes = rt_.files.Get(file, rec);
  }
  s.record = std::move(bytes);
  s.current_record = rec;
}

void ArchiveLibrary::WriteRecord(std::int32_t rec, int slot) {
  Slot& s = Need(slot);
  const int file = FileOf(slot);
  if (rec < 1) Raise(kBadRecordNumber, "record " + DecimalText(rec));
  if (!s.dbf) {
    rt_.files.Put(file, rec, s.record);
    return;
  }
  // The record goes first and the count after it: a failure in between
  // leaves a record the header does not count yet, never a count of a
  // record that is not there.
  const std::int64_t offset = s.header_size + std::int64_t{rec - 1} * s.record_length;
  rt_.files.Write(file, offset, basic::FitText(s.record, static_cast<size_t>(s.record_length)));
  if (rec > RecordCount(slot)) rt_.files.Write(file, DbaseCountOffset, DbaseCountBytes(rec));
}

void ArchiveLibrary::ReadForUpdate(std::int32_t rec, int slot) {
  ReadRecord(rec, slot);
  Slot& s = Need(slot);
  for (int k = 1; k <= s.key_count; ++k) s.old_keys[static_cast<size_t>(k)] = KeyText(slot, k);
}

size_t ArchiveLibrary::FieldStart(const Slot& s, int field) const {
  const size_t start = static_cast<size_t>((s.dbf ? 1 : 0) + s.offsets[static_cast<size_t>(field)]);
  const size_t width = static_cast<size_t>(s.field_defs[static_cast<size_t>(field)].width);
  if (start + width > s.record.size()) Raise(kIllegalFunction, "field outside the record");
  return start;
}

std::string ArchiveLibrary::GetField(int slot, int field) {
  const Slot& s = Need(slot);
  if (field < 0 || field > MaxFields) Raise(kSubscriptRange, "field number");
  if (field == 0) return DecimalText(s.current_record);
  const FieldDef& def = s.field_defs[static_cast<size_t>(field)];
  if (field > s.FieldCount()) return UnknownFieldText(def.width);
  const size_t start = FieldStart(s, field);
  return FieldText(def, std::string_view(s.record).substr(start, static_cast<size_t>(def.width)));
}

void ArchiveLibrary::SetField(int slot, int field, std::string_view value) {
  Slot& s = Need(slot);
  if (field < 0 || field > MaxFields) Raise(kSubscriptRange, "field number");
  if (field == 0 || field > s.FieldCount()) return;
  const FieldDef& def = s.field_defs[static_cast<size_t>(field)];
  const size_t width = static_cast<size_t>(def.width);
  const size_t start = FieldStart(s, field);
  std::string bytes = FieldBytes(def, value);
  if (def.type == '$') {
    // A record file's field takes the value as LSET did; a dBASE III field
    // is overwritten for the value's own length, never past the field.
    bytes = s.dbf ? basic::LeftText(bytes, static_cast<int>(width)) : basic::FitText(bytes, width);
  }
  s.record.replace(start, bytes.size(), bytes);
}

void ArchiveLibrary::SetFieldDef(int slot, int field, std::string_view name, std::string_view type,
                                 int width) {
  Slot& s = Need(slot);
  if (field < 0 || field > MaxFields) Raise(kSubscriptRange, "field number");
  if (field == 0 && (width < 0 || width > MaxFields)) Raise(kSubscriptRange, "field count");
  if (width < 0 || width > 32767) Raise(kIllegalFunction, "field width");
  FieldDef& def = s.field_defs[static_cast<size_t>(field)];
  def.name = basic::FitText(name, FieldNameLength);
  def.type = type.empty() ? ' ' : type[0];
  def.width = static_cast<std::int16_t>(width);
}

std::string ArchiveLibrary::KeyText(int slot, int key) {
  const Slot& s = Need(slot);
  return BuildKey(s, key, [&](int field) { return GetField(slot, field); });
}

ArchiveDetails ArchiveLibrary::ArchiveInfo(int slot) const {
  if (slot < 1 || slot > MaxSlots) return {};
  const Slot& s = slots_[static_cast<size_t>(slot)];
  ArchiveDetails d;
  d.layout_name = s.layout_name;
  d.data_name = s.data_name;
  d.record_length = s.record_length;
  d.field_count = s.FieldCount();
  d.key_count = s.key_count;
  d.key_length = s.key_length;
  return d;
}

std::string ArchiveLibrary::ExpandName(std::string_view pattern) const {
  NameContext context;
  context.template_path = state_.template_path;
  context.data_drive = rt_.block.data_drive;
  context.company_code = rt_.block.company_code;
  context.workstation_no = rt_.block.workstation_no;
  context.work_date = rt_.block.work_date;
  return archive::ExpandName(pattern, context);
}

std::string ArchiveLibrary::IndexBaseName(std::string_view path) {
  const IndexPath parts = SplitIndexPath(path);
  if (!parts.drive.empty()) {
    if (parts.drive.size() != 1) Raise(kBadFileName, "drive of " + std::string(path));
    rt_.drives.SetCurrentDrive(parts.drive[0]);
  }
  if (!parts.directory.empty()) rt_.drives.ChangeDir(parts.directory);
  return parts.base_name;
}

std::string ArchiveLibrary::FormatDecimal(std::string_view value, int slot, int field) const {
  const Slot& s = Need(slot);
  if (field < 0 || field > MaxFields) Raise(kSubscriptRange, "field number");
  return archive::FormatDecimal(value, s.field_defs[static_cast<size_t>(field)]);
}

}  // namespace suite::archive
