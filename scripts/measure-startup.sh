#!/usr/bin/env bash
# Measures the application's start-up beside a bare WebKitGTK window (under Xvfb
# when there is no display). Usage: scripts/measure-startup.sh [RUNS] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
build=${2:-build}
app=$build/src/app/zumeli-print-desktop
hold=$build/tests/e2e/zumeli-hold
for binary in "$app" "$hold"; do
  [ -x "$binary" ] || { echo "build it first: $binary is missing" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck disable=SC2046
cc -O2 -o "$work/bare-webkit-window" scripts/measure-startup-bare.c $(pkg-config --cflags --libs webkit2gtk-4.1 gtk+-3.0)
# Held as the journeys are (tests/e2e/hold.c): nothing it starts outlives it.
command=("$(realpath "$hold")" --namespace 60 node scripts/measure-startup.mjs "$(realpath "$app")" "$work/bare-webkit-window" "$runs")
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1280x1024x24" "${command[@]}"
else
  "${command[@]}"
fi
