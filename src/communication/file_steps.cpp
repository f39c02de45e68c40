#include "communication/file_steps.h"

#include <functional>

#include "runtime/dos/files.h"
#include "shared/error_trap.h"

namespace suite::communication {

bool OpenRandom(core::Runtime& rt, int number, std::string_view name, int record_length) {
  return shared::Attempt(rt, [&] {
    rt.files.Open(number, name,
                  dos::OpenOptions{.mode = dos::OpenMode::kRandom, .record_length = record_length});
  });
}

bool OpenInput(core::Runtime& rt, int number, std::string_view name) {
  return shared::Attempt(
      rt, [&] { rt.files.Open(number, name, dos::OpenOptions{.mode = dos::OpenMode::kInput}); });
}

std::optional<std::string> GetRecord(core::Runtime& rt, int number, std::int64_t record) {
  std::optional<std::string> bytes;
  // Held by reference: the statement runs for every record of a scan and
  // must not cost an allocation of its own.
  auto get = [&] { bytes = rt.files.Get(number, record); };
  shared::Attempt(rt, std::ref(get));
  return bytes;
}

std::int64_t FileLength(core::Runtime& rt, int number) {
  std::int64_t length = 0;
  shared::Attempt(rt, [&] { length = rt.files.Length(number); });
  return length;
}

void CloseFile(core::Runtime& rt, int number) {
  shared::Attempt(rt, [&] { rt.files.Close(number); });
}

int FreeNumber(core::Runtime& rt) {
  int number = 0;
  shared::Attempt(rt, [&] { number = rt.files.FreeFile(); });
  return number;
}

std::optional<std::string> ReadOneRecord(core::Runtime& rt, std::string_view name,
                                         int record_length, std::int64_t record) {
  const int number = FreeNumber(rt);
  if (number == 0 || !OpenRandom(rt, number, name, record_length)) return std::nullopt;
  std::optional<std::string> bytes = GetRecord(rt, number, record);
  CloseFile(rt, number);
  return bytes;
}

}  // namespace suite::communication
