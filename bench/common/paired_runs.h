// Pairs of runs, program and floor, and what a benchmark shows of them.
//
// A benchmark times its program and its floor alike (both in its own
// process, or both as processes of their own) and in pairs: Alternate runs
// the program first in pairs 0, 2, 4 ... and the floor first in the others,
// so that a machine that speeds up or slows down while it runs weighs on
// both. Each pair gives a ratio, the program's seconds over the floor's;
// what is shown is the median of the program's seconds, the median of the
// floor's, and the median, the lowest and the highest of the ratios. The
// median rather than the best run: one lucky run of either says nothing
// of the other.
//
// Report writes the lines. A size's line for a person, or with --tsv one
// line per size for scripts, tab-separated, seconds to the microsecond:
//
//   entries  program-s  floor-s  median-ratio  lowest-ratio  highest-ratio  [label]
//
// The label is there only where one size has more than one measurement
// (an operation of the index, a file of the check). Notes go to standard
// output, to standard error under --tsv; problems (a total that differs
// from the floor's, a run that failed) always to standard error, and they
// make the benchmark's status 1.
#pragma once

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace suite::bench {

// The median of `values` (the mean of the two middle ones for an even
// count); 0 for none.
inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct RatioFigures {
  int pairs = 0;
  double program = 0, floor = 0;  // median seconds
  double median = 0, lowest = 0, highest = 0;
};

// The figures of pairs of seconds (program[i] and floor[i] one pair).
inline RatioFigures FiguresOf(const std::vector<double>& program,
                              const std::vector<double>& floor) {
  RatioFigures f;
  std::vector<double> ratios;
  for (std::size_t i = 0; i < program.size() && i < floor.size(); ++i)
    ratios.push_back(floor[i] > 0 ? program[i] / floor[i] : 0);
  if (ratios.empty()) return f;
  f.pairs = static_cast<int>(ratios.size());
  f.program = Median(program);
  f.floor = Median(floor);
  f.median = Median(ratios);
  f.lowest = *std::min_element(ratios.begin(), ratios.end());
  f.highest = *std::max_element(ratios.begin(), ratios.end());
  return f;
}

// `pairs` pairs of `program()` and `floor()`, each returning its seconds,
// in alternating order.
template <class Program, class Floor>
RatioFigures Alternate(int pairs, Program&& program, Floor&& floor) {
  std::vector<double> program_seconds, floor_seconds;
  for (int i = 0; i < pairs; ++i) {
    if (i % 2 == 0) {
      program_seconds.push_back(program());
      floor_seconds.push_back(floor());
    } else {
      floor_seconds.push_back(floor());
      program_seconds.push_back(program());
    }
  }
  return FiguresOf(program_seconds, floor_seconds);
}

class Report {
 public:
  explicit Report(bool tsv) : tsv_(tsv) {}

  bool tsv() const { return tsv_; }
  bool failed() const { return failed_; }
  // The benchmark's exit status.
  int Status() const { return failed_ ? 1 : 0; }

  __attribute__((format(printf, 2, 3))) void Note(const char* format, ...) const {
    va_list args;
    va_start(args, format);
    std::vfprintf(tsv_ ? stderr : stdout, format, args);
    va_end(args);
  }

  __attribute__((format(printf, 2, 3))) void Problem(const char* format, ...) {
    failed_ = true;
    std::fflush(stdout);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
  }

  // One size's line; `extra` follows it on the line for a person.
  void Row(long size, const RatioFigures& f, const std::string& label = {},
           const std::string& extra = {}) const {
    if (tsv_) {
      std::printf("%ld\t%.6f\t%.6f\t%.4f\t%.4f\t%.4f%s%s\n", size, f.program, f.floor, f.median,
                  f.lowest, f.highest, label.empty() ? "" : "\t", label.c_str());
    } else {
      std::string named = label;
      if (!named.empty()) {
        named.resize(std::max<std::size_t>(named.size(), 7), ' ');
        named += ' ';
      }
      std::printf("%9ld %sprogram %9.4f s  floor %9.4f s  ratio %6.2f (%.2f-%.2f, %d pairs)%s%s\n",
                  size, named.c_str(), f.program, f.floor, f.median, f.lowest, f.highest, f.pairs,
                  extra.empty() ? "" : "  ", extra.c_str());
    }
    std::fflush(stdout);
  }

 private:
  bool tsv_;
  bool failed_ = false;
};

}  // namespace suite::bench
