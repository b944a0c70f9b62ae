// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/SongSpool.h"

#include "platform/FileNames.h"

#include <filesystem>
#include <vector>
#include <system_error>

namespace wt {

std::string SpoolFolder(const RipOptions& options) {
    if (!options.spoolFolder.empty()) return WithTrailingSlash(options.spoolFolder);
    std::error_code error;
    const auto temp = std::filesystem::temp_directory_path(error);
    return WithTrailingSlash((error ? std::string("/tmp") : temp.string()) + "/wavetrap-spool");
}

void RemoveStaleSpoolFiles(FileSystem& files, const std::string& folder) {
    std::vector<FolderEntry> entries;
    // A spool not made yet holds nothing; a file that cannot be removed is tried next time.
    if (!files.List(folder, &entries).ok()) return;
    for (const FolderEntry& entry : entries)
        if (entry.ageSeconds >= kStaleSpoolSeconds) static_cast<void>(files.Remove(JoinPath(folder, entry.name)));
}

}  // namespace wt
