/*
 * Opens a table's record file under a lock, keeps changed records in memory and writes them in one
 * save together with the index codes; a second part reads and rewrites tables kept as text lines.
 * For a record file the order is Open, then Get and Put, IndexCode for the codes, Save and Unlock.
 * Open, Save, Read and WriteTextTable do their file work inside RunStatement, so a step given up
 * comes back as false or an empty value. The text writer replaces the old file only by a final
 * rename.
 */
#include "tables/setupco_archives.h"

#include <algorithm>

#include "runtime/basic/codec.h"
#include "runtime/basic/text.h"
#include "runtime/dos/dos_name.h"
#include "runtime/dos/files.h"
#include "runtime/dos/host_error.h"
#include "runtime/input/choice_box.h"
#include "shared/statements.h"
#include "shared/table_save.h"

namespace suite::tables {
namespace {

struct Names {
  std::string file;
  std::string index;
  int record_length = 0;
};

// An empty index name stands for a table without an index; Save tests exactly that to decide
// whether codes are indexed.
Names NamesOf(const TableStore& store, const ledger::ArchiveInputs& in) {
  if (const auto* archive = std::get_if<ledger::Archive>(&store)) {
    const ledger::ArchiveEntry& entry = ledger::EntryOf(*archive);
    return {ledger::DataFileName(*archive, in),
            entry.indexed() ? ledger::IndexName(*archive, in) : "", entry.record_length};
  }
  const ledger::OtherFile other = std::get<ledger::OtherFile>(store);
  const ledger::OtherFileEntry& entry = ledger::EntryOf(other);
  return {ledger::FileName(other, in), entry.indexed ? ledger::IndexName(other, in) : "",
          entry.record_length};
}

void Remove(core::Runtime& rt, dos::HostFiles& host, const std::string& name) {
  try {
    host.Unlink(rt.drives.Resolve(name, false).c_str());
  } catch (const RuntimeError&) {
    // Nothing there to remove.
  }
}

}  // namespace

// --- Record files ---

TableFile::TableFile(core::Runtime& rt, const TableStore& store, dos::HostFiles& host)
    : rt_(rt), host_(host) {
  Names names = NamesOf(store, ledger::InputsFrom(rt.block));
  name_ = std::move(names.file);
  index_name_ = std::move(names.index);
  record_length_ = names.record_length;
}

// The lock comes before FinishSave, which is told that the caller holds it, and the length is read
// only after that, since finishing an earlier save may change the file. A failed lock closes the
// file; a later failure gives the lock back.
bool TableFile::Open() {
  const dos::OpenOptions options{.mode = dos::OpenMode::kRandom,
                                 .share = dos::Share::kShared,
                                 .record_length = record_length_};
  if (!shared::RunStatement(rt_, [&] {
        NamingFile(name_, [&] { rt_.files.Open(kTableFileNumber, name_, options); });
      }))
    return false;
  if (!shared::RunStatement(
          rt_, [&] { NamingFile(name_, [&] { rt_.files.LockFile(kTableFileNumber); }); })) {
    shared::CloseFile(rt_, kTableFileNumber);
    return false;
  }
  locked_ = true;
  const bool finished = static_cast<bool>(shared::RunStatement(rt_, [&] {
    shared::FinishSave(rt_, name_, kTableIndexChannel, shared::SaveLock::kHeldByCaller, host_);
  }));
  const shared::Result<std::int64_t> length =
      finished ? shared::LengthOf(rt_, kTableFileNumber) : shared::kGivenUp;
  if (!length) {
    Unlock();
    return false;
  }
  // Only whole records count: with 26-byte records, 140 bytes give 5 records and 10 bytes over, so
  // partial_ is set and the message names record 6 as incomplete.
  records_ = *length / record_length_;
  file_records_ = records_;
  partial_ = *length % record_length_ != 0;
  if (partial_) ShowPartialRecord();
  return true;
}

void TableFile::ShowPartialRecord() {
  // The file as the user knows the table: without its drive.
  const std::string file(dos::WithoutDrive(name_));
  const std::string record = std::to_string(records_ + 1);
  input::MessageBox(rt_.console,
                    {"Archivio " + file + ": il record " + record + " \x8A incompleto.",
                     "Viene conservato com'\x8A: si salvano solo i primi " +
                         std::to_string(records_) + " record.",
                     "Premere un tasto"},
                    3, -1, 0, 0);
}

// A record put since the last save is answered from memory, because the file still holds its old
// bytes.
std::string TableFile::Get(std::int64_t record) {
  if (const auto it = pending_.find(record); it != pending_.end()) return it->second;
  return rt_.files.Get(kTableFileNumber, record);
}

bool TableFile::Put(std::int64_t record, std::string_view bytes) {
  if (!Writable(record)) return false;
  pending_[record] = basic::FitText(bytes, static_cast<std::size_t>(record_length_));
  // Rewriting an earlier record must not shrink the count: with 5 records, putting record 3 leaves
  // 5 and putting record 6 makes it 6.
  records_ = std::max(records_, record);
  return true;
}

void TableFile::IndexCode(std::string_view code) { codes_.emplace_back(code); }

// Pending records and codes are handed over and emptied whether or not the save succeeds, so a
// further save needs its rows put and its codes given again.
bool TableFile::Save() {
  shared::TableSave save{.data_name = name_,
                         .record_length = record_length_,
                         .indexed = !index_name_.empty(),
                         .key_length = kTableKeyLength,
                         .keys = std::move(codes_)};
  for (auto& [record, bytes] : pending_) save.records.push_back({record, std::move(bytes)});
  pending_.clear();
  codes_.clear();
  const bool saved = static_cast<bool>(
      shared::RunStatement(rt_, [&] { shared::SaveWhole(rt_, save, kTableIndexChannel, host_); }));
  // Put may have raised the count for records that never reached the file, so a failed save goes
  // back to the count last known to be there.
  if (!saved) records_ = file_records_;
  file_records_ = records_;
  return saved;
}

// Does nothing without a lock, so it may be called twice. The flag falls before the attempt, and
// an unlock given up is not tried again.
void TableFile::Unlock() {
  if (!locked_) return;
  locked_ = false;
  // Given up, the lock goes with the close at the end of the run.
  static_cast<void>(shared::RunStatement(rt_, [&] { rt_.files.UnlockFile(kTableFileNumber); }));
}

// --- Text files ---

TextTableReader::TextTableReader(core::Runtime& rt, std::string_view name) : rt_(rt), name_(name) {
  reading_ = static_cast<bool>(shared::RunStatement(rt_, [&] {
    NamingFile(name_, [&] {
      rt_.files.Open(kTableFileNumber, name_, dos::OpenOptions{.mode = dos::OpenMode::kInput});
    });
  }));
}

// The reader shares its file number with the record files, so the number is freed when the reader
// goes out of scope; it may not be open if the constructor gave up.
TextTableReader::~TextTableReader() {
  if (rt_.files.IsOpen(kTableFileNumber)) shared::CloseFile(rt_, kTableFileNumber);
}

std::optional<std::string> TextTableReader::Read(bool item) {
  if (!reading_) return std::nullopt;
  shared::Result<std::string> value = shared::RunStatement(rt_, [&] {
    return NamingFile(name_, [&] {
      return item ? rt_.files.InputItem(kTableFileNumber) : rt_.files.LineInput(kTableFileNumber);
    });
  });
  // One failed read ends the reading for good: later reads return nothing without touching the
  // file, and AtEnd turns true, so loading loops stop.
  reading_ = static_cast<bool>(value);
  return std::move(value).optional();
}

std::optional<std::string> TextTableReader::Item() { return Read(true); }
std::optional<std::string> TextTableReader::Line() { return Read(false); }

bool TextTableReader::AtEnd() { return !reading_ || rt_.files.Eof(kTableFileNumber); }

bool WriteTextTable(core::Runtime& rt, const TableFile& file,
                    const std::vector<std::string>& lines) {
  const std::string& name = file.Name();
  const std::string fresh = dos::WithExtension(name, "NEW");  // VAL_BASE.INI -> VAL_BASE.NEW
  // A separate file table keeps this file number apart from the one in rt.files and sends the
  // writes through the table's own host.
  dos::FileTable files(rt.drives, file.Host());
  const bool written = static_cast<bool>(shared::RunStatement(rt, [&] {
    // A try that failed half-way starts over from an empty file.
    try {
      files.Close(kTableFileNumber);
    } catch (const RuntimeError&) {
      // It is opened again just below.
    }
    files.Open(kTableFileNumber, fresh, dos::OpenOptions{.mode = dos::OpenMode::kOutput});
    for (const std::string& line : lines) files.PrintLine(kTableFileNumber, line);
    files.Close(kTableFileNumber);
  }));
  // The old file stays as it was until the new one is completely written and closed; a failed
  // write skips the rename altogether.
  const bool renamed = written && shared::RunStatement(rt, [&] {
                         const std::string from = rt.drives.Resolve(fresh, false).string();
                         const std::string to = rt.drives.Resolve(name, true).string();
                         // The host reports failure as a negative error number, so the sign is
                         // turned before it is raised.
                         if (const int rc = file.Host().Rename(from.c_str(), to.c_str()); rc < 0)
                           dos::RaiseHostError(-rc, "rename " + fresh);
                       });
  if (renamed) return true;
  // A write given up half-way can leave the new file open, so it is closed before being removed.
  try {
    files.CloseAll();
  } catch (const RuntimeError&) {
    // The new file is given up anyway.
  }
  Remove(rt, file.Host(), fresh);
  return false;
}

}  // namespace suite::tables
