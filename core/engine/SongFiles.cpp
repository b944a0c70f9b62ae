// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/SongFiles.h"

#include <mutex>
#include <set>

namespace wt {

namespace {
std::mutex& Mutex() {
    // Function-local statics are built on first use, so the mutex and set exist whenever a channel
    // first claims a path.
    static std::mutex mutex;
    return mutex;
}
std::set<std::string>& OpenFiles() {  // guarded by Mutex()
    static std::set<std::string> files;
    return files;
}
}  // namespace

bool ClaimSongFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(Mutex());
    // insert's second is false for a path already present, so a repeated claim fails until
    // ReleaseSongFile.
    return OpenFiles().insert(path).second;
}

void ReleaseSongFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(Mutex());
    OpenFiles().erase(path);
}

}  // namespace wt
