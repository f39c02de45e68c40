// `vatfile --check` on telematic files, against reading the same file once
// with `cat FILE > /dev/null`: both whole processes, timed from their start
// to their end in alternated pairs (paired_runs.h), and the peak memory
// (maximum resident set) of each.
//
// Two files per size, written once into DIR (a temporary folder when no
// --cache is given): a sound one, record A, one B per taxpayer (every one
// a different VAT number, so the repeat check keeps an entry for each) and
// Z; and the same with a lower-case letter in every B, so that every
// record gives a problem line (the output goes to /dev/null). The exit
// status of every check is verified (0 and 1); a wrong one fails the run.
// The file is read once before the runs so that both read it from the
// page cache. The peak memory is wait4's, which is at least this
// benchmark's own peak (child_process.h): a figure at or below that is
// shown as such.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/bench_folder.h"
#include "common/bench_options.h"
#include "common/child_process.h"
#include "common/paired_runs.h"
#include "ledger/fiscal_code.h"

namespace {

namespace fs = std::filesystem;
constexpr std::size_t kRecordLength = 1900;
constexpr const char* kVersion = "vatfile-1";  // bumps when the files written change

const suite::bench::BenchUsage kUsage{
    .name = "vatfile_bench",
    .about =
        "vatfile --check on written telematic files (a sound one and one with a\n"
        "problem in every record), against cat FILE > /dev/null; both whole\n"
        "processes. Target: the check within 5 times the cat, in flat memory.",
    .sizes_are = "records of each file",
    .sizes = {10000, 100000},
    .seeded = false,
};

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

std::string Megabytes(long kb) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(kb) / 1024);
  return text;
}

// The peak of runs, or "<= the bench's own" when it cannot be told from it.
std::string PeakText(long kb, long own_kb) {
  return kb <= own_kb ? "<= " + Megabytes(own_kb) : Megabytes(kb);
}

void Measure(suite::bench::Report& report, const fs::path& vatfile, const fs::path& file,
             const std::string& label, long records, int expected, int runs) {
  const std::vector<std::string> cat = {"/bin/cat", file.string()};
  const std::vector<std::string> check = {vatfile.string(), "--check", file.string()};
  suite::bench::RunChild(cat, suite::bench::ChildOutput::kDiscard);  // into the page cache
  long check_peak = 0, cat_peak = 0;
  int wrong = 0;
  const suite::bench::RatioFigures figures = suite::bench::Alternate(
      runs,
      [&] {
        const suite::bench::ChildRun run =
            suite::bench::RunChild(check, suite::bench::ChildOutput::kDiscard);
        check_peak = std::max(check_peak, run.maxrss_kb);
        if (run.status != expected) {
          ++wrong;
          report.Problem("  %s: exit status %d, expected %d\n", file.c_str(), run.status, expected);
        }
        return run.seconds;
      },
      [&] {
        const suite::bench::ChildRun run =
            suite::bench::RunChild(cat, suite::bench::ChildOutput::kDiscard);
        cat_peak = std::max(cat_peak, run.maxrss_kb);
        return run.seconds;
      });
  const long own = suite::bench::OwnPeakKb();
  const std::string extra = "peak " + PeakText(check_peak, own) + " (cat " +
                            PeakText(cat_peak, own) + ")" +
                            (wrong == 0 ? "" : ", WRONG EXIT STATUS");
  report.Row(records, figures, label, extra);
}

}  // namespace

int main(int argc, char** argv) {
  const suite::bench::BenchOptions options = suite::bench::ParseBenchOptions(argc, argv, kUsage);
  const fs::path vatfile = suite::bench::SelfPath().parent_path() / "vatfile";
  const suite::bench::BenchFolder dir(options.cache, "vatfile_bench");
  suite::bench::Report report(options.tsv);
  report.Note("vatfile_bench: %d pairs of runs, files in %s\n", options.runs, dir.path().c_str());
  for (long records : options.sizes) {
    if (records < 3) {
      report.Problem("  a file holds 3 records at least, not %ld\n", records);
      continue;
    }
    const std::string stem = std::string(kVersion) + "-" + std::to_string(records);
    const fs::path sound = dir / (stem + ".ivc");
    const fs::path lower = dir / (stem + "-lower.ivc");
    const auto bytes = static_cast<std::uintmax_t>(records) * kRecordLength;
    for (const auto& [path, lower_case] : {std::pair{sound, false}, std::pair{lower, true}}) {
      std::error_code ignored;
      if (!fs::exists(path) || fs::file_size(path, ignored) != bytes)
        WriteFile(path, records, lower_case);
    }
    report.Note("%ld records (%.1f MiB a file):\n", records,
                static_cast<double>(bytes) / (1 << 20));
    Measure(report, vatfile, sound, "sound", records, 0, options.runs);
    Measure(report, vatfile, lower, "lower", records, 1, options.runs);
  }
  return report.Status();
}
