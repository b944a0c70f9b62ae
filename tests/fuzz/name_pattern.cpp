// SPDX-License-Identifier: GPL-3.0-or-later
// The song name pattern is the user's and the title, station and genre are the network's: any
// bytes in any of them must give a place whose every folder is a plain name (not empty, not
// "." or "..", not hidden, no control character, within the name limit) at most the allowed
// depth below the rip's folder. The input is the pattern, then after a NUL byte the title,
// the station and the genre, each after another NUL.
#include "engine/SongNamePattern.h"
#include "platform/FileNames.h"
#include "platform/TextEncoding.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {
void CheckFolder(std::string_view part) {
    if (part.empty() || part == "." || part == ".." || part.front() == '.') std::abort();
    if (part.size() > wt::kMaxFileNameBytes || !wt::IsValidUtf8(part)) std::abort();
    for (std::size_t i = 0; i < part.size(); ++i) {
        const auto byte = static_cast<unsigned char>(part[i]);
        if (byte < 0x20 || byte == 0x7F || wt::IsC1ControlAt(part, i)) std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view fields[4];
    for (auto& field : fields) {
        const auto nul = input.find('\0');
        field = input.substr(0, nul);
        input = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);
    }
    const wt::SongPlace place = wt::PlaceOfSong(
        fields[0], {std::string(fields[1]), std::string(fields[2]), std::string(fields[3]), 1797204605, 7});
    int depth = 0;
    std::string_view folders = place.folders;
    while (!folders.empty()) {
        const auto slash = folders.find('/');
        if (slash == std::string_view::npos) std::abort();  // every folder ends in '/'
        CheckFolder(folders.substr(0, slash));
        folders.remove_prefix(slash + 1);
        ++depth;
    }
    if (depth > wt::kMaxPatternFolders) std::abort();
    return 0;
}
