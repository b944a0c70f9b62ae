// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What becomes of a song's file once the song has ended: a whole song stays where it is (or
// replaces a shorter copy of itself), a partial or too short one is set apart in the folder's
// "Incomplete/" or deleted, as the rules say.
#include "engine/SongRules.h"
#include "platform/FileSystem.h"

#include <string>

namespace wt {

struct EndedSong {
    std::string path;       // its file
    std::string folder;     // the folder the song belongs in, ending in '/'
    std::string title;      // what its file is named after (without the extension)
    std::string extension;  // with its dot
    bool whole = false;
    double seconds = 0;
    // Under "keep the longer": the earlier whole copy it may replace ("" when none).
    std::string earlierCopy;
};

enum class SongFiled {
    Kept,       // a whole song, in its folder (perhaps in place of a shorter copy)
    SetApart,   // in the Incomplete folder
    KeptWithOthers,  // partial, but kept beside the whole songs as the rules say
    Deleted,    // partial or short, deleted as the rules say; or the earlier copy was longer
};

// How the history names what became of the song.
const char* HistoryOutcome(SongFiled filed);

// Files the song; *path gets where it ends up ("" when deleted). A rename or delete that fails
// leaves the file where it is (what was received is never lost to a failed tidy-up).
SongFiled FileEndedSong(FileSystem& files, const SongRules& rules, const EndedSong& song, std::string* path);

// Where a partial song is written from its start: the Incomplete folder unless partial songs
// stay with the others.
std::string FolderForPartialSong(const SongRules& rules, const std::string& folder);

}  // namespace wt
