// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/StationListFile.h"

#include "directory/StationJson.h"

#include <map>
#include <string>
#include "net/HttpClient.h"
#include "platform/StringList.h"
#include "platform/TextEncoding.h"
#include "texts/UserTexts.h"

namespace wt {

namespace {

// Removes a UTF-8 byte order mark and leading whitespace; all-blank text gives an empty view.
std::string_view SkipBomAndSpace(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const auto start = text.find_first_not_of(" \t\r\n");
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

// Returns text up to the first CR or LF, or all of it when there is no line break.
std::string_view FirstLine(std::string_view text) { return text.substr(0, text.find_first_of("\r\n")); }

// Lower-cases the text after the last dot, so "list.M3U8" gives M3u; a name without a dot gives
// Unknown.
StationListKind KindByExtension(std::string_view fileName) {
    const auto dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return StationListKind::Unknown;
    const std::string ext = AsciiLower(fileName.substr(dot + 1));
    if (ext == "m3u" || ext == "m3u8") return StationListKind::M3u;
    if (ext == "pls") return StationListKind::Pls;
    if (ext == "xspf") return StationListKind::Xspf;
    if (ext == "json") return StationListKind::Json;
    if (ext == "csv") return StationListKind::Csv;
    return StationListKind::Unknown;
}

}  // namespace

// Order matters: "[playlist]" is tested before '[' so a PLS file is not taken for a JSON array.
// The content decides first and the extension only last; XSPF is looked for within the first 4096
// bytes.
StationListKind DetectStationListKind(std::string_view content, std::string_view fileName) {
    const std::string_view text = SkipBomAndSpace(content);
    if (StartsWithIgnoreCase(text, "[playlist]")) return StationListKind::Pls;
    if (text.starts_with('[') || text.starts_with('{')) return StationListKind::Json;
    if (StartsWithIgnoreCase(text, "#EXTM3U")) return StationListKind::M3u;
    if (text.starts_with('<') && text.substr(0, 4096).find("<playlist") != std::string_view::npos)
        return StationListKind::Xspf;
    const std::string_view first = Trim(FirstLine(text));
    // Only these two exact header lines (after trimming) mark a CSV list.
    if (first == "ID,Genre,Title,BitRate,URL" || first == "Genre,Title,BitRate,URL") return StationListKind::Csv;
    // A list without the #EXTM3U header still counts as M3U when its first line is an http address
    // or an #EXTINF line.
    if (net::IsHttpUrl(first) || StartsWithIgnoreCase(first, "#EXTINF")) return StationListKind::M3u;
    return KindByExtension(fileName);
}

const char* StationListKindName(StationListKind kind) {
    switch (kind) {
        case StationListKind::M3u: return texts::kM3uPlaylist;
        case StationListKind::Pls: return texts::kPlsPlaylist;
        case StationListKind::Xspf: return texts::kXspfPlaylist;
        case StationListKind::Json: return texts::kJsonExport;
        case StationListKind::Csv: return texts::kCsvStationList;
        case StationListKind::Unknown: break;
    }
    return texts::kUnknownListKind;
}

// The mark is removed before decoding, so it never reaches the parsers as text.
std::string StationListText(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    return DecodeText(bytes);
}

// Each remaining non-comment line is one entry. The last #EXTINF title names only the next address
// and is then cleared, and other '#' lines, #EXTM3U included, are skipped.
std::vector<DirectoryStation> ParseM3u(std::string_view bytes) {
    const std::string text = StationListText(bytes);
    std::vector<DirectoryStation> stations;
    std::string title;
    for (const std::string& raw : SplitLines(text)) {
        const std::string_view line = Trim(raw);
        if (line.empty()) continue;
        if (StartsWithIgnoreCase(line, "#EXTINF:")) {
            // #EXTINF:duration[ attributes],title: the title follows the first comma outside quotes.
            bool quoted = false;
            std::size_t comma = std::string_view::npos;
            // Scanning starts at 8, the length of "#EXTINF:". For #EXTINF:-1 tvg-name="A, B",Radio
            // X the quoted comma is passed over and the title is "Radio X".
            for (std::size_t i = 8; i < line.size(); ++i) {
                if (line[i] == '"') quoted = !quoted;
                else if (line[i] == ',' && !quoted) { comma = i; break; }
            }
            // Without a comma the title stays empty, and the station is later named after its
            // address.
            title = comma == std::string_view::npos ? std::string() : std::string(Trim(line.substr(comma + 1)));
            continue;
        }
        if (line.starts_with('#')) continue;
        DirectoryStation s;
        s.url = std::string(line);
        s.name = title.empty() ? s.url : title;
        title.clear();
        stations.push_back(std::move(s));
    }
    return stations;
}

// The std::map keyed by N yields entries in ascending N whatever order the file uses; keys outside
// [playlist] and lines starting with ';' are ignored.
std::vector<DirectoryStation> ParsePls(std::string_view bytes) {
    const std::string text = StationListText(bytes);
    // FileN and TitleN of section [playlist], in the order of N; the first key of a name counts.
    std::map<long, DirectoryStation> entries;
    std::map<long, bool> titled;
    bool inPlaylist = false;
    for (const std::string& raw : SplitLines(text)) {
        const std::string_view line = Trim(raw);
        if (line.empty() || line.starts_with(';')) continue;
        if (line.starts_with('[')) {
            // Any other section stops the reading of keys until a [playlist] header comes again.
            inPlaylist = StartsWithIgnoreCase(line, "[playlist]");
            continue;
        }
        const auto eq = line.find('=');
        if (!inPlaylist || eq == std::string_view::npos) continue;
        const std::string_view key = Trim(line.substr(0, eq));
        std::string_view value = Trim(line.substr(eq + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        const bool isFile = StartsWithIgnoreCase(key, "File");
        const bool isTitle = StartsWithIgnoreCase(key, "Title");
        if (!isFile && !isTitle) continue;
        // The digits follow "File" (4 characters) or "Title" (5); keys such as NumberOfEntries or
        // File1x fail the digit check below.
        const std::string_view digits = key.substr(isFile ? 4 : 5);
        // At most 9 digits keep the number below 2^31, so stol fits even a 32-bit long.
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos)
            continue;
        const long n = std::stol(std::string(digits));
        DirectoryStation& entry = entries[n];
        // The first File key for an N wins. Titles need the titled map, because an empty first
        // title would otherwise let a later one replace it.
        if (isFile && entry.url.empty()) entry.url = std::string(value);
        if (isTitle && !titled[n]) {
            entry.name = std::string(value);
            titled[n] = true;
        }
    }
    std::vector<DirectoryStation> stations;
    for (auto& [n, entry] : entries) {
        if (entry.url.empty()) continue;  // a title without its file
        if (entry.name.empty()) entry.name = entry.url;
        stations.push_back(std::move(entry));
    }
    return stations;
}

// Picks the parser by DetectStationListKind. CSV is refused on purpose, and content of no known
// kind throws kNotAStationList.
std::vector<DirectoryStation> ReadStationList(std::string_view content, std::string_view fileName) {
    switch (DetectStationListKind(content, fileName)) {
        case StationListKind::M3u: return ParseM3u(content);
        case StationListKind::Pls: return ParsePls(content);
        case StationListKind::Xspf: return ParseXspf(content);
        case StationListKind::Json: return ParseStationJson(content);
        case StationListKind::Csv:
            throw DirectoryError(texts::kCsvListRefused);
        case StationListKind::Unknown: break;
    }
    throw DirectoryError(texts::kNotAStationList);
}

}  // namespace wt
