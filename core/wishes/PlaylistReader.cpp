// SPDX-License-Identifier: GPL-3.0-or-later
#include "wishes/PlaylistReader.h"

#include "net/HttpClient.h"
#include "platform/StringList.h"

namespace wt {

namespace {

// What a profile line may have around its names and values.
constexpr std::string_view kBlanks = " \t";

// Removes exactly one matching pair of ' or " quotes. "'x\"" and a lone quote character are
// returned as they are.
std::string_view Unquote(std::string_view s) {
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

}  // namespace

std::string ReadProfileString(std::string_view text, std::string_view section, std::string_view key) {
    // A UTF-8 byte order mark is skipped so that a first line "[playlist]" is still seen as a
    // header.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    bool inSection = false;
    bool sectionSeen = false;
    for (const std::string& rawLine : SplitLines(text)) {
        const std::string_view line = Trim(rawLine, kBlanks);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            if (close == std::string_view::npos) continue;
            // Any header after the matching section ends the search, so keys are only taken from
            // the first section of that name.
            if (inSection) return {};  // only the first section of that name counts
            inSection = !sectionSeen && EqualsIgnoreCase(Trim(line.substr(1, close - 1), kBlanks), section);
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        if (!inSection) continue;
        const size_t eq = line.find('=');
        // A section line without '=' is skipped; the key is compared after trimming blanks from
        // both ends.
        if (eq == std::string_view::npos) continue;
        if (EqualsIgnoreCase(Trim(line.substr(0, eq), kBlanks), key))
            return std::string(Unquote(Trim(line.substr(eq + 1), kBlanks)));
    }
    return {};
}

std::string PlaylistStreamUrl(std::string_view playlistText) {
    std::string url = ReadProfileString(playlistText, "playlist", "File1");
    // Any File1 that is not http or https yields "", just as a missing entry does.
    return net::IsHttpUrl(url) ? url : std::string();
}

}  // namespace wt
