// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/wavetrap-rip/SongRuleFlags.h"

#include "engine/SongNamePattern.h"

#include <cstdlib>
#include <string>

namespace wt::rip {

namespace {
// Accepts only a whole decimal number from 0 to maximum. An empty value parses as 0, because
// strtol stops at once on the terminator.
bool Number(const char* text, int maximum, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!end || *end || value < 0 || value > maximum) return false;
    out = static_cast<int>(value);
    return true;
}

// Maps by position: names[i] becomes enum value i, so each name table must follow its enum's
// order.
template <typename Choice>
bool Choose(const std::string& text, const char* const (&names)[3], Choice& out) {
    for (int i = 0; i < 3; ++i)
        if (text == names[i]) {
            out = static_cast<Choice>(i);
            return true;
        }
    return false;
}
}  // namespace

// Returns true for any of its flags, even one with a missing or wrong value. The caller must check
// *bad after every true result.
bool ReadSongRuleFlag(int& i, int argc, char** argv, SongRules& rules, bool* bad) {
    const std::string flag = argv[i];
    static const char* const kPartial[3] = {"apart", "keep", "delete"};
    static const char* const kRepeated[3] = {"both", "longer", "skip"};
    if (flag == "--keep-station-titles") {
        rules.ignoreStationTitles = false;
        return true;
    }
    if (flag == "--no-tags") {
        rules.writeTags = false;
        return true;
    }
    if (flag != "--partial" && flag != "--repeated" && flag != "--min-length" && flag != "--boundary" &&
        flag != "--ignore" && flag != "--names")
        return false;
    // A missing value marks the flag bad and leaves i unmoved.
    if (i + 1 >= argc) {
        *bad = true;
        return true;
    }
    const char* value = argv[++i];
    bool ok = true;
    if (flag == "--partial") ok = Choose(value, kPartial, rules.partial);
    else if (flag == "--repeated") ok = Choose(value, kRepeated, rules.repeated);
    else if (flag == "--min-length") ok = Number(value, SongRules::kMaxMinimumSeconds, rules.minimumSeconds);
    else if (flag == "--boundary") ok = Number(value, SongRules::kMaxBoundarySeconds, rules.boundarySeconds);
    else if (flag == "--names") {
        rules.namePattern = value;
        // The pattern is stored even when it is too long, but then *bad is set.
        ok = rules.namePattern.size() <= kMaxNamePatternBytes;
    } else if (*value) rules.ignoredTitles.emplace_back(value);
    if (!ok) *bad = true;
    return true;
}

}  // namespace wt::rip
