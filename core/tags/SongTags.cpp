// SPDX-License-Identifier: GPL-3.0-or-later
#include "tags/SongTags.h"

#include "platform/TextEncoding.h"

#include <ctime>

namespace wt {

namespace {
// Empty when the time cannot be converted; the 16-byte buffer holds "YYYY-MM-DD" and its
// terminator for a four-digit year.
std::string LocalDate(std::int64_t unixTime) {
    const std::time_t when = static_cast<std::time_t>(unixTime);
    std::tm local{};
    if (!localtime_r(&when, &local)) return {};
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// Strips only ASCII spaces: "  a b  " gives "a b", and all blanks give "".
std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}
}  // namespace

// Example: "A \x01\x02 B" gives "A B": the space after A is kept, the controls add nothing more
// since a space ends the text, and the space after them is skipped.
std::string CleanTagText(std::string_view text) {
    const std::string decoded = DecodeText(text);
    std::string clean;
    clean.reserve(decoded.size());
    bool blank = false;  // the last character kept stands for a run of controls
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        const auto byte = static_cast<unsigned char>(decoded[i]);
        const bool c1 = IsC1ControlAt(decoded, i);
        if (c1 || byte < 0x20 || byte == 0x7F) {
            // A C1 control takes two bytes in UTF-8, so its second byte is skipped too.
            if (c1) ++i;
            if (clean.empty() || clean.back() != ' ') clean += ' ';
            blank = true;
            continue;
        }
        // Blanks around the controls' blank merge with it.
        if (byte == ' ' && blank) continue;
        blank = false;
        clean += decoded[i];
    }
    // Trimming comes before the cut, so the limit counts only the kept text.
    return TruncateUtf8(Trimmed(clean), kMaxTagTextBytes);
}

SongTags MakeSongTags(const SongFacts& facts) {
    SongTags tags;
    const std::string title = CleanTagText(facts.streamTitle);
    // Stations announce "Artist - Title"; the first separator splits, the rest stays in the title.
    const auto separator = title.find(" - ");
    // Needs text on both sides: "Artist - Title - Live" gives artist "Artist" and title "Title -
    // Live"; without " - " the whole text is the title.
    if (separator != std::string::npos && separator > 0 && separator + 3 < title.size()) {
        tags.artist = Trimmed(title.substr(0, separator));
        tags.title = Trimmed(title.substr(separator + 3));
    } else {
        tags.title = title;
    }
    tags.album = CleanTagText(facts.station);
    tags.genre = CleanTagText(facts.genre);
    tags.date = LocalDate(facts.startedAt);
    const std::string url = CleanTagText(facts.url);
    // Album "Radio One" and URL "u" give "Radio One (u)"; either one alone is the whole comment,
    // neither gives "".
    tags.comment = tags.album.empty() ? url : url.empty() ? tags.album : tags.album + " (" + url + ")";
    // A negative count becomes 0, meaning no track.
    tags.track = facts.track > 0 ? facts.track : 0;
    return tags;
}

}  // namespace wt
