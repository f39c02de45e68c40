#include "annex/record_batches.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/error.h"
#include "shared/statements.h"

namespace suite::annex {
namespace {

// How many records a batch may span; 0 when the file is not open (each
// record then goes by itself, to the error box).
std::int64_t BatchRecords(core::Runtime& rt, int number) {
  if (!rt.files.IsOpen(number)) return 0;
  try {
    return std::max<std::int64_t>(1, kBatchBytes / rt.files.RecordLength(number));
  } catch (const RuntimeError&) {
    return 0;  // not a file of records: one by one, and the box says why
  }
}

// Records first..first+count-1 in one host read; nothing when they cannot
// be read so (they go one by one then, where a failure meets the box).
std::optional<std::string> ReadBatch(core::Runtime& rt, int number, std::int64_t first,
                                     std::int64_t count) {
  try {
    return rt.files.GetRecords(number, first, count);
  } catch (const RuntimeError&) {
    return std::nullopt;
  }
}

}  // namespace

std::vector<bool> ReadRecords(core::Runtime& rt, int number, std::int64_t first, std::int64_t count,
                              const RecordVisit& visit) {
  std::vector<bool> read(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)), false);
  const std::int64_t batch = BatchRecords(rt, number);
  for (std::int64_t done = 0; done < count;) {
    const std::int64_t n = std::min(std::max<std::int64_t>(batch, 1), count - done);
    const std::optional<std::string> bytes =
        batch > 0 ? ReadBatch(rt, number, first + done, n) : std::nullopt;
    for (std::int64_t i = 0; i < n; ++i) {
      const std::int64_t record = first + done + i;
      if (bytes) {
        const auto length = bytes->size() / static_cast<std::size_t>(n);
        visit(record,
              std::string_view(*bytes).substr(static_cast<std::size_t>(i) * length, length));
        read[static_cast<std::size_t>(done + i)] = true;
      } else {
        read[static_cast<std::size_t>(done + i)] = static_cast<bool>(shared::RunStatement(
            rt, [&] { visit(record, shared::ReadRecord(rt, number, record)); }));
      }
    }
    done += n;
  }
  return read;
}

std::vector<bool> ChangeHeldRecords(core::Runtime& rt, HoldKind kind, int number,
                                    std::span<const std::int64_t> records,
                                    const RecordChange& change) {
  std::vector<bool> through(records.size(), false);
  const auto one_by_one = [&](std::size_t at) {
    const std::int64_t record = records[at];
    through[at] = static_cast<bool>(shared::RunStatement(rt, [&] {
      ChangeHeldRecord(rt, kind, number, record,
                       [&](std::string& bytes) { change(record, bytes); });
    }));
  };
  const std::int64_t batch = kind == HoldKind::kExclusive ? BatchRecords(rt, number) : 0;
  for (std::size_t begin = 0; begin < records.size();) {
    if (batch == 0) {
      one_by_one(begin++);
      continue;
    }
    // The listed records within `batch` records of the first.
    std::size_t end = begin + 1;
    while (end < records.size() && records[end] - records[begin] < batch) ++end;
    const std::int64_t first = records[begin];
    const std::int64_t span = records[end - 1] - first + 1;
    std::optional<std::string> bytes = ReadBatch(rt, number, first, span);
    if (!bytes) {
      for (std::size_t at = begin; at < end; ++at) one_by_one(at);
      begin = end;
      continue;
    }
    const std::size_t length = bytes->size() / static_cast<std::size_t>(span);
    const auto place = [&](std::size_t at) {
      return static_cast<std::size_t>(records[at] - first) * length;
    };
    for (std::size_t at = begin; at < end; ++at)
      change(records[at], std::span<char>(bytes->data() + place(at), length));
    // Each run of neighbours in one write; a run that fails, one by one
    // with the same bytes.
    for (std::size_t run = begin; run < end;) {
      std::size_t run_end = run + 1;
      while (run_end < end && records[run_end] == records[run_end - 1] + 1) ++run_end;
      const std::string_view run_bytes =
          std::string_view(*bytes).substr(place(run), (run_end - run) * length);
      bool written = true;
      try {
        rt.files.PutRecords(number, records[run], run_bytes);
      } catch (const RuntimeError&) {
        written = false;
      }
      for (std::size_t at = run; at < run_end; ++at) {
        through[at] =
            written || static_cast<bool>(shared::RunStatement(rt, [&] {
              rt.files.Put(number, records[at], std::string_view(*bytes).substr(place(at), length));
            }));
      }
      run = run_end;
    }
    begin = end;
  }
  return through;
}

}  // namespace suite::annex
