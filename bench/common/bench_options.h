// The command line every benchmark shares:
//
//   NAME [--cache DIR] [--sizes N,N,...] [--seed S] [--runs N] [--tsv] [--help]
//
//   --cache DIR     what the benchmark writes (companies, files) goes into DIR
//                   and is kept for later runs; a temporary folder otherwise
//   --sizes N,...   the sizes measured, each a whole number of 1 or more
//   --seed S        the generator's seed (benchmarks that draw a company)
//   --runs N        the pairs of runs of each size: the program's run and the
//                   floor's, the program first in every other pair
//   --tsv           one tab-separated line per size on standard output (see
//                   paired_runs.h), notes on standard error
//   --help          the usage and what the benchmark measures; status 0
//
// A bad argument prints the usage on standard error and ends with status 2.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace suite::bench {

// What a benchmark tells of itself and its defaults.
struct BenchUsage {
  const char* name;
  const char* about;      // what it measures, printed under the usage
  const char* sizes_are;  // what a size counts ("journal entries", "keys")
  std::vector<long> sizes;
  int runs = 9;
  bool seeded = true;  // takes --seed
  unsigned long seed = 3;
};

struct BenchOptions {
  std::filesystem::path cache;
  std::vector<long> sizes;
  unsigned long seed = 3;
  int runs = 9;
  bool tsv = false;
};

inline std::string UsageText(const BenchUsage& u) {
  std::ostringstream out;
  out << "usage: " << u.name << " [--cache DIR] [--sizes N,N,...]"
      << (u.seeded ? " [--seed S]" : "") << " [--runs N] [--tsv] [--help]\n\n"
      << u.about << "\n\n"
      << "  --cache DIR    keep what is written in DIR for later runs (default: a\n"
      << "                 temporary folder, removed at the end)\n"
      << "  --sizes N,...  " << u.sizes_are << " (default:";
  for (std::size_t i = 0; i < u.sizes.size(); ++i) out << (i ? "," : " ") << u.sizes[i];
  out << ")\n";
  if (u.seeded)
    out << "  --seed S       the company generator's seed (default: " << u.seed << ")\n";
  out << "  --runs N       pairs of runs per size, program and floor alternated\n"
      << "                 (default: " << u.runs << "), of which the median and the\n"
      << "                 spread of the ratio are shown\n"
      << "  --tsv          one tab-separated line per size: entries, program seconds,\n"
      << "                 floor seconds, median ratio, lowest ratio, highest ratio\n"
      << "                 (medians of the runs)\n"
      << "  --help         this text\n";
  return out.str();
}

[[noreturn]] inline void UsageError(const BenchUsage& u, std::string_view why) {
  std::fprintf(stderr, "%s: %.*s\n%s", u.name, static_cast<int>(why.size()), why.data(),
               UsageText(u).c_str());
  std::exit(2);
}

// A whole number of `least` or more, or the usage.
inline long WholeNumber(const BenchUsage& u, std::string_view option, const std::string& text,
                        long least = 1) {
  errno = 0;
  char* end = nullptr;
  const long n = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno != 0 || n < least)
    UsageError(u, std::string(option) + " takes a whole number of " + std::to_string(least) +
                      " or more, not \"" + text + "\"");
  return n;
}

inline BenchOptions ParseBenchOptions(int argc, char** argv, const BenchUsage& u) {
  BenchOptions o;
  o.sizes = u.sizes;
  o.seed = u.seed;
  o.runs = u.runs;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool has_value = i + 1 < argc;
    if (a == "--help" || a == "-h") {
      std::fputs(UsageText(u).c_str(), stdout);
      std::exit(0);
    } else if (a == "--tsv") {
      o.tsv = true;
    } else if (a == "--cache" && has_value) {
      o.cache = argv[++i];
    } else if (a == "--sizes" && has_value) {
      o.sizes.clear();
      std::stringstream list(argv[++i]);
      for (std::string n; std::getline(list, n, ',');) o.sizes.push_back(WholeNumber(u, a, n));
      if (o.sizes.empty()) UsageError(u, "--sizes names no size");
    } else if (a == "--seed" && has_value && u.seeded) {
      o.seed = static_cast<unsigned long>(WholeNumber(u, a, argv[++i], 0));
    } else if (a == "--runs" && has_value) {
      o.runs = static_cast<int>(WholeNumber(u, a, argv[++i]));
    } else {
      UsageError(u, "unknown or incomplete argument \"" + a + "\"");
    }
  }
  return o;
}

}  // namespace suite::bench
