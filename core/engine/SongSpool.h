// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The spool: a channel writes every song it hears to a file, even one nobody has asked for
// yet (a watched station's song that no wish names, a played station's song, an advert the
// rules ignore). Such a song is held in a file of the spool folder; when a wish or the user
// asks for it, the file moves to the song's folder and the song goes on there, so it is kept
// from its first second; otherwise it is deleted when the song ends.
//
// Why a file and not a ring in memory: 12 minutes of a 128 kbit/s stream are 11.5 MB, so 198
// watched stations would hold 2.2 GB in memory. A file costs no memory beyond its write
// buffer, the page cache gives back what it holds under pressure, and keeping the song is a
// move (see bench/README.md for the figures).
#include "engine/RipOptions.h"

#include <cstdint>
#include <string>

namespace wt {

// The folder held songs go to, ending in '/': the options' spool folder, or one in the
// system's temporary folder when none is set.
std::string SpoolFolder(const RipOptions& options);

// Held songs a program that crashed or was killed left behind: files of the spool folder not
// written to for an hour (a held song is written to every second). Removed when a manager
// starts; a spool file in use by another process (wavetrap-rip beside the window) is kept.
inline constexpr std::int64_t kStaleSpoolSeconds = 3600;
void RemoveStaleSpoolFiles(FileSystem& files, const std::string& folder);

// The limit on a held song, checked as it grows: past it, the held song starts over (its
// start is lost, so it is partial if kept later).
inline bool SpoolIsFull(const RipOptions& options, double heldSeconds) {
    return options.spoolSeconds > 0 && heldSeconds > options.spoolSeconds;
}

}  // namespace wt
