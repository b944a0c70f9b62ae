// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/SongNamePattern.h"

#include "platform/FileNames.h"
#include "platform/TextEncoding.h"

#include <ctime>
#include <vector>

namespace wt {

namespace {
std::string LocalTime(std::int64_t unixTime, const char* format) {
    const std::time_t when = static_cast<std::time_t>(unixTime);
    std::tm local{};
    if (!localtime_r(&when, &local)) return {};
    char text[32];
    return std::strftime(text, sizeof text, format, &local) ? text : "";
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The value of a token (its name between the percent signs), or nullptr for an unknown one.
bool TokenValue(std::string_view token, const SongNameFields& f, std::string* value) {
    const std::string title = DecodeText(f.streamTitle);
    const auto separator = title.find(" - ");
    const bool split = separator != std::string::npos && separator > 0;
    if (token == "title") *value = split ? Trimmed(title.substr(separator + 3)) : title;
    else if (token == "artist") *value = split ? Trimmed(title.substr(0, separator)) : "";
    else if (token == "station") *value = f.station;
    else if (token == "genre") *value = f.genre;
    else if (token == "date") *value = LocalTime(f.startedAt, "%Y-%m-%d");
    else if (token == "time") *value = LocalTime(f.startedAt, "%H-%M-%S");
    else if (token == "n") *value = std::to_string(f.number);
    else return false;
    return true;
}

// One part of the pattern (between slashes) with its tokens replaced.
std::string Expand(std::string_view part, const SongNameFields& fields) {
    std::string out;
    std::size_t at = 0;
    while (at < part.size()) {
        const auto open = part.find('%', at);
        if (open == std::string_view::npos) break;
        const auto close = part.find('%', open + 1);
        if (close == std::string_view::npos) break;
        std::string value;
        out.append(part.substr(at, open - at));
        if (TokenValue(part.substr(open + 1, close - open - 1), fields, &value)) {
            out += value;
            at = close + 1;
        } else {
            out += '%';  // not a token: the second '%' may open one
            at = open + 1;
        }
    }
    out.append(part.substr(at));
    return out;
}

// A folder's name: sanitised, never hidden, never "." or "..".
std::string FolderName(const std::string& text) {
    std::string name = SanitizeFileName(Trimmed(text));
    if (!name.empty() && name.front() == '.') name.front() = '_';
    return name;
}
}  // namespace

SongPlace PlaceOfSong(std::string_view pattern, const SongNameFields& fields) {
    if (pattern.size() > kMaxNamePatternBytes) pattern = {};
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const auto slash = pattern.find('/', start);
        const std::string_view raw = pattern.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Blanks and empty values may leave a part with nothing in it: no folder for it.
        if (std::string part = Trimmed(Expand(raw, fields)); !part.empty()) parts.push_back(std::move(part));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    SongPlace place;
    if (parts.empty() || pattern.empty() || pattern.back() == '/') {
        // No name of its own: the song's title names it, in the folders the pattern made.
        place.name = DecodeText(fields.streamTitle);
    } else {
        place.name = std::move(parts.back());
        parts.pop_back();
    }
    // Deeper than allowed: the rest goes into the last folder's name.
    while (parts.size() > static_cast<std::size_t>(kMaxPatternFolders)) {
        std::string last = std::move(parts.back());
        parts.pop_back();
        parts.back() += " " + last;
    }
    for (const auto& part : parts) place.folders += FolderName(part) + "/";
    return place;
}

}  // namespace wt
