// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The flags of wavetrap-rip that set what a rip keeps of the songs it hears, mirroring the
// window's Recording Options (and the settings behind them); RipUsage.h explains them.
#include "engine/SongRules.h"

namespace wt::rip {

// Reads the flag at argv[i] (and its value, moving i past it) into rules. Returns false when
// argv[i] is not one of these flags; sets *bad when it is one with a missing or wrong value.
bool ReadSongRuleFlag(int& i, int argc, char** argv, SongRules& rules, bool* bad);

}  // namespace wt::rip
