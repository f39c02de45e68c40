// The update pass of DAVUZARE on generated companies of 10 000, 100 000 and
// 1 000 000 journal entries, against a floor that computes the same totals
// from the files read whole into memory (floor.h). The company writer gives
// lines only to the first 99 999 records of a journal (no LineKey names a
// later one), so of a million entries about a tenth are posted; the others
// are read and passed over. "posted" says how many went past the skip rules.
//
//   davuzare_bench [--cache DIR] [--sizes 10000,100000,1000000] [--seed S] [--repeat 3]
//
// Each company is written once by the company writer into DIR/<entries>
// (a temporary folder when no --cache is given; a cached company is reused
// when its seed matches). The pass runs in a child process, headless, with
// the dialogue's defaults and "S" to both questions (01/01/03-31/12/03, all
// registers, initialisation), so every run starts from cleared totals.
// The child is this program started afresh (--pass DIR); the parent times
// it, best of --repeat runs, and takes its peak resident set (wait4). The
// child samples its anonymous and file-backed resident memory while it
// runs (/proc/self/status): the index files are mapped, and their pages
// count as resident though they are the page cache's. The floor then runs
// in the parent, and the totals on the drive are checked against it: any
// difference is printed and fails the run.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "annex/davuzare.h"
#include "common/bench_company.h"
#include "common/bench_options.h"
#include "floor.h"
#include "runtime/core/runtime.h"
#include "shared/frame.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using suite::bench::CompareWithDrive;
using suite::bench::ComputeFloor;

double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

using Options = suite::bench::BenchOptions;

Options Parse(int argc, char** argv) {
  return suite::bench::ParseBenchOptions(argc, argv, "davuzare_bench", {10000, 100000, 1000000});
}

long StatusKb(const std::string& field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
  return -1;
}

struct PassFigures {
  int status = -1;
  double seconds = 0;
  long maxrss_kb = 0;
  long anon_kb = 0, file_kb = 0;  // sampled peaks
  long entries_read = 0;
};

// Child mode (--pass DIR): the pass in a fresh process, with a thread that
// samples the resident memory every few milliseconds. Prints "status
// anon_peak file_peak entries".
int PassChild(const fs::path& dir) {
  std::atomic<bool> done{false};
  std::atomic<long> anon{0}, file{0};
  std::thread sampler([&] {
    while (!done) {
      anon = std::max(anon.load(), StatusKb("RssAnon"));
      file = std::max(file.load(), StatusKb("RssFile"));
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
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
  done = true;
  sampler.join();
  std::printf("%d %ld %ld %ld\n", status, anon.load(), file.load(), entries);
  return 0;
}

// The pass in a child process: this program again, in child mode, so that
// nothing of the parent's memory counts.
PassFigures RunPass(const fs::path& self, const fs::path& dir) {
  int pipefd[2];
  if (pipe(pipefd) != 0) return {};
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipefd[0]);
    dup2(pipefd[1], STDOUT_FILENO);
    execl(self.c_str(), self.c_str(), "--pass", dir.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipefd[1]);
  std::string report;
  char buffer[256];
  for (ssize_t got; (got = read(pipefd[0], buffer, sizeof buffer)) > 0;)
    report.append(buffer, static_cast<size_t>(got));
  close(pipefd[0]);
  PassFigures f;
  int wstatus = 0;
  rusage usage{};
  wait4(pid, &wstatus, 0, &usage);
  f.seconds = Seconds(start);
  f.maxrss_kb = usage.ru_maxrss;
  std::sscanf(report.c_str(), "%d %ld %ld %ld", &f.status, &f.anon_kb, &f.file_kb, &f.entries_read);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--pass") return PassChild(argv[2]);
  const fs::path self = fs::read_symlink("/proc/self/exe");
  const Options options = Parse(argc, argv);
  fs::path root = options.cache;
  bool temporary = false;
  if (root.empty()) {
    char pattern[] = "/tmp/davuzare_bench_XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    root = pattern;
    temporary = true;
  }
  std::printf("davuzare_bench: seed %lu, best of %d runs, companies in %s\n", options.seed,
              options.repeat, root.c_str());

  bool failed = false;
  double previous_seconds = 0;
  long previous_entries = 0;
  for (long entries : options.sizes) {
    const fs::path dir = root / std::to_string(entries);
    suite::company::GeneratorOptions generated;
    generated.entries = entries;
    generated.seed = options.seed;
    suite::bench::EnsureCompany(dir, generated, std::to_string(options.seed));
    // The best of a few runs: the first one after the company was written
    // also pays for the page cache's write-back of it.
    PassFigures pass;
    for (int r = 0; r < options.repeat; ++r) {
      const PassFigures run = RunPass(self, dir);
      if (r == 0 || run.seconds < pass.seconds) pass = run;
    }

    const auto floor_start = Clock::now();
    const auto floor = ComputeFloor(dir / "f", "01", '3', "03");
    const double floor_seconds = Seconds(floor_start);
    const std::vector<std::string> diffs = CompareWithDrive(floor, dir / "f", "01");

    std::printf(
        "%8ld entries  pass %7.3f s (%6.2f us/entry)  maxrss %7ld KB (peaks: anon %6ld KB, file "
        "%7ld KB)  "
        "floor %6.3f s  x%5.2f",
        entries, pass.seconds, pass.seconds / static_cast<double>(entries) * 1e6, pass.maxrss_kb,
        pass.anon_kb, pass.file_kb, floor_seconds, pass.seconds / floor_seconds);
    std::printf("  (%ld posted)", static_cast<long>(floor.entries_posted));
    if (previous_entries > 0)
      std::printf("  x%.2f time for x%.0f entries", pass.seconds / previous_seconds,
                  static_cast<double>(entries) / static_cast<double>(previous_entries));
    std::printf("\n");
    if (pass.status != 0 || pass.entries_read != floor.entries_read) {
      std::printf("  the pass ended with status %d after %ld entries (floor: %ld)\n", pass.status,
                  pass.entries_read, static_cast<long>(floor.entries_read));
      failed = true;
    }
    for (std::size_t i = 0; i < diffs.size() && i < 10; ++i)
      std::printf("  totals: %s\n", diffs[i].c_str());
    if (!diffs.empty())
      failed = true;
    else
      std::printf("  totals agree with the floor\n");
    previous_seconds = pass.seconds;
    previous_entries = entries;
  }
  if (temporary) fs::remove_all(root);
  return failed ? 1 : 0;
}
