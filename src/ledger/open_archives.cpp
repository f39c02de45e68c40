#include "ledger/open_archives.h"

#include <string>

#include "runtime/error.h"
#include "runtime/index/command_text.h"

namespace suite::ledger {

OpenedArchive OpenArchive(core::Runtime& rt, Archive archive, const ArchiveInputs& in,
                          OpenChoice choice) {
  const ArchiveEntry& how = EntryOf(archive);
  const char year =
      how.yearly() ? (choice.year_digit != 0 ? choice.year_digit : YearDigit(in.work_date)) : ' ';
  OpenedArchive opened;

  if (how.index == IndexUse::kCreateAlways) {
    opened.index_status = core::DbCommand(
        rt, index::Create(IndexName(archive, in, year), how.key_length, 1, how.channel));
    return opened;
  }

  const int number = choice.file_number != 0 ? choice.file_number : how.file_number;
  dos::OpenOptions options;
  options.mode = dos::OpenMode::kRandom;
  options.share = dos::Share::kShared;
  options.record_length = how.record_length;
  rt.files.Open(number, DataFileName(archive, in, year), options);
  std::int64_t length = 0;
  try {
    length = rt.files.Length(number);
  } catch (const RuntimeError&) {
    rt.files.Close(number);  // a retry of the statement starts from a closed number
    throw;
  }
  opened.records = length / how.record_length;

  if (how.index == IndexUse::kNone) return opened;
  const std::string index_name = IndexName(archive, in, year);
  if (how.index == IndexUse::kCreateWhenEmpty && length == 0)
    core::DbCommand(rt, index::Create(index_name, how.key_length, 1, how.channel));
  opened.index_status = core::DbCommand(rt, index::Open(index_name, how.channel));
  return opened;
}

}  // namespace suite::ledger
