// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The song rules as the settings file keeps them. A value that is damaged (out of range,
// junk) reads as its default, so a bad file never stops a rip.
#include "engine/SongRules.h"

namespace wt {

class TzIniData;

SongRules ReadSongRules(TzIniData& settings);
// Stores the rules (each within its range).
void WriteSongRules(TzIniData& settings, const SongRules& rules);
// The rules with every value in its range (others take their defaults) and the ignored
// titles trimmed, without empty lines, at most kMaxIgnoredTitles of at most kMaxPatternBytes.
SongRules CheckedSongRules(SongRules rules);

inline constexpr std::size_t kMaxIgnoredTitles = 200;
inline constexpr std::size_t kMaxPatternBytes = 256;

}  // namespace wt
