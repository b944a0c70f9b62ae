#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages as scripts/package.sh does (dpkg-buildpackage from debian/) and
# checks them as Debian would: the installed desktop entry and metainfo validate, are translated
# and carry the version of debian/changelog, the package holds the install layout with its debug symbols in -dbgsym, its
# dependencies come from dpkg-shlibdeps and resolve here, the build printed no compiler warning,
# every binary passes hardening-check, lintian reports nothing that is not overridden, and a
# second build gives byte-identical packages.
# Both builds run in BUILD_DIR/package-test, the same place each time, so that with a compiler
# cache the second build (and the next test run's) compiles nothing: the check then covers
# everything after the compiler (link, strip, debhelper, time stamps, compression, archive).
# Usage: package_test.sh SOURCE_DIR VERSION BUILD_DIR
set -u
source="$1"
version="$2"
place="$3/package-test"
work=$(mktemp -d)
trap 'rm -rf "$work" "$place"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for tool in desktop-file-validate appstreamcli dpkg-buildpackage dh dpkg-deb lintian hardening-check; do
    command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed (scripts/install-deps.sh)"; exit 77; }
done


build() {  # build OUT_DIR: the packages of one dpkg-buildpackage run
    local started=$SECONDS
    rm -rf "$place"
    bash "$source/scripts/package.sh" "$place" > "$1.log" 2>&1 || { tail -n 60 "$1.log"; fail "dpkg-buildpackage"; exit 1; }
    mkdir -p "$1" && mv "$place"/wavetrap* "$1/"
    echo "package build: $((SECONDS - started)) s"
}
build "$work/one"
deb="$work/one/wavetrap_${version}_$(dpkg --print-architecture).deb"
dbgsym="$work/one/wavetrap-dbgsym_${version}_$(dpkg --print-architecture).deb"
[[ -f $deb ]] || { ls -l "$work/one"; fail "no $deb"; exit 1; }
[[ -f $dbgsym ]] || fail "no -dbgsym package"
echo "packages: $(basename "$deb") $(stat -c %s "$deb") bytes, $(basename "$dbgsym") $(stat -c %s "$dbgsym" 2> /dev/null) bytes"

warnings=$(grep -E '^[^ ]+:[0-9]+(:[0-9]+)?: warning: |^(msgfmt|cmake|CMake)[^:]*: warning' "$work/one.log")
[[ -z $warnings ]] || { echo "$warnings"; fail "the package build printed warnings"; }

contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/wavetrap ./usr/bin/wavetrap-settings ./usr/bin/wavetrap-catalogue ./usr/bin/wavetrap-rip \
         ./usr/share/wavetrap/Help.html ./usr/share/applications/wavetrap.desktop \
         ./usr/share/metainfo/io.github.wavetrap.Wavetrap.metainfo.xml \
         ./usr/share/icons/hicolor/scalable/apps/wavetrap.svg ./usr/share/icons/hicolor/48x48/apps/wavetrap.png \
         ./usr/share/icons/hicolor/256x256/apps/wavetrap.png ./usr/share/man/man1/wavetrap.1.gz \
         ./usr/share/doc/wavetrap/copyright ./usr/share/doc/wavetrap/changelog.gz; do
    grep -q " $f\$" <<< "$contents" || fail "package lacks $f"
done
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libqt6widgets6 libcurl4 libmpg123-0 libpulse0; do
    grep -q "$lib" <<< "$depends" || fail "Depends lacks $lib"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Recommends: $recommends"
for pkg in xdg-utils pipewire-pulse pulseaudio; do
    grep -q "$pkg" <<< "$recommends" || fail "Recommends lacks $pkg"
done
# The dependencies resolve on this Debian (a simulation: nothing is installed).
apt-get install -s "$deb" > "$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get cannot install the package"; }

mkdir "$work/root" && dpkg-deb -x "$deb" "$work/root"
# The desktop entry and the metainfo as installed, their translations merged in.
desktop="$work/root/usr/share/applications/wavetrap.desktop"
desktop-file-validate "$desktop" || fail "desktop entry"
grep -q '^Name\[de\]=' "$desktop" && grep -q '^Comment\[de\]=' "$desktop" || fail "desktop entry not translated"
metainfo="$work/root/usr/share/metainfo/io.github.wavetrap.Wavetrap.metainfo.xml"
appstreamcli validate --no-net --explain "$metainfo" || fail "metainfo"
grep -q '<summary xml:lang="de">' "$metainfo" || fail "metainfo not translated"
latest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)
[[ $latest == "$version" ]] || fail "metainfo's latest release is $latest, debian/changelog says $version"
[[ -f $work/root/usr/share/locale/de/LC_MESSAGES/wavetrap.mo ]] || fail "package lacks the German catalogue"
zcat "$work/root/usr/share/man/man1/wavetrap.1.gz" | grep -q "\"Wavetrap $version\"" || fail "manual page lacks version $version"
# Control-flow protection is compiled in (debian/rules), but Debian 12's C start-up files carry
# no IBT/SHSTK property, so no program linked there can carry it and the check cannot pass.
for binary in "$work"/root/usr/bin/*; do
    hardening-check --nocfprotection "$binary" || fail "hardening-check $(basename "$binary")"
done

# Every tag, informational ones included, is either mended or overridden with its reason.
lintian --fail-on error,warning,info --display-info --tag-display-limit 0 "$work"/one/*.changes > "$work/lintian.log" 2>&1
status=$?
cat "$work/lintian.log"
echo "lintian: $(grep -c '^E:' "$work/lintian.log") errors, $(grep -c '^W:' "$work/lintian.log") warnings, $(grep -c '^I:' "$work/lintian.log") infos"
[[ $status -eq 0 ]] || fail "lintian reports tags"

# Reproducible: a second build gives the same bytes.
build "$work/two"
for f in "$work"/one/*.deb; do
    cmp -s "$f" "$work/two/$(basename "$f")" || fail "$(basename "$f") differs between two builds"
done

[[ $failures -eq 0 ]] && echo "all checks passed"
exit $((failures > 0))
