/*
 * Wraps the runtime's file statements with two ways of treating a failure. ReadRecord,
 * UpdateRecord and WriteLockedRecord go through Patiently, which retries while permission is
 * denied, and let other errors reach the caller as exceptions. The helpers from OpenRandom on go
 * through Attempt instead, and those that return something report failure as false, 0 or an empty
 * optional.
 */
#include "shared/statements.h"

#include <thread>

#include "runtime/dos/files.h"
#include "runtime/error.h"
#include "runtime/index/status.h"

namespace suite::shared {

// Drops the drive up to the first colon and the extension from the last dot: "C:CONTI.DAT" gives
// "CONTI", and "A.B.DAT" gives "A.B".
std::string IndexShownName(std::string_view name) {
  const std::size_t colon = name.find(':');
  if (colon != std::string_view::npos) name.remove_prefix(colon + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}
namespace {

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
  rt.files.UnlockRecord(number, record, record);
}

}  // namespace

// The statement may run many times, so it must be repeatable after a failed try. It runs at least
// once, whatever the time limit.
void Patiently(const std::function<void()>& statement) {
  const auto until = std::chrono::steady_clock::now() + kLockPatience;
  for (;;) {
    try {
      statement();
      return;
    } catch (const RuntimeError& e) {
      if (e.number() != kPermissionDenied || std::chrono::steady_clock::now() >= until) throw;
    }
    std::this_thread::sleep_for(kPatienceStep);
  }
}

std::string ReadRecord(core::Runtime& rt, int number, std::int64_t record) {
  std::string bytes;
  Patiently([&] { bytes = rt.files.Get(number, record); });
  return bytes;
}

void UpdateRecord(core::Runtime& rt, int number, std::int64_t record,
                  const std::function<void(std::string&)>& change) {
  // The read happens under the lock, so the change applies to the record's current bytes and no
  // update made in between is overwritten.
  WithLock(rt, number, record, [&] {
    std::string bytes = rt.files.Get(number, record);
    change(bytes);
    rt.files.Put(number, record, bytes);
  });
}

void WriteLockedRecord(core::Runtime& rt, int number, std::int64_t record,
                       const std::string& bytes) {
  WithLock(rt, number, record, [&] { rt.files.Put(number, record, bytes); });
}

void RequireIndex(std::int64_t records, std::int16_t index_status, std::string_view name) {
  // Even an index that is only read writes its lock file.
  if (index_status == index::ToInt(index::Status::kWriteProtected))
    Raise(kWriteProtected, "index of " + std::string(name));
  // An empty file may do without a usable index; once it has records, any status but 0 is an
  // error.
  if (records > 0 && index_status != 0)
    throw RuntimeError(kFileNotFound, "index of " + std::string(name), IndexShownName(name));
}

bool OpenRandom(core::Runtime& rt, int number, std::string_view name, int record_length) {
  return Attempt(rt, [&] {
    rt.files.Open(number, name,
                  dos::OpenOptions{.mode = dos::OpenMode::kRandom, .record_length = record_length});
  });
}

bool OpenInput(core::Runtime& rt, int number, std::string_view name) {
  return Attempt(
      rt, [&] { rt.files.Open(number, name, dos::OpenOptions{.mode = dos::OpenMode::kInput}); });
}

std::optional<std::string> GetRecord(core::Runtime& rt, int number, std::int64_t record) {
  std::optional<std::string> bytes;
  // Held by reference: the statement runs for every record of a scan and
  // must not cost an allocation of its own.
  auto get = [&] { bytes = rt.files.Get(number, record); };
  Attempt(rt, std::ref(get));
  return bytes;
}

std::int64_t FileLength(core::Runtime& rt, int number) {
  std::int64_t length = 0;
  Attempt(rt, [&] { length = rt.files.Length(number); });
  return length;
}

void CloseFile(core::Runtime& rt, int number) {
  Attempt(rt, [&] { rt.files.Close(number); });
}

int FreeNumber(core::Runtime& rt) {
  // Stays 0 when no number could be had, which ReadOneRecord tests before it opens anything.
  int number = 0;
  Attempt(rt, [&] { number = rt.files.FreeFile(); });
  return number;
}

std::optional<std::string> ReadOneRecord(core::Runtime& rt, std::string_view name,
                                         int record_length, std::int64_t record) {
  const int number = FreeNumber(rt);
  if (number == 0 || !OpenRandom(rt, number, name, record_length)) return std::nullopt;
  // A failed read gives an empty optional and not an early return, so the file is closed in either
  // case.
  std::optional<std::string> bytes = GetRecord(rt, number, record);
  CloseFile(rt, number);
  return bytes;
}

}  // namespace suite::shared
