#!/usr/bin/env bash
# Makes docs/dashboard.png and docs/designer.png from the real application
# (the full-application test build, which lets the script seed printers).
# Usage: scripts/screenshots.sh [BUILD_DIR] [OUT_DIR] [REVIEW_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-docs}
app=$build/tests/e2e/zumeli-print-desktop-e2e-app
hold=$build/tests/e2e/zumeli-hold
for binary in "$app" "$hold"; do
  [ -x "$binary" ] || { echo "build it first: cmake --build $build --target $(basename "$binary")" >&2; exit 1; }
done
# The printers it shows are raw queues on a private CUPS scheduler of its own.
export ZUMELI_E2E_APP
ZUMELI_E2E_APP=$(realpath "$app")
# Held as the journeys are: nothing it starts outlives it.
"$hold" --namespace 60 scripts/test-cupsd.sh run xvfb-run -a -s "-screen 0 1280x1024x24" node scripts/screenshots.mjs "$out" ${3:+"$3"}
