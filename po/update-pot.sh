#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the message ids of every translatable text to OUT (a .pot): the table of user texts
# (core/texts, inside Tr and TrN), the desktop entry and the AppStream metainfo.
# Usage: update-pot.sh SOURCE_DIR OUT
set -euo pipefail
source="$1"
out="$2"
xgettext --language=C++ --from-code=UTF-8 --keyword= --keyword=Tr --keyword=TrN:1,2 \
    --flag=Tr:1:no-c-format --flag=TrN:1:no-c-format --flag=TrN:2:no-c-format \
    --package-name=wavetrap --msgid-bugs-address=wavetrap@example.org \
    --directory="$source" --output="$out" \
    $(cd "$source" && ls core/texts/*Texts.h) 2> >(grep -v "should not contain the '\\\\r' escape sequence" >&2)
xgettext --join-existing --language=Desktop --directory="$source" --output="$out" data/wavetrap.desktop
xgettext --join-existing --directory="$source" --output="$out" data/io.github.wavetrap.Wavetrap.metainfo.xml
