#!/usr/bin/env bash
# Runs every benchmark binary built in build/bench briefly, so CI prints figures
# without spending long on them. Usage: scripts/bench.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${1:-build}"
bench_dir="$build_dir/bench"
status=0
found=0
for binary in "$bench_dir"/*; do
  [ -f "$binary" ] && [ -x "$binary" ] || continue
  found=1
  echo "== $(basename "$binary")"
  # Queues the benchmarks add go to a private scheduler, not the machine's.
  scripts/test-cupsd.sh run "$binary" --benchmark_min_time=0.2 || status=1
done
if [ "$found" = 0 ]; then
  echo "no benchmark binaries in $bench_dir (configured with ZUMELI_BUILD_BENCHMARKS=OFF?)"
fi
if [ -f ui/bench/canvas.bench.ts ]; then
  echo "== design canvas (headless Chromium)"
  npm --prefix ui run --silent bench:canvas || status=1
fi
if [ -f ui/bench/printDialog.bench.ts ]; then
  echo "== print dialog (headless Chromium)"
  (cd ui && npx vitest run --config bench/vitest.config.ts bench/printDialog.bench.ts) || status=1
fi
if [ -f ui/bench/designerTyping.bench.ts ]; then
  echo "== designer typing (headless Chromium)"
  (cd ui && npx vitest run --config bench/vitest.config.ts bench/designerTyping.bench.ts) || status=1
fi
if [ -f ui/bench/designerImport.bench.ts ]; then
  echo "== designer import (headless Chromium)"
  (cd ui && npx vitest run --config bench/vitest.config.ts bench/designerImport.bench.ts) || status=1
fi
if [ -f "$build_dir/ui-dist/index.html" ]; then
  echo "== embedded front-end files"
  node scripts/measure-bundle.mjs "$build_dir/ui-dist" || status=1
fi
if [ -x "$build_dir/src/app/zumeli-print-desktop" ]; then
  echo "== start-up to the dashboard, beside a bare WebKitGTK window"
  bash scripts/measure-startup.sh 3 "$build_dir" || status=1
fi
if [ -f ui/bench/screens.bench.ts ]; then
  echo "== history and library screens (headless Chromium)"
  (cd ui && npx vitest run --config bench/vitest.config.ts bench/screens.bench.ts) || status=1
fi
exit "$status"
