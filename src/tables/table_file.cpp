#include "tables/table_file.h"

#include <algorithm>

#include "runtime/dos/files.h"
#include "runtime/input/choice_box.h"
#include "shared/error_trap.h"
#include "shared/statements.h"

namespace suite::tables {

bool TableFile::Open(std::string_view dos_name, int record_length) {
  name_ = std::string(dos_name);
  record_length_ = record_length;
  const dos::OpenOptions options{
      .mode = dos::OpenMode::kRandom, .share = dos::Share::kShared, .record_length = record_length};
  if (!shared::Attempt(rt_, [&] { rt_.files.Open(kTableFileNumber, name_, options); }))
    return false;
  if (!shared::Attempt(rt_, [&] { rt_.files.LockFile(kTableFileNumber); })) {
    shared::CloseFile(rt_, kTableFileNumber);
    return false;
  }
  locked_ = true;
  const std::int64_t length = rt_.files.Length(kTableFileNumber);
  records_ = length / record_length;
  partial_ = length % record_length != 0;
  if (partial_) ShowPartialRecord();
  return true;
}

void TableFile::ShowPartialRecord() {
  // The file name without its drive, as the user knows the table.
  const std::string file = name_.substr(name_.find(':') + 1);
  const std::string record = std::to_string(records_ + 1);
  input::MessageBox(rt_.console,
                    {"Archivio " + file + ": il record " + record + " \x8A incompleto.",
                     "Viene conservato com'\x8A: si salvano solo i primi " +
                         std::to_string(records_) + " record.",
                     "Premere un tasto"},
                    3, -1, 0, 0);
}

std::string TableFile::Get(std::int64_t record) { return rt_.files.Get(kTableFileNumber, record); }

bool TableFile::Put(std::int64_t record, std::string_view bytes) {
  if (!Writable(record)) return false;
  if (!shared::Attempt(rt_, [&] { rt_.files.Put(kTableFileNumber, record, bytes); })) return false;
  records_ = std::max(records_, record);
  return true;
}

void TableFile::Unlock() {
  if (!locked_) return;
  locked_ = false;
  shared::Attempt(rt_, [&] { rt_.files.UnlockFile(kTableFileNumber); });
}

}  // namespace suite::tables
