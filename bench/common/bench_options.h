// The command line the program benchmarks share:
//   NAME [--cache DIR] [--sizes N,N,...] [--seed S] [--repeat N]
// The companies are written into DIR once and kept for later runs (a
// temporary folder when no --cache is given); each size is timed `repeat`
// times and the best run is kept. A bad argument prints the usage and
// exits 2.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace suite::bench {

struct BenchOptions {
  std::filesystem::path cache;
  std::vector<long> sizes;
  unsigned long seed = 3;
  int repeat = 3;
};

inline BenchOptions ParseBenchOptions(int argc, char** argv, const char* name,
                                      std::vector<long> default_sizes) {
  BenchOptions o;
  o.sizes = std::move(default_sizes);
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--cache" && i + 1 < argc) {
      o.cache = argv[++i];
    } else if (a == "--sizes" && i + 1 < argc) {
      o.sizes.clear();
      std::stringstream list(argv[++i]);
      for (std::string n; std::getline(list, n, ',');) o.sizes.push_back(std::stol(n));
    } else if (a == "--seed" && i + 1 < argc) {
      o.seed = std::stoul(argv[++i]);
    } else if (a == "--repeat" && i + 1 < argc) {
      o.repeat = std::max(1, std::stoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: %s [--cache DIR] [--sizes N,N,...] [--seed S] [--repeat N]\n",
                   name);
      std::exit(2);
    }
  }
  return o;
}

}  // namespace suite::bench
