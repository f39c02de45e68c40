// How fast the company writer lays a benchmark company on a drive, against
// a floor that writes the same bytes with one write a file.
//
// A run of the program writes the demo company of N working-year entries
// afresh into DIR/company: the tables and parties, then per journal year the
// entries (drawn and written in sequential pieces) and the three index
// loads. A run of the floor writes every file the company holds, its bytes
// read beforehand, into DIR/floor with one write each. Both in this
// process, the folder emptied before each run, untimed; the runs are paired
// and alternated (paired_runs.h). The seconds of each step of the program's
// last run, the data written and its rate follow. No ratio target: the
// writer's target is a million entries in well under a minute.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "common/bench_folder.h"
#include "common/bench_options.h"
#include "common/paired_runs.h"
#include "common/timing.h"
#include "runtime/dos/drives.h"
#include "runtime/dos/files.h"
#include "runtime/index/engine.h"
#include "suite/mkcompany/company_writer.h"
#include "suite/mkcompany/prng.h"
#include "suite/mkcompany/random_company.h"
#include "suite/mkcompany/random_journal.h"

namespace {

namespace fs = std::filesystem;
namespace co = suite::company;
using suite::bench::Clock;
using suite::bench::Seconds;

const suite::bench::BenchUsage kUsage{
    .name = "company_bench",
    .about =
        "The company writer (mkcompany's steps) writing a benchmark company, against\n"
        "writing the same bytes with one write a file; both in this process. The\n"
        "steps of the last run follow. Target: a million entries in well under a\n"
        "minute (no ratio target).",
    .sizes_are = "journal entries of the working year",
    .sizes = {1000000},
    .runs = 3,
    .seeded = false,
};

struct Steps {
  std::vector<std::pair<std::string, double>> seconds;  // step, seconds (-1: a heading)
};

// The program's run: the company into `dir`, which is empty.
double WriteCompany(const fs::path& dir, long long entries, Steps& steps) {
  steps.seconds.clear();
  const auto all = Clock::now();
  suite::dos::Drives drives;
  drives.Map('F', dir);
  suite::dos::FileTable files(drives);
  suite::index::Engine index([&](std::string_view n, bool c) { return drives.Resolve(n, c); });
  const co::DriveAccess drive{drives, files, index, 'F'};

  co::GeneratorOptions o;
  o.entries = entries;
  auto t = Clock::now();
  const co::Company tables = co::RandomTables(o);
  co::WriteTables(drive, tables);
  steps.seconds.emplace_back("tables and parties", Seconds(t));

  const co::JournalSources sources = co::SourcesOf(tables);
  const co::JournalPeriod periods[] = {
      {o.year - 1, 10, 12, std::min<long long>(entries / 4, 99999)},
      {o.year, 1, 12, entries},
      {o.year + 1, 1, 1, std::min<long long>(entries / 12, 99999)}};
  for (const co::JournalPeriod& p : periods) {
    co::Prng rng(p.year);
    co::JournalWriter writer(drive, co::InputsOf(tables), co::YearDigitOf(p.year));
    t = Clock::now();
    co::RandomJournal(p, sources, rng, writer);
    const double add = Seconds(t);
    t = Clock::now();
    writer.Finish();
    const double finish = Seconds(t);
    const co::JournalCounts& n = writer.Counts();
    steps.seconds.emplace_back("journal " + std::to_string(p.year) + ": " +
                                   std::to_string(n.entries) + " entries, " +
                                   std::to_string(n.vat_lines) + " VAT lines, " +
                                   std::to_string(n.account_lines) + " account lines",
                               -1);
    steps.seconds.emplace_back("  entries drawn and written", add);
    steps.seconds.emplace_back("  three indexes loaded", finish);
  }
  float number = 0;
  index.Command("K\\0", number);
  return Seconds(all);
}

// What the company holds: each file's path below the folder and its bytes.
std::vector<std::pair<fs::path, std::string>> FilesOf(const fs::path& dir) {
  std::vector<std::pair<fs::path, std::string>> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    out.emplace_back(fs::relative(e.path(), dir),
                     std::string(std::istreambuf_iterator<char>(in), {}));
  }
  return out;
}

// The floor's run: the same bytes into `dir`, which is empty.
double WriteBytes(const fs::path& dir, const std::vector<std::pair<fs::path, std::string>>& files) {
  const auto start = Clock::now();
  for (const auto& [path, bytes] : files) {
    fs::create_directories((dir / path).parent_path());
    std::ofstream(dir / path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  return Seconds(start);
}

void Empty(const fs::path& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir);
}

}  // namespace

int main(int argc, char** argv) {
  const suite::bench::BenchOptions options = suite::bench::ParseBenchOptions(argc, argv, kUsage);
  const suite::bench::BenchFolder root(options.cache, "company_bench");
  suite::bench::Report report(options.tsv);
  report.Note("company_bench: %d pairs of runs, companies in %s\n", options.runs,
              root.path().c_str());
  for (long entries : options.sizes) {
    const fs::path program_dir = root / "company", floor_dir = root / "floor";
    Steps steps;
    Empty(program_dir);
    WriteCompany(program_dir, entries, steps);
    const auto files = FilesOf(program_dir);
    std::uintmax_t bytes = 0;
    for (const auto& f : files) bytes += f.second.size();
    const suite::bench::RatioFigures figures = suite::bench::Alternate(
        options.runs,
        [&] {
          Empty(program_dir);
          return WriteCompany(program_dir, entries, steps);
        },
        [&] {
          Empty(floor_dir);
          return WriteBytes(floor_dir, files);
        });
    char extra[96];
    std::snprintf(extra, sizeof extra, "%.1f MB in %zu files (%.1f MB/s)",
                  static_cast<double>(bytes) / 1e6, files.size(),
                  static_cast<double>(bytes) / 1e6 / figures.program);
    report.Row(entries, figures, {}, extra);
    for (const auto& [step, seconds] : steps.seconds) {
      if (seconds < 0)
        report.Note("  %s\n", step.c_str());
      else
        report.Note("  %-30s %8.3f s\n", step.c_str(), seconds);
    }
  }
  return report.Status();
}
