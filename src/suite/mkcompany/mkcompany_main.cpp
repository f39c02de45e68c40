// mkcompany: writes a demo or benchmark company onto a drive folder.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string_view>
#include <vector>

#include "runtime/dos/drives.h"
#include "runtime/dos/files.h"
#include "runtime/error.h"
#include "runtime/index/command_text.h"
#include "runtime/index/engine.h"
#include "suite/mkcompany/command_line.h"
#include "suite/mkcompany/company_writer.h"
#include "suite/mkcompany/random_company.h"

namespace {

namespace fs = std::filesystem;
namespace co = suite::company;

void ListFiles(const fs::path& dir, const std::string& prefix) {
  std::vector<fs::directory_entry> items{fs::directory_iterator(dir), fs::directory_iterator()};
  std::sort(items.begin(), items.end());
  for (const fs::directory_entry& e : items) {
    if (e.is_directory()) {
      ListFiles(e.path(), prefix + e.path().filename().string() + "/");
    } else if (e.is_regular_file()) {
      std::printf("  %-24s %12ju\n", (prefix + e.path().filename().string()).c_str(),
                  static_cast<std::uintmax_t>(e.file_size()));
    }
  }
}

int Run(const co::CommandLine& cl) {
  const co::GeneratorOptions& o = cl.options;
  fs::create_directories(cl.drive_dir);
  suite::dos::Drives drives;
  drives.Map(o.drive, cl.drive_dir);
  suite::dos::FileTable files(drives);
  suite::index::Engine index([&drives](std::string_view name, bool for_create) {
    return drives.Resolve(name, for_create);
  });
  const co::DriveAccess drive{drives, files, index, o.drive};

  std::printf("mkcompany: company %s, year %d, %lld entries, seed %llu, drive %c: = %s\n",
              o.company_code.c_str(), o.year, static_cast<long long>(o.entries),
              static_cast<unsigned long long>(o.seed), o.drive, cl.drive_dir.string().c_str());
  const auto start = std::chrono::steady_clock::now();
  const co::GeneratedCompany g = co::WriteRandomCompany(drive, o);
  float number = 0.0f;
  index.Command(suite::index::CloseAll(), number);
  files.CloseAll();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::printf("  %zu VAT codes, %zu customers, %zu suppliers, %zu accounts\n",
              g.tables.vat_codes.size(), g.tables.customers.size(), g.tables.suppliers.size(),
              g.tables.chart.size());
  for (const auto& [year, counts] : g.journals)
    std::printf("  journal %d: %lld entries, %lld VAT lines, %lld account lines\n", year,
                static_cast<long long>(counts.entries), static_cast<long long>(counts.vat_lines),
                static_cast<long long>(counts.account_lines));
  if (g.unlined_entries > 0)
    std::printf(
        "  note: the %lld entries after journal record 99999 have no lines (a line key names\n"
        "        journal records up to 99999)\n",
        static_cast<long long>(g.unlined_entries));
  if (!cl.menu_config.empty()) {
    if (cl.menu_config.has_parent_path()) fs::create_directories(cl.menu_config.parent_path());
    std::ofstream out(cl.menu_config, std::ios::binary | std::ios::trunc);
    out << co::MenuConfigText(g.tables, g.identity);
    out.close();
    if (!out) throw std::runtime_error("cannot write " + cl.menu_config.string());
    std::printf("  menu configuration: %s\n", cl.menu_config.string().c_str());
  }
  std::printf("files:\n");
  ListFiles(cl.drive_dir, "");
  std::printf("written in %.2f s\n", seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  try {
    const co::CommandLine cl = co::ParseCommandLine(args, SUITE_LAYOUTS_DIR);
    if (cl.help) {
      std::fputs(co::kUsage, stdout);
      return 0;
    }
    return Run(cl);
  } catch (const co::UsageError& e) {
    std::fprintf(stderr, "mkcompany: %s\n\n%s", e.what(), co::kUsage);
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mkcompany: %s\n", e.what());
    return 1;
  }
}
