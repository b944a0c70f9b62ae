#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Wavetrap needs, by set:
#   build    what building and running the program and its tools needs (scripts/run.sh)
#   package  build, plus the Debian packaging tools (scripts/package.sh)
#   test     package, plus the test and fuzz tools (scripts/test.sh); the default
# Usage: install-deps.sh [build|package|test]
# Safe to run again: packages already present are not touched, and apt-get runs only when
# something is missing. Runs as root, or through sudo.
#
# Servers the tests use (nginx, icecast2) are Debian packages that start at once and at every
# boot. The tests start their own on loopback ports, so a service this script installs is kept
# from starting during the install (policy-rc.d) and disabled afterwards; a service that was
# already on the machine is left as it was.
set -euo pipefail

BUILD=(
  build-essential cmake pkg-config gettext
  qt6-base-dev libgl-dev
  libcurl4-openssl-dev libmpg123-dev libpulse-dev libogg-dev libavcodec-dev
  nlohmann-json3-dev libtag1-dev libsqlite3-dev
)
PACKAGE=(
  ccache debhelper devscripts dpkg-dev fakeroot lintian desktop-file-utils appstream
)
TEST=(
  git python3
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  lhasa nginx-light icecast2 ffmpeg lame mp3val streamripper
  dbus
)
SERVICES=(nginx icecast2)

set_name="${1:-test}"
case "$set_name" in
  build) PACKAGES=("${BUILD[@]}") ;;
  package) PACKAGES=("${BUILD[@]}" "${PACKAGE[@]}") ;;
  test) PACKAGES=("${BUILD[@]}" "${PACKAGE[@]}" "${TEST[@]}") ;;
  *) echo "usage: $0 [build|package|test]" >&2; exit 2 ;;
esac

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

missing=()
for pkg in "${PACKAGES[@]}"; do
  installed "$pkg" || missing+=("$pkg")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo > /dev/null; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Run this script as root (su -c 'bash $0 $set_name'), or install sudo." >&2
    exit 1
  fi
  SUDO="sudo"
fi

# Services whose package this run installs.
new_services=()
for svc in "${SERVICES[@]}"; do
  for pkg in "${missing[@]}"; do
    case "$svc:$pkg" in
      nginx:nginx*|icecast2:icecast2) new_services+=("$svc") ;;
    esac
  done
done

# policy-rc.d answering 101 keeps invoke-rc.d from starting any service during the install;
# one the administrator put there is left in place.
policy=/usr/sbin/policy-rc.d
own_policy=no
if [ ${#new_services[@]} -gt 0 ] && [ ! -e "$policy" ]; then
  printf '#!/bin/sh\n# Written by the Wavetrap install-deps.sh during an apt-get run.\nexit 101\n' | $SUDO tee "$policy" > /dev/null
  $SUDO chmod 755 "$policy"
  own_policy=yes
fi
cleanup() { if [ "$own_policy" = yes ]; then $SUDO rm -f "$policy"; fi; }
trap cleanup EXIT

echo "Installing (${set_name} set): ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"

for svc in "${new_services[@]}"; do
  # Not started at boot either; the tests never need it running.
  if command -v systemctl > /dev/null && [ -d /run/systemd/system ]; then
    $SUDO systemctl disable --now "$svc" > /dev/null 2>&1 || true
  else
    $SUDO invoke-rc.d "$svc" stop > /dev/null 2>&1 || true
  fi
  $SUDO update-rc.d "$svc" disable > /dev/null 2>&1 || true
  if command -v deb-systemd-helper > /dev/null; then
    $SUDO deb-systemd-helper disable "$svc.service" > /dev/null 2>&1 || true
  fi
  echo "Service $svc installed for the tests and disabled (the tests start their own on loopback)."
done
