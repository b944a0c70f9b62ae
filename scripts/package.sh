#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages from debian/ with dpkg-buildpackage, as a Debian maintainer does:
# Debian's hardening flags, a -dbgsym package with the debug symbols, time stamps from
# debian/changelog. The source is copied into OUT_DIR/wavetrap-VERSION first, so the work tree
# stays clean; the packages land in OUT_DIR (default build-package/):
#   wavetrap_VERSION_ARCH.deb, wavetrap-dbgsym_VERSION_ARCH.deb, wavetrap_VERSION_ARCH.changes
# Install the program, as root (or with sudo): apt-get install ./build-package/wavetrap_*_*.deb
# Usage: package.sh [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh package
out="${1:-build-package}"
version=$(dpkg-parsechangelog -S Version)
src="$out/wavetrap-$version"
rm -rf "$src"
mkdir -p "$src"
tar -c --exclude=./.git --exclude='./build*' --exclude=./.cache --exclude=./obj-\* . | tar -x -C "$src"
# A compiler cache, when there is one, makes a second build quick; the objects are the same.
# debhelper gives the build a HOME of its own, so the cache and its settings are named here.
if command -v ccache > /dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER="${CMAKE_C_COMPILER_LAUNCHER:-ccache}"
  export CMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}"
  export CCACHE_DIR="${CCACHE_DIR:-$(ccache -k cache_dir)}"
  config="${XDG_CONFIG_HOME:-$HOME/.config}/ccache/ccache.conf"
  if [ -z "${CCACHE_CONFIGPATH:-}" ] && [ -f "$config" ]; then export CCACHE_CONFIGPATH="$config"; fi
fi
(cd "$src" && dpkg-buildpackage -us -uc -b -j"$(nproc)")
rm -rf "$src"
ls -l "$out"/wavetrap*_"$version"_*.deb
