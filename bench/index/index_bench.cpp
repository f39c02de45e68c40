// Index engine speed on line keys, against std::map as the floor.
//
// N 8-byte keys shaped like the line key (journal record number
// right-aligned in five characters, line number in three: "  123  0"),
// given to the rebuild in shuffled order, all through Engine::Command:
//   rebuild   "Y\0", "C", one "B" per key, "W\1", "Y\3"
//   S         3 N exact searches in random order
//   N         N - 1 steps after a "G"
//   I         up to ten thousand single additions, each its own transaction
// and the same work on a std::map<std::string, uint32_t>. A round does the
// four on the engine and the four on the map; rounds alternate which of
// the two goes first, and each operation's pair of times gives a ratio
// (paired_runs.h). The lines, one per operation, end with the engine's
// microseconds per operation and its target.
//
// Targets (engine, per operation): rebuild under 1.5 us a key (1.5 s for a
// million), S under 1.5 us, N under 0.3 us; I has none (a transaction
// each, flushed as one).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "common/bench_folder.h"
#include "common/bench_options.h"
#include "common/paired_runs.h"
#include "common/timing.h"
#include "runtime/index/engine.h"

namespace {

using suite::bench::Clock;
using suite::bench::Seconds;

const suite::bench::BenchUsage kUsage{
    .name = "index_bench",
    .about =
        "The index engine on line keys (a rebuild, exact searches S, steps N, single\n"
        "additions I) against a std::map doing the same, in alternated rounds; the\n"
        "index file goes into the --cache folder. Targets per operation: rebuild\n"
        "under 1.5 us a key, S under 1.5 us, N under 0.3 us. With --tsv the line of\n"
        "each operation ends with its name and the engine's microseconds per\n"
        "operation.",
    .sizes_are = "keys",
    .sizes = {1000000},
    .runs = 3,
    .seeded = false,
};

enum Operation { kRebuild, kSearch, kStep, kInsert, kOperations };

struct OperationRow {
  const char* name;
  double target_us;  // 0: none
};

constexpr OperationRow kRows[kOperations] = {{"rebuild", 1.5}, {"S", 1.5}, {"N", 0.3}, {"I", 0}};

std::string LineKey(int entry) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%5d%3d", entry / 11 + 1, entry % 11);
  return buffer;
}

// What one round works on, drawn once per size.
struct Work {
  std::vector<std::string> keys;  // keys[r - 1] is record r's
  std::vector<std::string> add, search;
  std::vector<int> order;  // the searches, by key
  std::vector<std::string> insert_cmds, insert_keys;
  long ops[kOperations] = {};
};

Work Draw(int n) {
  std::mt19937 rng(12345);
  Work w;
  w.keys.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) w.keys[static_cast<std::size_t>(i)] = LineKey(i);
  std::shuffle(w.keys.begin(), w.keys.end(), rng);
  for (const std::string& k : w.keys) {
    w.add.push_back("B\\" + k);
    w.search.push_back("S\\1\\1\\" + k);
  }
  w.order.resize(3 * static_cast<std::size_t>(n));
  for (int& o : w.order) o = static_cast<int>(rng() % static_cast<unsigned>(n));
  const int inserts = std::min(10000, n);
  for (int i = 0; i < inserts; ++i) {
    w.insert_keys.push_back("X" + std::to_string(1000000 + i));
    w.insert_cmds.push_back("I\\1\\" + w.insert_keys.back());
  }
  w.ops[kRebuild] = n;
  w.ops[kSearch] = 3L * n;
  w.ops[kStep] = n - 1;
  w.ops[kInsert] = inserts;
  return w;
}

struct RoundTimes {
  double seconds[kOperations] = {};
};

// The engine's round; `bad` counts the commands that failed.
RoundTimes EngineRound(const Work& w, const std::filesystem::path& dir, long& bad,
                       unsigned long& sum) {
  suite::index::Engine engine([&](std::string_view name, bool) {
    const size_t cut = name.find(':');
    return dir / std::string(cut == std::string_view::npos ? name : name.substr(cut + 1));
  });
  float number = 0;
  auto run = [&](std::string_view text) {
    if (engine.Command(text, number) != 0) ++bad;
  };
  RoundTimes t;
  auto start = Clock::now();
  run("X\\0");
  run("Y\\0");
  run("C\\F:MVI301\\8\\1\\A\\4");
  for (const auto& c : w.add) run(c);
  run("W\\1");
  run("Y\\3");
  t.seconds[kRebuild] = Seconds(start);

  run("O\\F:MVI301\\1");
  start = Clock::now();
  for (int o : w.order) {
    run(w.search[static_cast<std::size_t>(o)]);
    sum += static_cast<unsigned long>(number);
  }
  t.seconds[kSearch] = Seconds(start);

  start = Clock::now();
  if (engine.Command("G\\1\\1\\", number) != 15) ++bad;  // blanks: a greater key
  for (long i = 0; i < w.ops[kStep]; ++i) {
    run("N\\1");
    sum += static_cast<unsigned long>(number);
  }
  t.seconds[kStep] = Seconds(start);

  start = Clock::now();
  for (const auto& c : w.insert_cmds) run(c);
  t.seconds[kInsert] = Seconds(start);
  run("K\\0");
  return t;
}

RoundTimes MapRound(const Work& w, unsigned long& sum) {
  RoundTimes t;
  std::map<std::string, uint32_t> floor;
  auto start = Clock::now();
  for (std::size_t i = 0; i < w.keys.size(); ++i)
    floor.emplace(w.keys[i], static_cast<uint32_t>(i + 1));
  t.seconds[kRebuild] = Seconds(start);

  start = Clock::now();
  for (int o : w.order) sum += floor.find(w.keys[static_cast<std::size_t>(o)])->second;
  t.seconds[kSearch] = Seconds(start);

  start = Clock::now();
  auto it = floor.begin();
  for (long i = 0; i < w.ops[kStep]; ++i) sum += (++it)->second;
  t.seconds[kStep] = Seconds(start);

  start = Clock::now();
  for (std::size_t i = 0; i < w.insert_keys.size(); ++i)
    floor.emplace(w.insert_keys[i], static_cast<uint32_t>(w.keys.size() + i + 1));
  t.seconds[kInsert] = Seconds(start);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const suite::bench::BenchOptions options = suite::bench::ParseBenchOptions(argc, argv, kUsage);
  const suite::bench::BenchFolder folder(options.cache, "index_bench");
  suite::bench::Report report(options.tsv);
  report.Note("index_bench: seed 12345, %d rounds, files in %s\n", options.runs,
              folder.path().c_str());
  for (long size : options.sizes) {
    if (size < 2 || size > 9000000) {
      report.Problem("  %ld keys: the line keys hold 2 to 9 000 000\n", size);
      continue;
    }
    const Work w = Draw(static_cast<int>(size));
    std::vector<double> engine[kOperations], floor[kOperations];
    long bad = 0;
    unsigned long engine_sum = 0, floor_sum = 0;
    for (int round = 0; round < options.runs; ++round) {
      RoundTimes e, f;
      if (round % 2 == 0) {
        e = EngineRound(w, folder.path(), bad, engine_sum);
        f = MapRound(w, floor_sum);
      } else {
        f = MapRound(w, floor_sum);
        e = EngineRound(w, folder.path(), bad, engine_sum);
      }
      for (int op = 0; op < kOperations; ++op) {
        engine[op].push_back(e.seconds[op]);
        floor[op].push_back(f.seconds[op]);
      }
    }
    for (int op = 0; op < kOperations; ++op) {
      const suite::bench::RatioFigures figures = suite::bench::FiguresOf(engine[op], floor[op]);
      const double us = figures.program / static_cast<double>(w.ops[op]) * 1e6;
      char extra[96];
      if (options.tsv)
        std::snprintf(extra, sizeof extra, "%s\t%.4f", kRows[op].name, us);
      else if (kRows[op].target_us > 0)
        std::snprintf(extra, sizeof extra, "%ld ops, %.3f us/op (target < %.1f)", w.ops[op], us,
                      kRows[op].target_us);
      else
        std::snprintf(extra, sizeof extra, "%ld ops, %.3f us/op (one transaction each)", w.ops[op],
                      us);
      report.Row(size, figures, options.tsv ? extra : kRows[op].name, options.tsv ? "" : extra);
    }
    if (bad != 0) report.Problem("  %ld commands failed\n", bad);
    if (engine_sum != floor_sum)
      report.Problem("  the engine found other records than the map (checksums %lu, %lu)\n",
                     engine_sum, floor_sum);
    std::error_code ignored;
    report.Note(
        "  index file %.1f MB\n",
        static_cast<double>(std::filesystem::file_size(folder / "MVI301.IDX", ignored)) / 1e6);
  }
  return report.Status();
}
