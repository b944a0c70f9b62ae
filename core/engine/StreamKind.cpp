// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/StreamKind.h"

#include "platform/StringList.h"
#include "texts/UserTexts.h"

namespace wt {

namespace {

// The length check comes first, so a text shorter than the prefix is never a match.
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

// Keeps the media type before any ';' parameters, without its surrounding blanks: " audio/mpeg;
// charset=x\r" gives "audio/mpeg". With no ';' the whole value is kept.
std::string_view MediaType(std::string_view contentType) {
    std::string_view type = contentType.substr(0, contentType.find(';'));
    while (!type.empty() && (type.front() == ' ' || type.front() == '\t')) type.remove_prefix(1);
    while (!type.empty() && (type.back() == ' ' || type.back() == '\t' || type.back() == '\r')) type.remove_suffix(1);
    return type;
}

std::string_view SkipBlanks(std::string_view bytes) {
    // A UTF-8 byte order mark and white space may come before a page's or playlist's text.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    while (!bytes.empty() && (bytes.front() == ' ' || bytes.front() == '\t' || bytes.front() == '\r' ||
                              bytes.front() == '\n'))
        bytes.remove_prefix(1);
    return bytes;
}

}  // namespace

// The checks run in order: playlist, then web page, then video. A body starting with "#EXTM3U" is
// therefore reported as a playlist even when served as text/html. An empty result lets the caller
// treat the answer as possible audio.
std::string RefusalOfStream(std::string_view contentType, std::string_view firstBytes) {
    const std::string_view type = MediaType(contentType);
    const std::string_view text = SkipBlanks(firstBytes);
    if (IsPlaylistAnswer(contentType, firstBytes)) return texts::kRefusedPlaylist;
    // A page is recognised by its markup as well as its type, so a web page sent with an audio
    // Content-Type is still refused.
    if (StartsWithIgnoreCase(type, "text/html") || StartsWithIgnoreCase(type, "application/xhtml") ||
        StartsWithIgnoreCase(text, "<!doctype html") || StartsWithIgnoreCase(text, "<html"))
        return texts::kRefusedWebPage;
    if (StartsWithIgnoreCase(type, "video/")) return texts::kRefusedVideo;
    return {};
}

// Any one of the four media types, compared whole and without case, is enough; so is the text
// alone, whatever the type says.
bool IsPlaylistAnswer(std::string_view contentType, std::string_view firstBytes) {
    const std::string_view type = MediaType(contentType);
    return StartsWithIgnoreCase(SkipBlanks(firstBytes), "#EXTM3U") ||
           EqualsIgnoreCase(type, "application/vnd.apple.mpegurl") || EqualsIgnoreCase(type, "application/x-mpegurl") ||
           EqualsIgnoreCase(type, "audio/mpegurl") || EqualsIgnoreCase(type, "audio/x-mpegurl");
}

// The query and fragment are cut first, so "list.m3u8?token=1" counts. The path must be longer
// than ".m3u8", so the extension alone does not.
bool IsHlsAddress(std::string_view url) {
    const std::string_view path = url.substr(0, url.find_first_of("?#"));
    constexpr std::string_view kExtension = ".m3u8";
    return path.size() > kExtension.size() && EqualsIgnoreCase(path.substr(path.size() - kExtension.size()), kExtension);
}

// The page mark is compared by case and needs all four bytes; fewer bytes can only match through
// the type.
bool IsOggStream(std::string_view contentType, std::string_view firstBytes) {
    const std::string_view type = MediaType(contentType);
    return firstBytes.substr(0, 4) == "OggS" || EqualsIgnoreCase(type, "application/ogg") ||
           EqualsIgnoreCase(type, "audio/ogg") || EqualsIgnoreCase(type, "audio/opus") ||
           EqualsIgnoreCase(type, "audio/vorbis");
}

}  // namespace wt
