#!/usr/bin/env bash
# Every source file of the project's own (C++, CMake, shell, Python, the manual pages) names its
# licence in an SPDX line near its top:
#   // SPDX-License-Identifier: GPL-3.0-or-later      (C++; "#" for CMake, shell, Python)
# Usage: spdx.sh check   lists the files without the line (status 1 when there is one)
#        spdx.sh add     adds the line to them (after a #! line)
# Test data (tests/fixtures, tests/fuzz/corpus) and generated files are not sources here.
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-check}"
line="SPDX-License-Identifier: GPL-3.0-or-later"

sources() {
    if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
        git ls-files --cached --others --exclude-standard
    else
        find . -path './build*' -prune -o -path ./.git -prune -o -type f -print | sed 's|^\./||'
    fi | grep -E '(\.(cpp|h|c|cmake|sh|py|1)|CMakeLists\.txt|\.h\.in|^debian/rules)$' \
       | grep -vE '^(tests/fixtures|tests/fuzz/corpus)/' | sort
}

comment_for() {
    case "$1" in
        *.cpp|*.h|*.c|*.h.in) echo "// $line" ;;
        *.1) echo ".\\\" $line" ;;
        *) echo "# $line" ;;
    esac
}

missing=()
while IFS= read -r file; do
    [[ -f $file ]] || continue
    head -n 5 "$file" | grep -q "$line" || missing+=("$file")
done < <(sources)

case "$mode" in
    check)
        if [[ ${#missing[@]} -gt 0 ]]; then
            printf '%s\n' "${missing[@]}"
            echo "${#missing[@]} files lack the line \"$line\" (bash scripts/spdx.sh add)"
            exit 1
        fi
        echo "every source file carries the line \"$line\""
        ;;
    add)
        for file in "${missing[@]}"; do
            comment=$(comment_for "$file")
            if head -n 1 "$file" | grep -q '^#!'; then
                { head -n 1 "$file"; echo "$comment"; tail -n +2 "$file"; } > "$file.spdx"
            else
                { echo "$comment"; cat "$file"; } > "$file.spdx"
            fi
            chmod --reference="$file" "$file.spdx"
            mv "$file.spdx" "$file"
        done
        echo "added the line to ${#missing[@]} files"
        ;;
    *) echo "usage: $0 check|add" >&2; exit 2 ;;
esac
