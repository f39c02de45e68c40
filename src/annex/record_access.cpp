#include "annex/record_access.h"

#include <thread>

#include "runtime/error.h"

namespace suite::annex {
namespace {

constexpr std::chrono::microseconds kPatienceStep{200};

// Runs `body` with record `record` locked; unlocks on every way out.
void WithLock(core::Runtime& rt, int number, std::int64_t record,
              const std::function<void()>& body) {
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

}  // namespace suite::annex
