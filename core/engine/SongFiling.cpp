// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/SongFiling.h"

#include "engine/SongFileWriter.h"
#include "history/History.h"
#include "platform/FileNames.h"

namespace wt {

namespace {
constexpr int kMaxVariants = 1000;

bool InFolder(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path.find('/', folder.size()) == std::string::npos;
}

// Moves the file into the folder under the title's first free name.
bool MoveInto(FileSystem& files, const EndedSong& song, const std::string& folder, std::string* path) {
    if (InFolder(song.path, folder)) {
        *path = song.path;
        return true;
    }
    bool folderMade = false;
    for (int n = 1; n <= kMaxVariants; ++n) {
        std::string target = JoinPath(folder, SongFileName(song.title, song.extension, n));
        FileResult moved = files.RenameNew(song.path, target);
        if (moved.error() == ENOENT && !folderMade) {
            folderMade = true;  // made when the first song is set apart (or deleted meanwhile)
            (void)files.CreateFolders(folder);
            moved = files.RenameNew(song.path, target);
        }
        if (moved.ok()) {
            *path = std::move(target);
            return true;
        }
        if (moved.error() != EEXIST) break;
    }
    *path = song.path;
    return false;
}

std::uint64_t SizeOf(FileSystem& files, const std::string& path) {
    FileInfo info;
    return files.Info(path, &info).ok() ? info.size : 0;
}
}  // namespace

const char* HistoryOutcome(SongFiled filed) {
    switch (filed) {
        case SongFiled::Kept:
        case SongFiled::KeptWithOthers: return kOutcomeKept;
        case SongFiled::SetApart: return kOutcomeSetApart;
        case SongFiled::Deleted: break;
    }
    return kOutcomeDeleted;
}

std::string FolderForPartialSong(const SongRules& rules, const std::string& folder) {
    if (rules.partial == PartialSongs::KeepWithOthers) return folder;
    return WithTrailingSlash(JoinPath(folder, kIncompleteFolder));
}

SongFiled FileEndedSong(FileSystem& files, const SongRules& rules, const EndedSong& song, std::string* path) {
    *path = song.path;
    const bool longEnough = rules.minimumSeconds <= 0 || song.seconds >= rules.minimumSeconds;
    if (song.whole && longEnough) {
        if (!song.earlierCopy.empty()) {
            // Keep the longer of the two whole copies, under the earlier one's name.
            if (SizeOf(files, song.path) > SizeOf(files, song.earlierCopy) &&
                files.RenameOver(song.path, song.earlierCopy).ok()) {
                *path = song.earlierCopy;
                return SongFiled::Kept;
            }
            if (files.Remove(song.path).ok()) {
                path->clear();
                return SongFiled::Deleted;
            }
        }
        return SongFiled::Kept;
    }
    // Partial, or a whole item too short to be a song (a short one is never kept with the songs).
    if (rules.partial == PartialSongs::KeepWithOthers && !song.whole) return SongFiled::KeptWithOthers;
    if (rules.partial == PartialSongs::KeepApart) {
        MoveInto(files, song, FolderForPartialSong(rules, song.folder), path);
        return SongFiled::SetApart;
    }
    if (files.Remove(song.path).ok()) {
        path->clear();
        return SongFiled::Deleted;
    }
    return SongFiled::SetApart;
}

}  // namespace wt
