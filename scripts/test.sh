#!/usr/bin/env bash
# Fresh machine to green tests: installs what is missing, builds everything
# with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test;
# then builds everything again in Release with every warning an error and
# runs each benchmark once at a small size from that build, failing on a
# ratio above twice its target (scripts/bench_guard.sh); then builds the
# fuzz targets with clang and runs each for a few seconds from its seed
# corpus. SUITE_JOBS sets how many jobs run at once (all the
# processors unless set).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${SUITE_JOBS:-$(nproc)}
scripts/install-deps.sh

cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DSUITE_SANITIZE=ON >/dev/null
cmake --build build/asan -j "$jobs"
ctest --test-dir build/asan --output-on-failure -j "$jobs"

cmake -S . -B build/werror -DCMAKE_BUILD_TYPE=Release -DSUITE_WERROR=ON >/dev/null
cmake --build build/werror -j "$jobs"
scripts/bench_guard.sh build/werror/bin

CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSUITE_FUZZ=ON -DSUITE_WERROR=ON -DSUITE_BENCH=OFF >/dev/null
cmake --build build/fuzz -j "$jobs" --target fuzz_targets
ctest --test-dir build/fuzz --output-on-failure -j "$jobs" -R '^fuzz_'
