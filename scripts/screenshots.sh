#!/usr/bin/env bash
# Makes docs/dashboard.png and docs/designer.png from the real application
# (the full-application test build, which lets the script seed printers).
# Usage: scripts/screenshots.sh [BUILD_DIR] [OUT_DIR] [REVIEW_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-docs}
app=$build/tests/e2e/zumeli-print-desktop-e2e-app
[ -x "$app" ] || { echo "build it first: cmake --build $build --target zumeli-print-desktop-e2e-app" >&2; exit 1; }
# The printers it shows are raw queues on a private CUPS scheduler of its own.
export ZUMELI_E2E_APP
ZUMELI_E2E_APP=$(realpath "$app")
scripts/test-cupsd.sh run xvfb-run -a -s "-screen 0 1280x1024x24" node scripts/screenshots.mjs "$out" ${3:+"$3"}
