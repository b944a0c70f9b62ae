// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/SongRules.h"

#include "platform/StringList.h"

#include <cctype>

namespace wt {

namespace {
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
}  // namespace

bool WildcardMatch(const std::string& pattern, const std::string& text) {
    // Greedy matching with one backtrack point: linear in practice, never exponential.
    std::size_t p = 0, t = 0, star = std::string::npos, mark = 0;
    while (t < text.size()) {
        // A '*' records a backtrack point; on a later mismatch the star swallows one more text
        // character and matching restarts after it. For "a*c" against "abxc", 'b' and 'x' fail
        // against 'c' in turn until the final 'c' matches.
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = t;
        } else if (p < pattern.size() && Lower(pattern[p]) == Lower(text[t])) {
            ++p;
            ++t;
        } else if (star != std::string::npos) {
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool IsIgnoredTitle(const SongRules& rules, const std::string& title, const std::string& station) {
    // Empty titles and the station's own name count only when ignoreStationTitles is set. Empty
    // patterns are skipped because "" would match an empty title.
    if (rules.ignoreStationTitles) {
        if (title.empty()) return true;
        if (!station.empty() && EqualsIgnoreCase(station, title)) return true;
    }
    for (const auto& pattern : rules.ignoredTitles)
        if (!pattern.empty() && WildcardMatch(pattern, title)) return true;
    return false;
}

}  // namespace wt
