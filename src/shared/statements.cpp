/*
 * Wraps record, file and index operations in two styles of failure. Patiently and the functions
 * built on it wait for locks and let a RuntimeError reach the caller, as does RequireIndex. The
 * functions returning a Result run through RunStatement, and a statement given up comes back as
 * kGivenUp; the older forms reduce that to false, an empty optional or 0. Index searches go
 * through DbCommand and report a record number or nothing.
 */
#include "shared/statements.h"

#include <cmath>
#include <thread>

#include "runtime/dos/dos_name.h"
#include "runtime/dos/files.h"
#include "runtime/error.h"
#include "runtime/index/status.h"

namespace suite::shared {

// "C:ARCH.DAT" becomes "ARCH"; RequireIndex puts this form into its error.
std::string IndexShownName(std::string_view name) {
  return std::string(dos::WithoutExtension(dos::WithoutDrive(name)));
}

namespace {

// Sleeping between attempts keeps a waiting program from occupying the processor.
constexpr std::chrono::microseconds kPatienceStep{200};

// Runs `body` with record `record` locked; unlocks on every way out.
void WithLock(core::Runtime& rt, int number, std::int64_t record,
              const std::function<void()>& body) {
  // Taken outside the try block, so a lock that was never obtained is not released.
  Patiently([&] { rt.files.LockRecord(number, record, record); });
  try {
    body();
  } catch (...) {
    try {
      rt.files.UnlockRecord(number, record, record);
    } catch (const RuntimeError&) {
      // the failure of the body is the one to report
    }
    throw;
  }
  // On the normal way out a failing unlock does reach the caller, although the body has already
  // done its work.
  rt.files.UnlockRecord(number, record, record);
}

}  // namespace

// The statement may run many times, so it must be repeatable. Only kPermissionDenied is retried;
// other errors leave at once.
void Patiently(const std::function<void()>& statement) {
  const auto until = std::chrono::steady_clock::now() + kLockPatience;
  for (;;) {
    try {
      statement();
      return;
    } catch (const RuntimeError& e) {
      // The time is checked only after a failure, so the statement gets at least one attempt.
      if (e.number() != kPermissionDenied || std::chrono::steady_clock::now() >= until) throw;
    }
    std::this_thread::sleep_for(kPatienceStep);
  }
}

// Waits while the record is denied but takes no lock itself, so the bytes may be out of date once
// returned; use UpdateRecord to change a record.
std::string ReadRecord(core::Runtime& rt, int number, std::int64_t record) {
  std::string bytes;
  Patiently([&] { bytes = rt.files.Get(number, record); });
  return bytes;
}

void UpdateRecord(core::Runtime& rt, int number, std::int64_t record,
                  const std::function<void(std::string&)>& change) {
  // Reading inside the lock keeps others from changing the record between Get and Put. If `change`
  // throws, nothing is written and the lock is released.
  WithLock(rt, number, record, [&] {
    std::string bytes = rt.files.Get(number, record);
    change(bytes);
    rt.files.Put(number, record, bytes);
  });
}

// Replaces the record without looking at its old content, so changes made by others since the
// caller read it are lost.
void WriteLockedRecord(core::Runtime& rt, int number, std::int64_t record,
                       const std::string& bytes) {
  WithLock(rt, number, record, [&] { rt.files.Put(number, record, bytes); });
}

void RequireIndex(std::int64_t records, std::int16_t index_status, std::string_view name) {
  // Even an index that is only read writes its lock file.
  if (index_status == index::ToInt(index::Status::kWriteProtected))
    Raise(kWriteProtected, "index of " + std::string(name));
  // An archive without records may lack a usable index: with 0 records another non-zero status
  // passes, with 12 it raises kFileNotFound. Write protection is raised in both cases.
  if (records > 0 && index_status != 0)
    throw RuntimeError(kFileNotFound, "index of " + std::string(name), IndexShownName(name));
}

// --- Statements under the trap ---

Result<> OpenFile(core::Runtime& rt, int number, std::string_view name,
                  const dos::OpenOptions& options) {
  return RunStatement(rt, [&] { rt.files.Open(number, name, options); });
}

Result<> OpenLocked(core::Runtime& rt, int number, std::string_view name,
                    const dos::OpenOptions& options) {
  if (!OpenFile(rt, number, name, options)) return kGivenUp;
  if (!RunStatement(rt, [&] { rt.files.LockFile(number); })) {
    // Without this the file would stay open under a number the caller believes unused.
    CloseFile(rt, number);
    return kGivenUp;
  }
  return {};
}

Result<std::string> ReadBytes(core::Runtime& rt, int number, std::int64_t record) {
  return RunStatement(rt, [&] { return rt.files.Get(number, record); });
}

// Unlike ReadBytes, the result owns no bytes and is valid only as long as the storage it points
// into.
Result<std::string_view> ViewBytes(core::Runtime& rt, int number, std::int64_t record) {
  return RunStatement(rt, [&] { return rt.files.View(number, record); });
}

Result<std::int64_t> LengthOf(core::Runtime& rt, int number) {
  return RunStatement(rt, [&] { return rt.files.Length(number); });
}

Result<int> FreeFileNumber(core::Runtime& rt) {
  return RunStatement(rt, [&] { return rt.files.FreeFile(); });
}

// The outcome of Attempt is dropped, so callers are not told of a close that was given up.
void CloseFile(core::Runtime& rt, int number) {
  Attempt(rt, [&] { rt.files.Close(number); });
}

Result<std::string> ReadOne(core::Runtime& rt, std::string_view name, int record_length,
                            std::int64_t record) {
  const Result<int> number = FreeFileNumber(rt);
  if (!number) return kGivenUp;
  const dos::OpenOptions options{.mode = dos::OpenMode::kRandom, .record_length = record_length};
  if (!OpenFile(rt, *number, name, options)) return kGivenUp;
  // Kept rather than returned at once, so that the file is closed even when the read was given up.
  Result<std::string> bytes = ReadBytes(rt, *number, record);
  CloseFile(rt, *number);
  return bytes;
}

// --- Index scans ---

std::int64_t RecordOf(float number) { return static_cast<std::int64_t>(std::lround(number)); }

// Builds the command text for a single search; for many keys, keep one RecordSearch and call Find
// repeatedly.
std::optional<std::int64_t> FindRecord(core::Runtime& rt, int channel, std::string_view key_text,
                                       int key) {
  return RecordSearch(channel, key).Find(rt, key_text);
}

// Built with an empty key, so the text's length is the place where each key is put.
RecordSearch::RecordSearch(int channel, int key)
    : text_(index::Search(key, channel, "")), key_at_(text_.size()) {}

std::optional<std::int64_t> RecordSearch::Find(core::Runtime& rt, std::string_view key_text) {
  // Replaces everything to the end, so "BO" after "ROSSI" leaves no rest of the longer key.
  text_.replace(key_at_, std::string::npos, key_text);
  float number = 0.0f;
  // Any status but kDone gives nullopt, so a missing key and a failed search look alike to the
  // caller.
  if (core::DbCommand(rt, text_, number) != index::ToInt(index::Status::kDone)) return std::nullopt;
  return RecordOf(number);
}

// --- Older forms ---

bool OpenRandom(core::Runtime& rt, int number, std::string_view name, int record_length) {
  return !OpenFile(rt, number, name,
                   dos::OpenOptions{.mode = dos::OpenMode::kRandom, .record_length = record_length})
              .given_up();
}

bool OpenInput(core::Runtime& rt, int number, std::string_view name) {
  return !OpenFile(rt, number, name, dos::OpenOptions{.mode = dos::OpenMode::kInput}).given_up();
}

std::optional<std::string> GetRecord(core::Runtime& rt, int number, std::int64_t record) {
  return ReadBytes(rt, number, record).optional();
}

// 0 can mean an empty file or a statement given up; LengthOf tells them apart.
std::int64_t FileLength(core::Runtime& rt, int number) { return LengthOf(rt, number).value_or(0); }

int FreeNumber(core::Runtime& rt) { return FreeFileNumber(rt).value_or(0); }

std::optional<std::string> ReadOneRecord(core::Runtime& rt, std::string_view name,
                                         int record_length, std::int64_t record) {
  return ReadOne(rt, name, record_length, record).optional();
}

}  // namespace suite::shared
