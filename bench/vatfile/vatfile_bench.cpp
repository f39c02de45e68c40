// `vatfile --check` on telematic files of 10 000 and 100 000 records,
// against reading the same file once with `cat FILE > /dev/null`: the time
// of each and the peak memory (maximum resident set) of each process.
//
//   vatfile_bench [--cache DIR] [--sizes 10000,100000] [--repeat 3]
//
// Two files per size, written once into DIR (a temporary folder when no
// --cache is given): a sound one, record A, one B per taxpayer (every one
// a different VAT number, so the repeat check keeps an entry for each) and
// Z; and the same with a lower-case letter in every B, so that every
// record gives a problem line (the output goes to /dev/null). The exit
// status of the check is verified (0 and 1); a wrong one fails the run.
// The file is read once before the runs so that both read it from the
// page cache. Best time of --repeat runs; the largest peak of them.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/bench_options.h"
#include "ledger/fiscal_code.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr std::size_t kRecordLength = 1900;
constexpr const char* kVersion = "vatfile-1";  // bumps when the files written change

std::string Record(char type) {
  std::string r(kRecordLength, ' ');
  r[0] = type;
  r.replace(1897, 3, "A\r\n");
  return r;
}

// `n` in `width` digits, "0"-filled, the last `width` kept.
std::string Digits(long n, std::size_t width) {
  const std::string text = std::string(width, '0') + std::to_string(n);
  return text.substr(text.size() - width);
}

// The n-th taxpayer's VAT number: seven digits of its own (distinct up to
// ten million taxpayers), office 001, the check digit.
std::string VatNumber(long n) {
  const std::string first10 = Digits(n, 7) + "001";
  return first10 + suite::ledger::VatNumberCheck(first10);
}

void WriteFile(const fs::path& path, long records, bool lower_case) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::string a = Record('A');
  a.replace(22, 16, "RSSMRA85T10A562S");
  out << a;
  const long b_count = records - 2;
  for (long n = 1; n <= b_count; ++n) {
    std::string b = Record('B');
    b.replace(1, 11, VatNumber(n));
    b.replace(90, 23, lower_case ? "Demo commerciale S.R.L." : "DEMO COMMERCIALE S.R.L.");
    b.replace(194, 4, "2003");
    out << b;
  }
  std::string z = Record('Z');
  z.replace(15, 9, Digits(b_count, 9));
  out << z;
  if (!out) {
    std::fprintf(stderr, "vatfile_bench: cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

struct Run {
  int status = -1;
  double seconds = 0;
  long max_rss_kib = 0;
};

// One child, its standard output to /dev/null; its own peak memory.
Run Spawn(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  std::vector<std::string> args = arguments;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  Run run;
  const auto start = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "vatfile_bench: cannot start %s\n", argv[0]);
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.max_rss_kib = usage.ru_maxrss;
  return run;
}

Run Best(const std::vector<std::string>& arguments, int repeat) {
  Run best = Spawn(arguments);
  for (int i = 1; i < repeat; ++i) {
    const Run r = Spawn(arguments);
    best.seconds = std::min(best.seconds, r.seconds);
    best.max_rss_kib = std::max(best.max_rss_kib, r.max_rss_kib);
    if (r.status != best.status) best.status = -1;
  }
  return best;
}

bool Measure(const fs::path& vatfile, const fs::path& file, int expected, int repeat) {
  Spawn({"/bin/cat", file.string()});  // into the page cache
  const Run cat = Best({"/bin/cat", file.string()}, repeat);
  const Run check = Best({vatfile.string(), "--check", file.string()}, repeat);
  std::printf("  %-34s check %7.3f s %8.1f MiB | cat %7.3f s %8.1f MiB\n", file.filename().c_str(),
              check.seconds, check.max_rss_kib / 1024.0, cat.seconds, cat.max_rss_kib / 1024.0);
  if (check.status != expected) {
    std::printf("  exit status %d, expected %d\n", check.status, expected);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const suite::bench::BenchOptions options =
      suite::bench::ParseBenchOptions(argc, argv, "vatfile_bench", {10000, 100000});
  const fs::path vatfile = fs::read_symlink("/proc/self/exe").parent_path() / "vatfile";
  fs::path dir = options.cache;
  bool temporary = false;
  if (dir.empty()) {
    std::string pattern = (fs::temp_directory_path() / "vatfile_bench_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return 1;
    dir = pattern;
    temporary = true;
  }
  fs::create_directories(dir);

  bool ok = true;
  for (long records : options.sizes) {
    if (records < 3) continue;
    const std::string stem = std::string(kVersion) + "-" + std::to_string(records);
    const fs::path sound = dir / (stem + ".ivc");
    const fs::path lower = dir / (stem + "-lower.ivc");
    const auto bytes = static_cast<std::uintmax_t>(records) * kRecordLength;
    for (const auto& [path, lower_case] : {std::pair{sound, false}, std::pair{lower, true}}) {
      std::error_code ignored;
      if (!fs::exists(path) || fs::file_size(path, ignored) != bytes)
        WriteFile(path, records, lower_case);
    }
    std::printf("%ld records (%.1f MiB):\n", records, static_cast<double>(bytes) / (1 << 20));
    ok = Measure(vatfile, sound, 0, options.repeat) && ok;
    ok = Measure(vatfile, lower, 1, options.repeat) && ok;
  }
  if (temporary) fs::remove_all(dir);
  return ok ? 0 : 1;
}
