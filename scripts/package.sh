#!/usr/bin/env bash
# Builds the application and makes its Debian package, build/zumeli-print_1.0.0_amd64.deb
# (install it with `apt-get install ./build/zumeli-print_1.0.0_amd64.deb`).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
cd build
cpack -G DEB
