// The communication's computation on demo companies of growing size,
// against the in-memory floor (floor.h).
//
// For each size a company is written once by the company writer into
// DIR/<entries> (bench_company.h; RegimeCode 2 and ProRataSetting 40, so
// that all three scans and the pro-rata rule run; the standard base
// accounts carry the deferred-invoice cause). Each measurement then runs in
// a fresh process of this program (`--measure engine|floor DIR`), so its
// memory figures are its own: the computation's seconds, timed in that
// process, the peak resident size (VmHWM, which counts the index files'
// mapped pages too) and the anonymous memory in use when the computation
// ends (RssAnon, the heap and the caches). The runs of the engine and of
// the floor are paired and alternated (paired_runs.h). The engine's totals
// must equal the floor's in every run, or the benchmark fails.
//
// Target: within 2 times the floor at 10 000 and at 99 999 entries, time
// linear in the entries, memory flat.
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

#include "common/bench_company.h"
#include "common/bench_folder.h"
#include "common/bench_options.h"
#include "common/child_process.h"
#include "common/paired_runs.h"
#include "communication/vatcomm.h"
#include "floor.h"
#include "runtime/core/runtime.h"
#include "suite/mkcompany/random_company.h"

namespace {

namespace fs = std::filesystem;
namespace vc = suite::communication;
using Clock = std::chrono::steady_clock;
using suite::bench::StatusKb;
constexpr const char* kVersion = "vatcomm-1";  // bumps when the company written changes

const suite::bench::BenchUsage kUsage{
    .name = "vatcomm_bench",
    .about =
        "VATCOMM's computation (the communication's totals from the journal) on\n"
        "generated companies, against an in-memory floor computing the same totals.\n"
        "Each run, of the engine or of the floor, is a process of its own; its\n"
        "totals are checked against the floor's. Target: within 2 times the floor.",
    .sizes_are = "journal entries of the working year",
    .sizes = {10000, 99999},
    .seed = 1,
};

suite::handover::SharedBlock Block() {
  suite::handover::SharedBlock b;
  b.data_drive = "F";
  b.company_code = "01";
  b.work_date = "12-31-2003";
  b.Currency(1).rounding = "1";
  return b;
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

// Runs `--measure what dir 1` in a fresh process and reads its line.
Figures Spawn(const std::string& what, const fs::path& dir) {
  const suite::bench::ChildRun run = suite::bench::RunChild(
      {suite::bench::SelfPath().string(), "--measure", what, dir.string(), "1"},
      suite::bench::ChildOutput::kKeep);
  Figures f;
  std::istringstream in(run.out);
  if (!(in >> f.best >> f.first >> f.entries >> f.lines >> f.hwm_kb >> f.anon_kb >> f.totals) ||
      run.status != 0) {
    std::fprintf(stderr, "vatcomm_bench: the %s measurement failed: %s\n", what.c_str(),
                 run.out.c_str());
    std::exit(1);
  }
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() >= 3 && args[0] == "--measure")
    return Measure(args[1], args[2], args.size() > 3 ? std::atoi(args[3].data()) : 3);
  const suite::bench::BenchOptions options = suite::bench::ParseBenchOptions(argc, argv, kUsage);
  const suite::bench::BenchFolder root(options.cache, "vatcomm_bench");
  suite::bench::Report report(options.tsv);
  report.Note("vatcomm_bench: seed %lu, %d pairs of runs, companies in %s\n", options.seed,
              options.runs, root.path().c_str());
  for (const long n : options.sizes) {
    const fs::path dir = root / std::to_string(n);
    suite::company::GeneratorOptions o;
    o.entries = n;
    o.seed = options.seed;
    o.regime_code = 2;
    o.pro_rata_setting = 40;
    suite::bench::EnsureCompany(dir, o, std::string(kVersion) + " " + std::to_string(options.seed));
    Figures engine, floor;
    int differing = 0;
    long engine_hwm = 0, floor_hwm = 0, engine_anon = 0, floor_anon = 0;
    // After each run, against the other's last: every run is checked.
    auto check = [&] {
      if (engine.totals.empty() || floor.totals.empty() || engine.totals == floor.totals) return;
      ++differing;
      report.Problem("  engine %s\n  floor  %s\n", engine.totals.c_str(), floor.totals.c_str());
    };
    const suite::bench::RatioFigures figures = suite::bench::Alternate(
        options.runs,
        [&] {
          engine = Spawn("engine", dir / "f");
          engine_hwm = std::max(engine_hwm, engine.hwm_kb);
          engine_anon = std::max(engine_anon, engine.anon_kb);
          check();
          return engine.best;
        },
        [&] {
          floor = Spawn("floor", dir / "f");
          floor_hwm = std::max(floor_hwm, floor.hwm_kb);
          floor_anon = std::max(floor_anon, floor.anon_kb);
          check();
          return floor.best;
        });
    char extra[200];
    std::snprintf(extra, sizeof extra,
                  "%lld read, %lld lines; peak %.1f MB, heap %.1f MB (floor %.1f MB, %.1f MB); "
                  "totals %s",
                  engine.entries, engine.lines, static_cast<double>(engine_hwm) / 1024,
                  static_cast<double>(engine_anon) / 1024, static_cast<double>(floor_hwm) / 1024,
                  static_cast<double>(floor_anon) / 1024,
                  differing == 0 ? "equal in every run" : "DIFFER");
    report.Row(n, figures, {}, extra);
  }
  return report.Status();
}
