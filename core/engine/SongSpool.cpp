// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/SongSpool.h"

#include "platform/FileNames.h"

#include <filesystem>
#include <system_error>

namespace wt {

std::string SpoolFolder(const RipOptions& options) {
    if (!options.spoolFolder.empty()) return WithTrailingSlash(options.spoolFolder);
    std::error_code error;
    const auto temp = std::filesystem::temp_directory_path(error);
    return WithTrailingSlash((error ? std::string("/tmp") : temp.string()) + "/wavetrap-spool");
}

}  // namespace wt
