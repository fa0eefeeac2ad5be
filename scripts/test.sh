#!/usr/bin/env bash
# Builds everything and runs every test: native unit and integration tests
# (against a private cupsd of the run's own, loopback sockets, pseudo-terminals,
# the real web view under Xvfb), the front end's tests, a bounded fuzzing run
# and the benchmarks. The machine's own printers are never touched.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh

# A failing step is named again at the very end, where a log cut to its tail still shows it.
failed=()
(cd build && ctest --output-on-failure -j "$(nproc)" --timeout 300) || {
  failed_tests=$(cut -d: -f2 build/Testing/Temporary/LastTestsFailed.log 2>/dev/null | paste -sd' ' -) || true
  failed+=("ctest: ${failed_tests:-see its output}")
}

# The native half keeps the formatting written in .clang-format.
find src tests bench fuzz scripts \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) -print0 |
  xargs -0 clang-format --dry-run --Werror || failed+=("clang-format")

if [ -f ui/package.json ]; then
  npm --prefix ui test || failed+=("front-end tests")
  npm --prefix ui run format:check || failed+=("prettier")
fi

if [ -x scripts/fuzz.sh ]; then
  scripts/fuzz.sh 60 || failed+=("fuzzing")
fi

if [ -x scripts/bench.sh ]; then
  scripts/bench.sh || failed+=("benchmarks")
fi

if [ "${#failed[@]}" -gt 0 ]; then
  printf '== failed: %s\n' "${failed[@]}"
  exit 1
fi
echo "== every step passed"
