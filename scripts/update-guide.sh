#!/usr/bin/env bash
# Writes the screens and the print of the year-end road into docs/guida.md:
# builds the guide's test and runs it with SUITE_UPDATE_GUIDE=1, which walks
# the road on the demo company and puts each capture in its block. Then the
# diff of docs/guida.md shows what changed on the screens.
#
#   scripts/update-guide.sh [BUILD_DIR]     (build/asan unless given)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/asan}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DSUITE_SANITIZE=ON >/dev/null
fi
cmake --build "$build" -j "${SUITE_JOBS:-$(nproc)}" --target suite_guide_test
SUITE_UPDATE_GUIDE=1 "$build/tests/suite_guide_test" --gtest_filter='GuideRoad.*' --gtest_brief=1
if command -v git >/dev/null && git rev-parse --git-dir >/dev/null 2>&1; then
  git --no-pager diff --stat -- docs/guida.md
fi
