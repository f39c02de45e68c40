#include "ledger/open_archives.h"

#include <string>

#include "runtime/dos/dos_name.h"
#include "runtime/error.h"
#include "runtime/index/command_text.h"
#include "runtime/index/status.h"
#include "shared/table_save.h"

namespace suite::ledger {
namespace {

// An index made for another file (one copied over this one's, or of
// another key length) would be read as if it were this archive's: a tenth
// of the entries, or records of another file. It is 63, the index named.
void CheckIndexBelongs(core::Runtime& rt, std::int16_t status, const ArchiveEntry& how,
                       const std::string& index_name) {
  const bool other_file = status == index::ToInt(index::Status::kOtherFile);
  const bool other_length = status == 0 && rt.index.KeyLength(how.channel) != how.key_length;
  if (!other_file && !other_length) return;
  // The box shows the name without its drive.
  const std::string shown(dos::WithoutDrive(index_name));
  throw RuntimeError(
      kBadRecordNumber,
      "index " + index_name + (other_file ? " made for another file" : " of another key length"),
      shown);
}

// A data file cut inside a record, or with fewer records than its index has
// keyed (every index of the catalogue keys a record once): what lies past
// the cut would be read as zero bytes, and skipped or written over.
[[noreturn]] void RaiseIncomplete(const std::string& data_name, const std::string& why) {
  throw RuntimeError(kIncompleteArchive, data_name + ": " + why,
                     std::string(dos::WithoutDrive(data_name)));
}

}  // namespace

OpenedArchive OpenArchive(core::Runtime& rt, Archive archive, const ArchiveInputs& in,
                          OpenChoice choice) {
  const ArchiveEntry& how = EntryOf(archive);
  const char year =
      how.yearly() ? (choice.year_digit != 0 ? choice.year_digit : YearDigit(in.work_date)) : ' ';
  OpenedArchive opened;

  if (how.index == IndexUse::kCreateAlways) {
    const std::string index_name = IndexName(archive, in, year);
    opened.index_status =
        core::DbCommand(rt, index::Create(index_name, how.key_length, 1, how.channel));
    RaiseWhenDiskFull(opened.index_status, index_name);
    return opened;
  }

  const int number = choice.file_number != 0 ? choice.file_number : how.file_number;
  dos::OpenOptions options;
  options.mode = dos::OpenMode::kRandom;
  options.share = dos::Share::kShared;
  options.record_length = how.record_length;
  const std::string data_name = DataFileName(archive, in, year);
  // A table save another run left half done is finished (or dropped)
  // before anything is read.
  shared::FinishSave(rt, data_name, how.channel);
  rt.files.Open(number, data_name, options);
  std::int64_t length = 0;
  try {
    length = rt.files.Length(number);
    if (length % how.record_length != 0 && !choice.partial_last_record_read_past)
      RaiseIncomplete(data_name, "a record cut short");
  } catch (const RuntimeError&) {
    rt.files.Close(number);  // a retry of the statement starts from a closed number
    throw;
  }
  opened.records = length / how.record_length;

  if (how.index == IndexUse::kNone) return opened;
  const std::string index_name = IndexName(archive, in, year);
  try {
    if (how.index == IndexUse::kCreateWhenEmpty && length == 0)
      RaiseWhenDiskFull(
          core::DbCommand(rt, index::Create(index_name, how.key_length, 1, how.channel)),
          index_name);
    opened.index_status = core::DbCommand(rt, index::Open(index_name, how.channel));
    RaiseWhenDiskFull(opened.index_status, index_name);
    CheckIndexBelongs(rt, opened.index_status, how, index_name);
    if (opened.index_status == 0) {
      float keyed = 0.0f;
      if (core::DbCommand(rt, index::Count(how.channel), keyed) == 0 &&
          static_cast<std::int64_t>(keyed) > opened.records)
        RaiseIncomplete(data_name, "fewer records than its index has");
      rt.db_status = opened.index_status;
    }
  } catch (const RuntimeError&) {
    rt.files.Close(number);
    throw;
  }
  return opened;
}

void RaiseWhenDiskFull(std::int16_t status, const std::string& index_name) {
  if (status == index::ToInt(index::Status::kDiskFull)) Raise(kDiskFull, "index " + index_name);
}

}  // namespace suite::ledger
