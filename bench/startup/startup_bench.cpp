// Start-up: how long a program takes to its first screen beyond starting
// a process, and the index engine's part of it.
//
//   startup_bench [--runs N] [--dir DIR] [--tsv]
//
// The demo company (mkcompany --company 01 --year 2003, started from this
// program's directory like the programs below) is written afresh into
// DIR/F, DIR being a new temporary folder (removed at the end) unless
// given. Then:
//
//  engine    N rounds in this process, each with a fresh engine: "O" of the
//            company's seven indexes of the working year (the journal and
//            its two line files, the VAT table, customers, suppliers, the
//            chart of accounts; at start DAVUZARE opens all but the chart,
//            VATCLOSE the journal, its VAT lines and the VAT table), "T" on
//            each, "K\0". Prints the median, the lowest and the highest
//            time of the opening and of the closing, and how many times a
//            round flushed an index to disk (a round only reads, so none).
//  programs  DAVUZARE and VATCLOSE run headless up to their first screen
//            (an empty key script ends a program at its first wait for a
//            key; one run is checked to have reached the program's title),
//            N times each, every run paired with a run of startup_floor,
//            a process that loads the same libraries and ends at once, the
//            two in alternating order. Prints the medians of the program
//            and of the floor and the median, lowest and highest of the
//            program's own share (its run less the floor run beside it;
//            a single pair may come out below 0, as the runs vary by more
//            than the share).
//
// With --tsv, one line per figure instead, tab-separated: name, median
// seconds, lowest, highest, and for a program the floor's median.
//
// Target: a program's own share under 2 ms on the demo company.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/dos/drives.h"
#include "runtime/index/engine.h"
#include "runtime/index/index_file.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kUsage =
    "usage: startup_bench [--runs N] [--dir DIR] [--tsv]\n"
    "  --runs N   runs of each measurement (default 41); the median is shown\n"
    "  --dir DIR  the demo company goes into DIR/F, written afresh (default: a\n"
    "             temporary folder)\n"
    "  --tsv      one tab-separated line per figure: name, median, lowest,\n"
    "             highest seconds, and for a program the floor's median\n";

struct Options {
  int runs = 41;
  fs::path dir;
  bool tsv = false;
};

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "startup_bench: %s\n", why.c_str());
  std::exit(1);
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else if (a == "--runs" && i + 1 < argc) {
      o.runs = std::atoi(argv[++i]);
      if (o.runs < 1) {
        std::fputs(kUsage, stderr);
        std::exit(2);
      }
    } else if (a == "--dir" && i + 1 < argc) {
      o.dir = argv[++i];
    } else if (a == "--tsv") {
      o.tsv = true;
    } else {
      std::fputs(kUsage, stderr);
      std::exit(2);
    }
  }
  return o;
}

struct Spread {
  double median = 0, lowest = 0, highest = 0;
};

Spread SpreadOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v.front(), v.back()};
}

double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs argv[0] (a path) with `env`, its output to /dev/null; its exit
// status, or -1 when it did not exit.
int Run(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) Fail("cannot start " + args[0] + ": " + std::strerror(spawned));
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) Fail("lost " + args[0]);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The environment without the suite's own variables, which a program
// started here must not inherit.
std::vector<std::string> CleanEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, "SUITE_", 6) != 0) env.emplace_back(*e);
  return env;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out.flush()) Fail("cannot write " + path.string());
}

// The shared block the menu hands a program for the demo company.
constexpr std::string_view kBlock =
    "DataDrive=F\nCompanyCode=01\nWorkDate=12-31-2003\nWorkstationNo=1\n"
    "CompanyData(1)=1\nCompanyData(2)=DEMO S.R.L.\nCompanyData(4)=N\n"
    "CurrencyRounding(1)=1\n";

// The company's indexes of the working year, as the opening sequence names
// them.
constexpr const char* kIndexes[] = {"F:MOV301", "F:MVI301", "F:MVC301", "F:TABIVA",
                                    "F:CLI01",  "F:FOR01",  "F:PDC01"};

void EngineRounds(const fs::path& drive, const Options& o) {
  suite::dos::Drives drives;
  drives.Map('F', drive);
  std::vector<double> opening, closing;
  std::size_t flushes = 0;
  for (int round = 0; round < o.runs; ++round) {
    auto files = std::make_shared<suite::index::FileRegistry>();
    suite::index::EngineOptions options;
    options.files = files;
    suite::index::Engine engine(
        [&](std::string_view name, bool create) { return drives.Resolve(name, create); }, options);
    float number = 0;
    const auto start = Clock::now();
    int h = 0;
    for (const char* name : kIndexes) {
      ++h;
      const std::string n = std::to_string(h);
      if (engine.Command(std::string("O\\") + name + "\\" + n, number) != 0 ||
          engine.Command("T\\" + n, number) != 0)
        Fail(std::string("cannot open the index ") + name);
    }
    opening.push_back(Seconds(start));
    const auto close_start = Clock::now();
    if (engine.Command("K\\0", number) != 0) Fail("K\\0 failed");
    closing.push_back(Seconds(close_start));
    flushes += files->flushes();
  }
  const Spread open = SpreadOf(opening), close = SpreadOf(closing);
  if (o.tsv) {
    std::printf("engine_open\t%.6f\t%.6f\t%.6f\n", open.median, open.lowest, open.highest);
    std::printf("engine_close\t%.6f\t%.6f\t%.6f\n", close.median, close.lowest, close.highest);
  } else {
    std::printf("engine, %d rounds of the seven indexes (ms: median, lowest-highest)\n", o.runs);
    std::printf("  opening %8.3f  %.3f-%.3f\n", open.median * 1e3, open.lowest * 1e3,
                open.highest * 1e3);
    std::printf("  closing %8.3f  %.3f-%.3f\n", close.median * 1e3, close.lowest * 1e3,
                close.highest * 1e3);
    std::printf("  flushes to disk in all rounds: %zu\n", flushes);
  }
}

struct Program {
  const char* file;
  const char* name;
  const char* title;  // on its first screen
};

void ProgramRuns(const fs::path& bin, const fs::path& dir, const Options& o) {
  const fs::path block = dir / "block.txt", keys = dir / "empty.keys", screens = dir / "screens";
  WriteText(keys, "");
  fs::create_directories(screens);
  std::vector<std::string> env = CleanEnvironment();
  env.push_back("SUITE_DRIVE_F=" + (dir / "F").string());
  env.push_back("SUITE_BLOCK=" + block.string());
  env.push_back("SUITE_KEYS=" + keys.string());
  env.push_back("SUITE_NO_CHAIN=1");
  const std::vector<std::string> floor = {(bin / "startup_floor").string()};
  if (!o.tsv)
    std::printf("programs to their first screen, %d runs each (ms: median, lowest-highest)\n",
                o.runs);
  for (const Program& p : {Program{"davuzare", "DAVUZARE", "A G G I O R N A M E N T O"},
                           Program{"vatclose", "VATCLOSE", "C H I U S U R A   I V A"}}) {
    const std::vector<std::string> run = {(bin / p.file).string()};
    // One run that keeps its screen: it must be the program's own, not an
    // error box, and the script must have ended it (status 3).
    std::vector<std::string> check_env = env;
    check_env.push_back("SUITE_SCREEN_DIR=" + screens.string());
    WriteText(block, kBlock);
    const int status = Run(run, check_env);
    const std::string screen = ReadText(screens / "exit.txt");
    if (status != 3 || screen.find(p.title) == std::string::npos)
      Fail(std::string(p.name) + " did not stop at its first screen (status " +
           std::to_string(status) + "):\n" + screen);
    std::vector<double> program, floor_runs, own;
    for (int i = 0; i < o.runs; ++i) {
      double times[2] = {};
      for (int k = 0; k < 2; ++k) {
        const bool floor_now = (k == 0) == (i % 2 == 0);
        WriteText(block, kBlock);
        const auto start = Clock::now();
        const int rc = Run(floor_now ? floor : run, env);
        times[floor_now ? 1 : 0] = Seconds(start);
        if (rc != (floor_now ? 0 : 3))
          Fail(std::string(floor_now ? "startup_floor" : p.name) + " ended with status " +
               std::to_string(rc));
      }
      program.push_back(times[0]);
      floor_runs.push_back(times[1]);
      own.push_back(times[0] - times[1]);
    }
    const Spread prog = SpreadOf(program), fl = SpreadOf(floor_runs), mine = SpreadOf(own);
    if (o.tsv) {
      std::printf("%s\t%.6f\t%.6f\t%.6f\t%.6f\n", p.file, mine.median, mine.lowest, mine.highest,
                  fl.median);
    } else {
      std::printf("  %-8s run %7.3f  floor %7.3f  own share %7.3f  %.3f-%.3f\n", p.name,
                  prog.median * 1e3, fl.median * 1e3, mine.median * 1e3, mine.lowest * 1e3,
                  mine.highest * 1e3);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
  fs::path dir = o.dir;
  const bool temporary = dir.empty();
  if (temporary) {
    std::string pattern = (fs::temp_directory_path() / "startup_bench_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) Fail("cannot make a temporary folder");
    dir = pattern;
  }
  fs::remove_all(dir / "F");
  fs::create_directories(dir / "F");
  if (Run({(bin / "mkcompany").string(), "--drive", (dir / "F").string(), "--company", "01",
           "--year", "2003"},
          CleanEnvironment()) != 0)
    Fail("mkcompany could not write the demo company");
  EngineRounds(dir / "F", o);
  ProgramRuns(bin, dir, o);
  if (temporary) fs::remove_all(dir);
  return 0;
}
