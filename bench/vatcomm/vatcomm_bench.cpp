// The communication's computation on demo companies of growing size,
// against the in-memory floor (floor.h).
//
//   vatcomm_bench [--sizes 10000,100000,1000000] [--seed S] [--dir DIR]
//                 [--repeat N]
//
// For each size a company is written by the company writer (seed printed;
// RegimeCode 2 and ProRataSetting 40, so that all three scans and the
// pro-rata rule run; the standard base accounts carry the deferred-invoice
// cause). Each measurement then runs in a fresh process of this program
// (`--measure engine|floor DIR`), so its memory figures are its own: the
// best of N runs in seconds, the peak resident size (VmHWM, which counts
// the index files' mapped pages too) and the anonymous memory in use when
// the computation ends (RssAnon, the heap and the caches). The engine's totals must equal the
// floor's, or the benchmark fails.
//
// Targets on the reference machine: one million entries in under 5 s,
// within 10 times the floor, time linear in the entries, memory flat.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "communication/vatcomm.h"
#include "floor.h"
#include "runtime/core/runtime.h"
#include "runtime/index/command_text.h"
#include "suite/mkcompany/random_company.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
namespace vc = suite::communication;
using Clock = std::chrono::steady_clock;

suite::handover::SharedBlock Block() {
  suite::handover::SharedBlock b;
  b.data_drive = "F";
  b.company_code = "01";
  b.work_date = "12-31-2003";
  b.Currency(1).rounding = "1";
  return b;
}

long StatusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
  return -1;
}

std::string TotalsText(const vc::CommunicationTotals& t) {
  std::ostringstream out;
  for (const suite::basic::Amount a :
       {t.active_total, t.active_non_taxable, t.active_exempt, t.active_intra_eu, t.passive_total,
        t.passive_non_taxable, t.passive_exempt, t.passive_intra_eu, t.gold_silver_taxable,
        t.gold_silver_vat, t.vat_due, t.vat_deducted, t.scrap_taxable, t.scrap_vat})
    out << suite::basic::AmountText(a) << ',';
  return out.str();
}

// One measurement in this process; prints one line for the driver.
int Measure(std::string_view what, const fs::path& dir, int repeat) {
  double best = 1e300, first = 0;
  std::string totals;
  std::int64_t entries = 0, lines = 0;
  long anon_kb = 0;  // the most anonymous memory in use at the end of a computation
  for (int i = 0; i < repeat; ++i) {
    if (what == "engine") {
      suite::core::Runtime rt({{'F', dir}}, "");
      rt.block = Block();
      const auto start = Clock::now();
      const vc::Computation c = vc::ComputeCommunication(rt);
      const double s = std::chrono::duration<double>(Clock::now() - start).count();
      best = std::min(best, s);
      if (i == 0) first = s;
      anon_kb = std::max(anon_kb, StatusKb("RssAnon"));
      totals = TotalsText(c.totals);
      entries = c.counts.entries_read;
      lines = c.counts.lines_added;
    } else {
      const auto start = Clock::now();
      const suite::bench::FloorResult f = suite::bench::ComputeFloor(dir, Block());
      const double s = std::chrono::duration<double>(Clock::now() - start).count();
      anon_kb = std::max(anon_kb, StatusKb("RssAnon"));
      best = std::min(best, s);
      if (i == 0) first = s;
      totals = TotalsText(f.totals);
      entries = f.entries_read;
      lines = f.lines_added;
    }
  }
  std::printf("%.6f %.6f %lld %lld %ld %ld %s\n", best, first, static_cast<long long>(entries),
              static_cast<long long>(lines), StatusKb("VmHWM"), anon_kb, totals.c_str());
  return 0;
}

struct Figures {
  double best = 0, first = 0;
  long long entries = 0, lines = 0;
  long hwm_kb = 0, anon_kb = 0;
  std::string totals;
};

// Runs `--measure what dir` in a fresh process and reads its line.
Figures Spawn(const std::string& what, const fs::path& dir, int repeat) {
  int pipe_fd[2];
  if (pipe(pipe_fd) != 0) std::exit(1);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fd[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipe_fd[0]);
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const std::string dir_text = dir.string(), repeat_text = std::to_string(repeat);
  const char* argv[] = {self.c_str(),     "--measure",         what.c_str(),
                        dir_text.c_str(), repeat_text.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, self.c_str(), &actions, nullptr, const_cast<char**>(argv), environ) != 0)
    std::exit(1);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fd[1]);
  std::string out;
  char buffer[4096];
  for (ssize_t got; (got = read(pipe_fd[0], buffer, sizeof buffer)) > 0;)
    out.append(buffer, static_cast<std::size_t>(got));
  close(pipe_fd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  Figures f;
  std::istringstream in(out);
  if (!(in >> f.best >> f.first >> f.entries >> f.lines >> f.hwm_kb >> f.anon_kb >> f.totals) ||
      !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "vatcomm_bench: the %s measurement failed: %s\n", what.c_str(),
                 out.c_str());
    std::exit(1);
  }
  return f;
}

void Generate(const fs::path& dir, std::int64_t entries, std::uint64_t seed) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  suite::core::Runtime rt({{'F', dir}}, "");
  suite::company::GeneratorOptions o;
  o.entries = entries;
  o.seed = seed;
  o.regime_code = 2;
  o.pro_rata_setting = 40;
  const auto start = Clock::now();
  const suite::company::GeneratedCompany g =
      suite::company::WriteRandomCompany({rt.drives, rt.files, rt.index, 'F'}, o);
  float number = 0;
  rt.index.Command(suite::index::CloseAll(), number);
  rt.files.CloseAll();
  std::printf("  company of %lld entries (seed %llu, %lld without lines) written in %.1f s\n",
              static_cast<long long>(entries), static_cast<unsigned long long>(seed),
              static_cast<long long>(g.unlined_entries),
              std::chrono::duration<double>(Clock::now() - start).count());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() >= 3 && args[0] == "--measure")
    return Measure(args[1], args[2], args.size() > 3 ? std::atoi(args[3].data()) : 3);

  std::vector<std::int64_t> sizes = {10000, 100000, 1000000};
  std::uint64_t seed = 1;
  int repeat = 3;
  fs::path root = fs::temp_directory_path() / ("vatcomm_bench_" + std::to_string(getpid()));
  bool own_root = true;
  for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
    const std::string value(args[i + 1]);
    if (args[i] == "--sizes") {
      sizes.clear();
      std::istringstream in(value);
      for (std::string part; std::getline(in, part, ',');)
        sizes.push_back(std::atoll(part.c_str()));
    } else if (args[i] == "--seed") {
      seed = std::strtoull(value.c_str(), nullptr, 10);
    } else if (args[i] == "--dir") {
      root = value;
      own_root = false;
    } else if (args[i] == "--repeat") {
      repeat = std::atoi(value.c_str());
    } else {
      std::fprintf(stderr,
                   "usage: vatcomm_bench [--sizes N,N] [--seed S] [--dir DIR] [--repeat N]\n");
      return 2;
    }
  }

  std::printf("vatcomm_bench: seed %llu, best of %d runs\n", static_cast<unsigned long long>(seed),
              repeat);
  bool equal = true;
  for (const std::int64_t n : sizes) {
    const fs::path dir = root / std::to_string(n);
    Generate(dir, n, seed);
    const Figures engine = Spawn("engine", dir, repeat);
    const Figures floor = Spawn("floor", dir, repeat);
    const bool same = engine.totals == floor.totals;
    equal = equal && same;
    std::printf(
        "%8lld entries (%lld read, %lld lines): engine %7.3f s (first %7.3f) %6.3f us/entry, "
        "peak %4ld MB, heap %4ld MB | floor %6.3f s, peak %4ld MB, heap %4ld MB | x%5.1f | totals "
        "%s\n",
        static_cast<long long>(n), engine.entries, engine.lines, engine.best, engine.first,
        engine.best / static_cast<double>(engine.entries) * 1e6, engine.hwm_kb / 1024,
        engine.anon_kb / 1024, floor.best, floor.hwm_kb / 1024, floor.anon_kb / 1024,
        engine.best / floor.best, same ? "equal" : "DIFFER");
    if (!same)
      std::printf("  engine %s\n  floor  %s\n", engine.totals.c_str(), floor.totals.c_str());
  }
  if (own_root) fs::remove_all(root);
  return equal ? 0 : 1;
}
