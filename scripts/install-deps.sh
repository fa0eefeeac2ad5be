#!/usr/bin/env bash
# Installs everything the build, the application and the tests need on Debian 12.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake pkg-config git
  nlohmann-json3-dev libicu-dev libbrotli-dev brotli
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev webkit2gtk-driver
  xvfb xauth imagemagick x11-utils libxtst-dev dbus-daemon python3
  dpkg-dev desktop-file-utils fonts-noto-color-emoji lintian appstream weston
  cups cups-client cups-bsd socat iproute2 locales
  clang libclang-rt-14-dev clang-format
  chromium zbar-tools
)
# The machines come with Node 20 and npm 11; Debian's older nodejs is only a fall-back.
command -v node >/dev/null || packages+=(nodejs npm)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi

if [ -f ui/package-lock.json ]; then
  npm --prefix ui ci --no-audit --no-fund
elif [ -f ui/package.json ]; then
  npm --prefix ui install --no-audit --no-fund
fi
