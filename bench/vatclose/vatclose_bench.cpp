// The final closing of VATCLOSE (the pro-rata pass, record 14 and the
// summary on the printer channel) on generated companies, against a floor
// that computes the same value and the same summary from the files read
// whole into memory (floor.h).
//
// Each company is written once by the company writer into DIR/<entries>
// (bench_company.h), with progressives and a summary record of its own so
// the summary has a row for every code. Both run in this process and are
// timed alike, in alternated pairs (paired_runs.h): the program from its
// Runtime's making, headless, with "D" and Enter, to its end; the floor
// from its first read to its summary. Record 14 is set back to the demo
// setting and the print file emptied before every run of the program,
// untimed. After every run the value in record 14 and the printed bytes
// are checked against the floor's: any difference is printed and fails the
// benchmark.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "closing/vatclose.h"
#include "common/bench_company.h"
#include "common/bench_folder.h"
#include "common/bench_options.h"
#include "common/paired_runs.h"
#include "common/timing.h"
#include "floor.h"
#include "ledger/records.h"
#include "runtime/basic/codec.h"
#include "runtime/core/runtime.h"
#include "shared/frame.h"
#include "suite/mkcompany/random_company.h"

namespace {

namespace fs = std::filesystem;
using suite::bench::Clock;
using suite::bench::Seconds;
constexpr const char* kVersion = "vatclose-1";  // bumps when the company written changes

const suite::bench::BenchUsage kUsage{
    .name = "vatclose_bench",
    .about =
        "VATCLOSE's final closing (the pro-rata pass, record 14, the summary) on\n"
        "generated companies, against an in-memory floor computing the same value and\n"
        "summary; both in this process. Record 14 and the print are checked against\n"
        "the floor's after every run. Target: the closing within 1.5 times the floor.",
    .sizes_are = "journal entries of the working year",
    .sizes = {10000, 99999},
};

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWhole(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Totals for every code, as an annex update would have left them.
void WriteTotals(const fs::path& drive, std::size_t codes) {
  const char* stems[] = {"PROGA01.SYS", "PROGV01.SYS", "PROGC01.SYS"};
  for (int f = 0; f < 3; ++f) {
    std::string bytes(codes * 16, '\0');
    for (std::size_t k = 0; k < codes; ++k) {
      suite::ledger::VatProgressive p;
      p.prog_taxable =
          suite::basic::Amount::FromUnits(static_cast<std::int64_t>(k + 1) * 12345678 * (f + 1));
      p.prog_vat =
          suite::basic::Amount::FromUnits(static_cast<std::int64_t>(k + 1) * 2469135 * (f + 1));
      p.Encode(std::span<char>(bytes.data() + k * 16, 16));
    }
    WriteWhole(drive / stems[f], bytes);
  }
  suite::ledger::AnnexSummary s;
  s.consumer_taxable = suite::basic::Amount::FromWhole(1234567);
  s.consumer_vat = suite::basic::Amount::FromWhole(246913);
  s.subject_taxable = suite::basic::Amount::FromWhole(7654321);
  s.subject_vat = suite::basic::Amount::FromWhole(1530864);
  std::string bytes(60, '\0');
  s.Encode(bytes);
  WriteWhole(drive / "IMPAL01.SYS", bytes);
}

suite::handover::SharedBlock Block() {
  suite::handover::SharedBlock b;
  b.data_drive = "F";
  b.company_code = "01";
  b.work_date = "12-31-2003";
  b.company_data[2] = "DEMO COMMERCIALE S.R.L.";
  b.current_printer = 1;
  b.printer_page_length[1] = 66;
  b.amount_format = 1;
  b.amount_separator1 = '.';
  b.amount_separator2 = ',';
  return b;
}

void SetSetting(const fs::path& drive, std::int16_t value) {
  std::string bytes = ReadWhole(drive / "POINT01.SYS");
  suite::basic::PutInt16(std::span<char>(bytes.data() + 26, 2), 0, value);
  WriteWhole(drive / "POINT01.SYS", bytes);
}

std::int16_t Setting(const fs::path& drive) {
  const std::string bytes = ReadWhole(drive / "POINT01.SYS");
  return suite::basic::GetInt16(std::string_view(bytes).substr(26, 2), 0);
}

// One final closing in-process; its seconds.
double RunClosing(const fs::path& drive) {
  SetSetting(drive, suite::company::kDemoProRataSetting);
  fs::remove(drive / "BENCH.PRN");
  const auto start = Clock::now();
  suite::core::Runtime rt({{'F', drive}}, "D<Enter>");
  rt.block = Block();
  rt.chain.no_chain = true;
  rt.chain.block_path = drive.parent_path() / "block.txt";
  rt.files.Open(6, "F:BENCH.PRN", suite::dos::OpenOptions{.mode = suite::dos::OpenMode::kOutput});
  const suite::shared::ProgramEnded ended =
      suite::shared::RunFrame(rt, suite::shared::Program::kVatClose, suite::closing::RunVatClose);
  const double seconds = Seconds(start);
  if (ended.output != "CHAIN RIRORUZ\n") {
    std::fprintf(stderr, "the closing ended with status %d: %s\n", ended.status,
                 ended.output.c_str());
    std::exit(1);
  }
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const suite::bench::BenchOptions o = suite::bench::ParseBenchOptions(argc, argv, kUsage);
  const suite::bench::BenchFolder root(o.cache, "vatclose_bench");
  suite::bench::Report report(o.tsv);
  report.Note("vatclose_bench: seed %lu, %d pairs of runs, companies in %s\n", o.seed, o.runs,
              root.path().c_str());
  for (long n : o.sizes) {
    const fs::path dir = root / std::to_string(n);
    suite::company::GeneratorOptions generated;
    generated.entries = n;
    generated.seed = o.seed;
    suite::bench::EnsureCompany(dir, generated,
                                std::string(kVersion) + " " + std::to_string(o.seed),
                                [&](const suite::company::GeneratedCompany& g) {
                                  WriteTotals(dir / "f", g.tables.vat_codes.size());
                                });
    const fs::path drive = dir / "f";
    const suite::bench::ClosingFloor reference =
        suite::bench::ComputeFloor(drive, Block(), suite::company::kDemoProRataSetting);
    int differing = 0;
    const suite::bench::RatioFigures figures = suite::bench::Alternate(
        o.runs,
        [&] {
          const double seconds = RunClosing(drive);
          const std::int16_t written = Setting(drive);
          const std::string printed = ReadWhole(drive / "BENCH.PRN");
          if (reference.value != written) {
            report.Problem("  DIFFERENCE: record 14 holds %d, the floor computes %lld\n", written,
                           static_cast<long long>(reference.value));
            ++differing;
          }
          if (reference.report != printed) {
            report.Problem(
                "  DIFFERENCE: the print (%zu bytes) is not the floor's summary (%zu bytes)\n",
                printed.size(), reference.report.size());
            ++differing;
          }
          return seconds;
        },
        [&] {
          const auto start = Clock::now();
          const suite::bench::ClosingFloor floor =
              suite::bench::ComputeFloor(drive, Block(), suite::company::kDemoProRataSetting);
          const double seconds = Seconds(start);
          if (floor.value != reference.value || floor.report != reference.report)
            report.Problem("  the floor gave another value or summary\n");
          return seconds;
        });
    char extra[128];
    std::snprintf(extra, sizeof extra, "value %lld, %lld lines, %s",
                  static_cast<long long>(reference.value), static_cast<long long>(reference.lines),
                  differing == 0 ? "value and print equal in every run" : "DIFFER");
    report.Row(n, figures, {}, extra);
  }
  return report.Status();
}
