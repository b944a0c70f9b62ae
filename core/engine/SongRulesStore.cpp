// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/SongRulesStore.h"

#include "engine/SongNamePattern.h"
#include "platform/StringList.h"
#include "settings/SettingNames.h"
#include "settings/zIniData.h"

namespace wt {

SongRules CheckedSongRules(SongRules rules) {
    const SongRules defaults;
    // The enums are checked as ints because a value read from settings may be any integer cast to
    // the enum; anything outside 0..2 takes the default.
    const int partial = static_cast<int>(rules.partial), repeated = static_cast<int>(rules.repeated);
    if (partial < 0 || partial > 2) rules.partial = defaults.partial;
    if (repeated < 0 || repeated > 2) rules.repeated = defaults.repeated;
    if (rules.minimumSeconds < 0 || rules.minimumSeconds > SongRules::kMaxMinimumSeconds)
        rules.minimumSeconds = defaults.minimumSeconds;
    if (rules.boundarySeconds < 0 || rules.boundarySeconds > SongRules::kMaxBoundarySeconds)
        rules.boundarySeconds = defaults.boundarySeconds;
    std::vector<std::string> patterns;
    for (const auto& line : rules.ignoredTitles) {
        // Patterns are trimmed of spaces and tabs; blank and over-long ones are dropped, and once
        // kMaxIgnoredTitles are kept the rest are skipped, so earlier lines win.
        std::string pattern(Trim(line, " \t"));
        if (pattern.empty() || pattern.size() > kMaxPatternBytes || patterns.size() >= kMaxIgnoredTitles) continue;
        patterns.push_back(std::move(pattern));
    }
    rules.ignoredTitles = std::move(patterns);
    // An over-long name pattern is cleared rather than cut, which gives the default naming.
    if (rules.namePattern.size() > kMaxNamePatternBytes) rules.namePattern.clear();
    return rules;
}

SongRules ReadSongRules(TzIniData& settings) {
    using namespace setting;
    SongRules rules;
    // Each value is read with its default from the settings table, then CheckedSongRules replaces
    // only the values that are out of range.
    rules.partial = static_cast<PartialSongs>(settings.ReadInteger(kPartialSongs, RowOf(kPartialSongs).defaultNumber));
    rules.repeated = static_cast<RepeatedSongs>(settings.ReadInteger(kRepeatedSongs, RowOf(kRepeatedSongs).defaultNumber));
    rules.minimumSeconds = settings.ReadInteger(kMinimumSongSeconds, RowOf(kMinimumSongSeconds).defaultNumber);
    rules.boundarySeconds = settings.ReadInteger(kSongBoundarySeconds, RowOf(kSongBoundarySeconds).defaultNumber);
    // The ignored titles are one stored string split into lines; a missing key gives an empty
    // list.
    rules.ignoredTitles = SplitLines(settings.ReadString(kIgnoredTitles, ""));
    rules.ignoreStationTitles = settings.ReadBool(kIgnoreStationTitles, RowOf(kIgnoreStationTitles).defaultNumber != 0);
    rules.writeTags = settings.ReadBool(kWriteTags, RowOf(kWriteTags).defaultNumber != 0);
    rules.namePattern = settings.ReadString(kSongNamePattern, DefaultText(kSongNamePattern));
    return CheckedSongRules(std::move(rules));
}

void WriteSongRules(TzIniData& settings, const SongRules& given) {
    using namespace setting;
    // The rules are checked before writing too, so an out-of-range value or an over-long pattern
    // list is never stored.
    const SongRules rules = CheckedSongRules(given);
    settings.WriteInteger(kPartialSongs, static_cast<int>(rules.partial));
    settings.WriteInteger(kRepeatedSongs, static_cast<int>(rules.repeated));
    settings.WriteInteger(kMinimumSongSeconds, rules.minimumSeconds);
    settings.WriteInteger(kSongBoundarySeconds, rules.boundarySeconds);
    settings.WriteStrings(kIgnoredTitles, rules.ignoredTitles);
    settings.WriteBool(kIgnoreStationTitles, rules.ignoreStationTitles);
    settings.WriteBool(kWriteTags, rules.writeTags);
    settings.WriteString(kSongNamePattern, rules.namePattern);
}

}  // namespace wt
