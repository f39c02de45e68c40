// The final closing of VATCLOSE (the pro-rata pass, record 14 and the
// summary on the printer channel) on generated companies of 10 000 and
// 100 000 journal entries, against a floor that computes the same value and
// the same summary from the files read whole into memory (floor.h).
//
//   vatclose_bench [--cache DIR] [--sizes 10000,100000] [--seed S] [--repeat 3]
//
// Each company is written once by the company writer into DIR/<entries>
// (a temporary folder when no --cache is given; a cached company is reused
// when its seed and layout version match), with progressives and a summary
// record of its own so the summary has a row for every code. The program
// runs in-process, headless, with "D" and Enter; record 14 is set back to
// the demo setting before every run and the print file emptied. Best of
// --repeat runs for both. The value in record 14 and the printed bytes are
// checked against the floor's: any difference is printed and fails the run.
#include <unistd.h>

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
#include "common/bench_options.h"
#include "floor.h"
#include "ledger/records.h"
#include "runtime/basic/codec.h"
#include "runtime/core/runtime.h"
#include "shared/frame.h"
#include "suite/mkcompany/random_company.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr const char* kVersion = "vatclose-1";  // bumps when the company written changes

double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

using Options = suite::bench::BenchOptions;

Options Parse(int argc, char** argv) {
  return suite::bench::ParseBenchOptions(argc, argv, "vatclose_bench", {10000, 100000});
}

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

void EnsureCompany(const fs::path& dir, long entries, unsigned long seed) {
  const fs::path marker = dir / "bench-seed.txt";
  const std::string want = std::string(kVersion) + " " + std::to_string(seed);
  if (ReadWhole(marker) == want + "\n") return;
  fs::remove_all(dir);
  fs::create_directories(dir / "f");
  const auto start = Clock::now();
  {
    suite::dos::Drives drives;
    drives.Map('F', dir / "f");
    suite::dos::FileTable files(drives);
    suite::index::Engine engine(
        [&](std::string_view name, bool create) { return drives.Resolve(name, create); });
    suite::company::DriveAccess access{drives, files, engine, 'F'};
    suite::company::GeneratorOptions options;
    options.entries = entries;
    options.seed = seed;
    const suite::company::GeneratedCompany g = suite::company::WriteRandomCompany(access, options);
    float number = 0;
    engine.Command("K\\0", number);
    WriteTotals(dir / "f", g.tables.vat_codes.size());
  }
  WriteWhole(marker, want + "\n");
  std::printf("  company of %ld entries written in %.2f s\n", entries, Seconds(start));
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
  suite::core::Runtime rt({{'F', drive}}, "D<Enter>");
  rt.block = Block();
  rt.chain.no_chain = true;
  rt.chain.block_path = drive.parent_path() / "block.txt";
  const auto start = Clock::now();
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
  const Options o = Parse(argc, argv);
  fs::path root = o.cache;
  bool temporary = false;
  if (root.empty()) {
    root = fs::temp_directory_path() / ("vatclose_bench_" + std::to_string(getpid()));
    temporary = true;
  }
  bool all_equal = true;
  std::printf("%10s %12s %12s %8s %8s %8s\n", "entries", "program s", "floor s", "ratio", "value",
              "lines");
  for (long n : o.sizes) {
    const fs::path dir = root / std::to_string(n);
    EnsureCompany(dir, n, o.seed);
    const fs::path drive = dir / "f";
    double best = 1e9, floor_best = 1e9;
    for (int r = 0; r < o.repeat; ++r) best = std::min(best, RunClosing(drive));
    const std::int16_t written = Setting(drive);
    const std::string printed = ReadWhole(drive / "BENCH.PRN");
    suite::bench::ClosingFloor floor;
    for (int r = 0; r < o.repeat; ++r) {
      const auto start = Clock::now();
      floor = suite::bench::ComputeFloor(drive, Block(), suite::company::kDemoProRataSetting);
      floor_best = std::min(floor_best, Seconds(start));
    }
    std::printf("%10ld %12.4f %12.4f %8.2f %8d %8lld\n", n, best, floor_best, best / floor_best,
                written, static_cast<long long>(floor.lines));
    if (floor.value != written) {
      std::printf("  DIFFERENCE: record 14 holds %d, the floor computes %lld\n", written,
                  static_cast<long long>(floor.value));
      all_equal = false;
    }
    if (floor.report != printed) {
      std::printf("  DIFFERENCE: the print (%zu bytes) is not the floor's summary (%zu bytes)\n",
                  printed.size(), floor.report.size());
      all_equal = false;
    }
  }
  if (temporary) fs::remove_all(root);
  return all_equal ? 0 : 1;
}
