// The generated company a program benchmark runs on, written once into a
// folder and kept there for later runs.
//
// EnsureCompany writes the company the generator makes of `options` into
// DIR/f, as drive F, unless DIR/bench-seed.txt holds `stamp` already (what
// the caller makes of the options that shape it: the seed, and a version
// of its own where the benchmark adds to the company). `after` may add
// what the benchmark needs besides, on the drive, before the stamp is
// written; a company cut short is written again on the next run. The note
// that it was written goes to standard error, out of the figures' way.
#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

#include "runtime/dos/drives.h"
#include "runtime/dos/files.h"
#include "runtime/index/command_text.h"
#include "runtime/index/engine.h"
#include "suite/mkcompany/random_company.h"

namespace suite::bench {

inline void EnsureCompany(const std::filesystem::path& dir,
                          const company::GeneratorOptions& options, const std::string& stamp,
                          const std::function<void(const company::GeneratedCompany&)>& after = {}) {
  const std::filesystem::path marker = dir / "bench-seed.txt";
  {
    std::ifstream in(marker);
    std::stringstream held;
    held << in.rdbuf();
    if (in && held.str() == stamp + "\n") return;
  }
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "f");
  const auto start = std::chrono::steady_clock::now();
  {
    dos::Drives drives;
    drives.Map('F', dir / "f");
    dos::FileTable files(drives);
    index::Engine engine(
        [&](std::string_view name, bool create) { return drives.Resolve(name, create); });
    const company::GeneratedCompany written =
        company::WriteRandomCompany(company::DriveAccess{drives, files, engine, 'F'}, options);
    float number = 0;
    engine.Command(index::CloseAll(), number);
    if (after) after(written);
  }
  std::ofstream(marker) << stamp << "\n";
  std::fprintf(stderr, "  company of %ld entries written in %.2f s\n",
               static_cast<long>(options.entries),
               std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

}  // namespace suite::bench
