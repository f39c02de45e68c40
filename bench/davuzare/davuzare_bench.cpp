// The update pass of DAVUZARE on generated companies, against a floor that
// computes the same totals from the files read whole into memory (floor.h).
//
// Each company is written once by the company writer into DIR/<entries>
// (bench_company.h). The company writer gives lines only to the first
// 99 999 records of a journal (no LineKey names a later one), so of a
// million entries about a tenth are posted; the others are read and passed
// over.
//
// Every run is a process of its own, this program started afresh in child
// mode (`--measure pass|floor DIR`), so that its memory figure (VmHWM) is
// its own. The child times its work in-process: the pass from the
// Runtime's making to its end (RunFrame, headless, with the dialogue's
// defaults and "S" to both questions: 01/01/03-31/12/03, all registers,
// initialisation, so every run starts from cleared totals; the Runtime
// closed), the floor from its first read to its totals. The runs are
// paired and alternated (paired_runs.h). After every pass the totals on
// the drive are checked against the floor's: any difference is printed and
// fails the benchmark.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "annex/davuzare.h"
#include "common/bench_company.h"
#include "common/bench_folder.h"
#include "common/bench_options.h"
#include "common/child_process.h"
#include "common/paired_runs.h"
#include "common/timing.h"
#include "floor.h"
#include "runtime/core/runtime.h"
#include "shared/frame.h"

namespace {

namespace fs = std::filesystem;
using suite::bench::Clock;
using suite::bench::Seconds;

const suite::bench::BenchUsage kUsage{
    .name = "davuzare_bench",
    .about =
        "DAVUZARE's update pass (initialisation, all registers, the whole year) on\n"
        "generated companies, against an in-memory floor computing the same totals.\n"
        "Each run, of the pass or of the floor, is a process of its own timed from\n"
        "inside; the totals the pass leaves are checked against the floor's after\n"
        "every run. Target: the pass within 1.5 times the floor.",
    .sizes_are = "journal entries of the working year",
    .sizes = {10000, 99999},
};

// What a child prints: "seconds peak_kb entries_read entries_posted".
struct ChildFigures {
  double seconds = 0;
  long peak_kb = 0;
  long entries_read = 0, entries_posted = 0;
};

int PassChild(const fs::path& dir) {
  const auto start = Clock::now();
  int status = 1;
  long entries = 0;
  {
    suite::core::Runtime rt({{'F', dir / "f"}}, "<Enter><Enter><Enter><Enter><Enter>");
    rt.block.data_drive = "F";
    rt.block.company_code = "01";
    rt.block.work_date = "12-31-2003";
    rt.chain.no_chain = true;
    rt.chain.block_path = dir / "block.txt";
    status =
        suite::shared::RunFrame(rt, suite::shared::Program::kDavuzare, suite::annex::RunDavuzare)
            .status;
    entries = std::atol(rt.console.screen.RowText(13).substr(34).c_str());
  }
  const double seconds = Seconds(start);
  if (status != 0) {
    std::fprintf(stderr, "the pass ended with status %d\n", status);
    return 1;
  }
  std::printf("%.6f %ld %ld -1\n", seconds, suite::bench::OwnPeakKb(), entries);
  return 0;
}

int FloorChild(const fs::path& dir) {
  const auto start = Clock::now();
  const suite::bench::FloorTotals floor = suite::bench::ComputeFloor(dir / "f", "01", '3', "03");
  const double seconds = Seconds(start);
  std::printf("%.6f %ld %lld %lld\n", seconds, suite::bench::OwnPeakKb(),
              static_cast<long long>(floor.entries_read),
              static_cast<long long>(floor.entries_posted));
  return 0;
}

ChildFigures Measure(suite::bench::Report& report, std::string_view what, const fs::path& dir) {
  const suite::bench::ChildRun run = suite::bench::RunChild(
      {suite::bench::SelfPath().string(), "--measure", std::string(what), dir.string()},
      suite::bench::ChildOutput::kKeep);
  ChildFigures f;
  std::istringstream in(run.out);
  if (run.status != 0 || !(in >> f.seconds >> f.peak_kb >> f.entries_read >> f.entries_posted)) {
    report.Problem("the %.*s run failed (status %d): %s\n", static_cast<int>(what.size()),
                   what.data(), run.status, run.out.c_str());
    std::exit(report.Status());
  }
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string_view(argv[1]) == "--measure") {
    if (std::string_view(argv[2]) == "pass") return PassChild(argv[3]);
    if (std::string_view(argv[2]) == "floor") return FloorChild(argv[3]);
    return 2;
  }
  const suite::bench::BenchOptions options = suite::bench::ParseBenchOptions(argc, argv, kUsage);
  const suite::bench::BenchFolder root(options.cache, "davuzare_bench");
  suite::bench::Report report(options.tsv);
  report.Note("davuzare_bench: seed %lu, %d pairs of runs, companies in %s\n", options.seed,
              options.runs, root.path().c_str());

  for (long entries : options.sizes) {
    const fs::path dir = root / std::to_string(entries);
    suite::company::GeneratorOptions generated;
    generated.entries = entries;
    generated.seed = options.seed;
    suite::bench::EnsureCompany(dir, generated, std::to_string(options.seed));
    const suite::bench::FloorTotals floor = suite::bench::ComputeFloor(dir / "f", "01", '3', "03");

    long pass_peak = 0, floor_peak = 0;
    int differing = 0;
    const suite::bench::RatioFigures figures = suite::bench::Alternate(
        options.runs,
        [&] {
          const ChildFigures f = Measure(report, "pass", dir);
          pass_peak = std::max(pass_peak, f.peak_kb);
          if (f.entries_read != floor.entries_read)
            report.Problem("  the pass read %ld entries, the floor %lld\n", f.entries_read,
                           static_cast<long long>(floor.entries_read));
          const std::vector<std::string> diffs = CompareWithDrive(floor, dir / "f", "01");
          if (!diffs.empty()) ++differing;
          for (std::size_t i = 0; i < diffs.size() && i < 10; ++i)
            report.Problem("  totals: %s\n", diffs[i].c_str());
          return f.seconds;
        },
        [&] {
          const ChildFigures f = Measure(report, "floor", dir);
          floor_peak = std::max(floor_peak, f.peak_kb);
          return f.seconds;
        });
    char extra[160];
    std::snprintf(extra, sizeof extra, "peak %.1f MB (floor %.1f MB), %lld posted, totals %s",
                  static_cast<double>(pass_peak) / 1024, static_cast<double>(floor_peak) / 1024,
                  static_cast<long long>(floor.entries_posted),
                  differing == 0 ? "equal in every run" : "DIFFER");
    report.Row(entries, figures, {}, extra);
  }
  return report.Status();
}
