// File statements of the communication program, each one run under the
// program's error trap (Attempt): a failure shows the error box, Enter runs
// the statement again (a locked file is retried every 3 seconds by
// itself), Esc abandons it and the result says so.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/runtime.h"

namespace suite::communication {

// Opens `name` for random access with `record_length` as file `number`
// (created empty when missing); false when abandoned.
bool OpenRandom(core::Runtime& rt, int number, std::string_view name, int record_length);

// Opens `name` for sequential input as file `number`; false when abandoned.
bool OpenInput(core::Runtime& rt, int number, std::string_view name);

// The record, or nothing when abandoned.
std::optional<std::string> GetRecord(core::Runtime& rt, int number, std::int64_t record);

// The file's length in bytes; 0 when abandoned.
std::int64_t FileLength(core::Runtime& rt, int number);

void CloseFile(core::Runtime& rt, int number);

// A free file number; 0 when abandoned (too many files open).
int FreeNumber(core::Runtime& rt);

// Opens, reads one record and closes: nothing when a statement was
// abandoned.
std::optional<std::string> ReadOneRecord(core::Runtime& rt, std::string_view name,
                                         int record_length, std::int64_t record);

}  // namespace suite::communication
