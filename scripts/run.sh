#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building and running needs (nothing of the test tools), builds, and starts
# Wavetrap.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh build
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j2 --target wavetrap wavetrap-settings wavetrap-catalogue wavetrap-rip
exec build/bin/wavetrap "$@"
