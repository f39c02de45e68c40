// How fast the company writer lays a benchmark company on a drive.
//
// Writes the demo company of N working-year entries (1 000 000 unless
// given) into a folder (a fresh temporary one unless given) and times each
// step: the tables and parties, then per journal year the entries (drawn and
// written in sequential pieces) and the three index loads. Prints the
// seconds, the data written and its rate. The target: a million entries in
// well under a minute.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/bench_folder.h"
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

std::uintmax_t FolderBytes(const fs::path& dir) {
  std::uintmax_t bytes = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) bytes += e.file_size();
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  const long long entries = argc > 1 ? std::atoll(argv[1]) : 1000000;
  const suite::bench::BenchFolder dir(argc > 2 ? argv[2] : "", "company_bench");
  suite::dos::Drives drives;
  drives.Map('F', dir.path());
  suite::dos::FileTable files(drives);
  suite::index::Engine index([&](std::string_view n, bool c) { return drives.Resolve(n, c); });
  const co::DriveAccess drive{drives, files, index, 'F'};

  co::GeneratorOptions o;
  o.entries = entries;
  const auto all = Clock::now();
  auto t = Clock::now();
  const co::Company tables = co::RandomTables(o);
  co::WriteTables(drive, tables);
  std::printf("%-28s %8.2f s\n", "tables and parties", Seconds(t));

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
    std::printf("journal %d: %lld entries, %lld VAT lines, %lld account lines\n", p.year,
                static_cast<long long>(n.entries), static_cast<long long>(n.vat_lines),
                static_cast<long long>(n.account_lines));
    std::printf("  %-26s %8.2f s\n", "entries drawn and written", add);
    std::printf("  %-26s %8.2f s\n", "three indexes loaded", finish);
  }
  const double total = Seconds(all);
  const double mb = static_cast<double>(FolderBytes(dir.path())) / 1e6;
  std::printf("%-28s %8.2f s, %.1f MB on disk (%.1f MB/s)\n", "whole company", total, mb,
              mb / total);
  return 0;
}
