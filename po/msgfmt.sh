#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# msgfmt with the arguments given, without its warning about '\r' in a message: the program's
# message boxes break their lines with \r on purpose, as the product writes its texts.
set -o pipefail
msgfmt "$@" 2> >(grep -v "should not contain the '\\\\r' escape sequence" >&2)
