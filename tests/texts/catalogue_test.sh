#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every text of the table (core/texts), the desktop entry and the metainfo is in every language's catalogue (po/LINGUAS), translated
# and not marked fuzzy, and each catalogue compiles cleanly. A text added to the table without
# its translations fails here; `cmake --build build --target wavetrap_pot` merges the new texts
# into the catalogues for their translators.
# Usage: catalogue_test.sh SOURCE_DIR
set -u
source="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for tool in xgettext msgcmp msgfmt; do
    command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed (scripts/install-deps.sh)"; exit 77; }
done
failures=0
bash "$source/po/update-pot.sh" "$source" "$work/wavetrap.pot" 2> /dev/null || { echo "FAIL: xgettext"; exit 1; }
echo "$(grep -c '^msgid "' "$work/wavetrap.pot") texts to translate (one is the header)"
for language in $(grep -v '^#' "$source/po/LINGUAS"); do
    po="$source/po/$language.po"
    if ! msgcmp "$po" "$work/wavetrap.pot" 2> "$work/msgcmp.log"; then
        grep -v 'warning: this message is not used' "$work/msgcmp.log"
        echo "FAIL: $language.po lacks or has not finished a text of the table"
        failures=$((failures + 1))
    fi
    msgfmt --check --statistics -o /dev/null "$po" 2> "$work/msgfmt.log" || { cat "$work/msgfmt.log"; failures=$((failures + 1)); }
    echo "$language: $(cat "$work/msgfmt.log")"
    if grep -q 'fuzzy\|untranslated' "$work/msgfmt.log"; then
        echo "FAIL: $language.po has fuzzy or untranslated texts"
        failures=$((failures + 1))
    fi
done
[[ $failures -eq 0 ]] && echo "all checks passed"
exit $((failures > 0))
