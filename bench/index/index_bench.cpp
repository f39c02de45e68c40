// Index engine speed on line keys, against std::map as the floor.
//
// One million 8-byte keys shaped like the line key (journal record number
// right-aligned in five characters, line number in three: "  123  0"),
// given to the rebuild in shuffled order, all through Engine::Command:
//   rebuild   "Y\0", "C", one "B" per key, "W\1", "Y\3"
//   S         three million exact searches in random order
//   N         one million steps after a "G"
//   I         ten thousand single additions, each its own transaction
// and the same work on a std::map<std::string, uint32_t>. Prints each
// figure, seconds in all and per operation, and its ratio to the floor.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "common/bench_folder.h"
#include "common/timing.h"
#include "runtime/index/engine.h"

namespace {

using suite::bench::Clock;
using suite::bench::Seconds;

struct Row {
  const char* name;
  long ops;
  double engine;
  double floor;
  const char* target;
};

void Print(const Row& r) {
  std::printf(
      "%-8s %9ld  engine %8.3f s %9.3f us/op   std::map %8.3f s %9.3f us/op   x%6.2f   %s\n",
      r.name, r.ops, r.engine, r.engine / r.ops * 1e6, r.floor, r.floor / r.ops * 1e6,
      r.engine / r.floor, r.target);
}

std::string LineKey(int entry) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%5d%3d", entry / 11 + 1, entry % 11);
  return buffer;
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const suite::bench::BenchFolder folder(argc > 2 ? argv[2] : "", "index_bench");
  const std::filesystem::path& dir = folder.path();
  const unsigned seed = 12345;
  std::printf("%d keys, seed %u, files in %s\n", n, seed, dir.c_str());
  std::mt19937 rng(seed);

  std::vector<std::string> keys(n);
  for (int i = 0; i < n; ++i) keys[i] = LineKey(i);
  std::shuffle(keys.begin(), keys.end(), rng);  // keys[r - 1] is record r's
  std::vector<std::string> add(n), search(n);
  for (int i = 0; i < n; ++i) {
    add[i] = "B\\" + keys[i];
    search[i] = "S\\1\\1\\" + keys[i];
  }
  const long searches = 3L * n;
  std::vector<int> order(searches);
  for (auto& o : order) o = static_cast<int>(rng() % static_cast<unsigned>(n));
  const int inserts = std::min(10000, n);
  std::vector<std::string> insert_cmds(inserts), insert_keys(inserts);
  for (int i = 0; i < inserts; ++i) {
    insert_keys[i] = "X" + std::to_string(1000000 + i);
    insert_cmds[i] = "I\\1\\" + insert_keys[i];
  }

  suite::index::Engine engine([&](std::string_view name, bool) {
    size_t cut = name.find(':');
    return dir / std::string(cut == std::string_view::npos ? name : name.substr(cut + 1));
  });
  float number = 0;
  long bad = 0;
  unsigned long sum = 0;
  auto run = [&](std::string_view text) {
    if (engine.Command(text, number) != 0) ++bad;
  };
  std::vector<Row> rows;

  // Rebuild.
  auto start = Clock::now();
  run("X\\0");
  run("Y\\0");
  run("C\\F:MVI301\\8\\1\\A\\4");
  for (const auto& c : add) run(c);
  run("W\\1");
  run("Y\\3");
  double engine_s = Seconds(start);
  std::map<std::string, uint32_t> floor;
  start = Clock::now();
  for (int i = 0; i < n; ++i) floor.emplace(keys[i], static_cast<uint32_t>(i + 1));
  rows.push_back({"rebuild", n, engine_s, Seconds(start), "target < 1.5 s"});

  run("O\\F:MVI301\\1");
  // Exact searches.
  start = Clock::now();
  for (long i = 0; i < searches; ++i) {
    run(search[order[i]]);
    sum += static_cast<unsigned long>(number);
  }
  engine_s = Seconds(start);
  start = Clock::now();
  for (long i = 0; i < searches; ++i) sum += floor.find(keys[order[i]])->second;
  rows.push_back({"S", searches, engine_s, Seconds(start), "target < 1.5 us/op"});

  // Steps.
  const int steps = n - 1;
  start = Clock::now();
  if (engine.Command("G\\1\\1\\", number) != 15) ++bad;  // blanks: a greater key
  for (int i = 0; i < steps; ++i) {
    run("N\\1");
    sum += static_cast<unsigned long>(number);
  }
  engine_s = Seconds(start);
  start = Clock::now();
  auto it = floor.begin();
  for (int i = 0; i < steps; ++i) sum += (++it)->second;
  rows.push_back({"N", steps, engine_s, Seconds(start), "target < 0.3 us/op"});

  // Single additions.
  start = Clock::now();
  for (const auto& c : insert_cmds) run(c);
  engine_s = Seconds(start);
  start = Clock::now();
  for (int i = 0; i < inserts; ++i) floor.emplace(insert_keys[i], static_cast<uint32_t>(n + i + 1));
  rows.push_back({"I", inserts, engine_s, Seconds(start), "one transaction each"});
  run("K\\0");

  for (const Row& r : rows) Print(r);
  std::printf("failed commands %ld, checksum %lu, index file %.1f MB\n", bad, sum,
              std::filesystem::file_size(dir / "MVI301.IDX") / 1e6);
  return bad == 0 ? 0 : 1;
}
