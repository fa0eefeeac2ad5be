#!/usr/bin/env bash
# Runs every benchmark built in build/bench briefly, and the front end's and the
# window's benchmarks, so CI prints figures without spending long on them. A
# figure over its target is printed, never failed. Each benchmark's only limit
# guards against a hang; one that cannot finish is named at the end with its
# cause, and only then does the run fail. Usage: scripts/bench.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${1:-build}"
bench_dir="$build_dir/bench"
# Far above any loaded time: beside a build the slowest benchmark took a few minutes.
hang_guard_minutes=40
unfinished=()
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# The last line of a benchmark's output that tells of an error, else its exit status.
failure_cause() {
  local log=$1 status=$2 line
  line=$(sed -E 's/\x1b\[[0-9;]*m//g' "$log" | grep -E 'ERROR OCCURRED|Error|error:|FAIL|failed|did not' | tail -n 1 |
    sed -E 's/^[[:space:]]+//' | cut -c1-300) || true
  echo "${line:-it exited with status $status}"
}

# run_benchmark NAME COMMAND...: runs one benchmark, printing its output.
run_benchmark() {
  local name=$1
  shift
  echo "== $name"
  local log="$logs/log" status
  set +e
  timeout --kill-after=30 "${hang_guard_minutes}m" "$@" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  set -e
  if [ "$status" = 124 ] || [ "$status" = 137 ]; then
    unfinished+=("$name could not finish: still running after $hang_guard_minutes min, so it was stopped as hung")
  elif [ "$status" != 0 ]; then
    unfinished+=("$name could not finish: $(failure_cause "$log" "$status")")
  elif grep -q 'ERROR OCCURRED' "$log"; then
    # Google Benchmark reports a case it had to skip this way and still exits 0.
    unfinished+=("$name could not finish: $(failure_cause "$log" "$status")")
  fi
}

# The window's benchmark runs on the display there is, else on an X server of its own.
display=()
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  display=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi

found=0
for binary in "$bench_dir"/*; do
  [ -f "$binary" ] && [ -x "$binary" ] || continue
  found=1
  # Queues the benchmarks add go to a private scheduler, not the machine's.
  run_benchmark "$(basename "$binary")" scripts/test-cupsd.sh run "$binary" --benchmark_min_time=0.2
done
if [ "$found" = 0 ]; then
  echo "no benchmark binaries in $bench_dir (configured with ZUMELI_BUILD_BENCHMARKS=OFF?)"
fi
vitest_bench=(env -C ui npx vitest run --config bench/vitest.config.ts)
if [ -f ui/bench/canvas.bench.ts ]; then
  run_benchmark "design canvas (headless Chromium)" "${vitest_bench[@]}" bench/canvas.bench.ts
fi
if [ -f ui/bench/printDialog.bench.ts ]; then
  run_benchmark "print dialog (headless Chromium)" "${vitest_bench[@]}" bench/printDialog.bench.ts
fi
if [ -f ui/bench/designerTyping.bench.ts ]; then
  run_benchmark "designer typing (headless Chromium)" "${vitest_bench[@]}" bench/designerTyping.bench.ts
fi
if [ -f ui/bench/designerImport.bench.ts ]; then
  run_benchmark "designer import (headless Chromium)" "${vitest_bench[@]}" bench/designerImport.bench.ts
fi
if [ -f "$build_dir/ui-dist/index.html" ]; then
  run_benchmark "embedded front-end files" node scripts/measure-bundle.mjs "$build_dir/ui-dist"
fi
app="$build_dir/src/app/zumeli-print-desktop"
if [ -x "$app" ]; then
  run_benchmark "start-up to the dashboard, beside a bare WebKitGTK window" bash scripts/measure-startup.sh 3 "$build_dir"
  # Held as the journeys are (tests/e2e/hold.c): nothing it starts outlives it.
  run_benchmark "print_raw from the page (the real window)" "$build_dir/tests/e2e/zumeli-hold" --namespace 60 \
    "${display[@]}" node scripts/measure-raw-print.mjs "$(realpath "$app")"
fi
if [ -f ui/bench/screens.bench.ts ]; then
  run_benchmark "history and library screens (headless Chromium)" "${vitest_bench[@]}" bench/screens.bench.ts
fi

if [ "${#unfinished[@]}" -gt 0 ]; then
  printf '== %s\n' "${unfinished[@]}"
  exit 1
fi
echo "== every benchmark printed its figures"
