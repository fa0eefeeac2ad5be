#!/usr/bin/env bash
# Builds everything and runs every test: native unit and integration tests
# (against a private cupsd of the run's own, loopback sockets, pseudo-terminals,
# the real web view under Xvfb), the front end's tests, a bounded fuzzing run
# and the benchmarks. The machine's own printers are never touched.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh

status=0
(cd build && ctest --output-on-failure -j "$(nproc)" --timeout 300) || status=1

# The native half keeps the formatting written in .clang-format.
find src tests bench fuzz scripts \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) -print0 |
  xargs -0 clang-format --dry-run --Werror || status=1

if [ -f ui/package.json ]; then
  npm --prefix ui test || status=1
  npm --prefix ui run format:check || status=1
fi

if [ -x scripts/fuzz.sh ]; then
  scripts/fuzz.sh 60 || status=1
fi

if [ -x scripts/bench.sh ]; then
  scripts/bench.sh || status=1
fi

exit "$status"
