// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/hls/HlsPlaylist.h"

#include "platform/StringList.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace wt {

namespace {

// substr clamps at the end, so a text shorter than the prefix compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The value of NAME in an attribute list `NAME=value,NAME="quoted, value"`, or "".
std::string Attribute(std::string_view list, std::string_view name) {
    // Walks the pairs left to right. A quoted value runs to its closing quote, or to the end when
    // unclosed, so it may hold commas: in `BANDWIDTH=128000,CODECS="mp4a.40.2,avc1"`, CODECS gives
    // "mp4a.40.2,avc1".
    std::size_t at = 0;
    while (at < list.size()) {
        const std::size_t equals = list.find('=', at);
        if (equals == std::string_view::npos) return {};
        const std::string_view key = Trim(list.substr(at, equals - at));
        std::size_t end;
        std::string_view value;
        if (equals + 1 < list.size() && list[equals + 1] == '"') {
            const std::size_t close = list.find('"', equals + 2);
            end = close == std::string_view::npos ? list.size() : close + 1;
            value = list.substr(equals + 2, (close == std::string_view::npos ? list.size() : close) - equals - 2);
        } else {
            end = std::min(list.find(',', equals), list.size());
            value = Trim(list.substr(equals + 1, end - equals - 1));
        }
        if (EqualsIgnoreCase(key, name)) return std::string(value);
        // The next pair starts after the next comma past the value. No comma left means the name
        // is absent.
        at = list.find(',', end);
        if (at == std::string_view::npos) return {};
        ++at;
    }
    return {};
}

// from_chars stops at the first non-digit, so "128000abc" gives 128000. A negative, zero,
// overflowing or unparsable value gives 0.
long Number(std::string_view text) {
    long value = 0;
    text = Trim(text);
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && value > 0 ? value : 0;
}

// A duration outside the open range from 0 to a million seconds, or one that cannot be read,
// counts as 0.
double Seconds(std::string_view text) {
    double value = 0;
    text = Trim(text);
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && value > 0 && value < 1e6 ? value : 0;
}

// The quoted value after `key="` in an #EXTINF text, or "".
std::string QuotedAfter(std::string_view text, std::string_view key) {
    // Every occurrence is tried. In `subtitle="x", title="y"` the first match, preceded by 'b', is
    // skipped and "y" is returned. An unclosed quote gives "".
    for (std::size_t at = 0; (at = text.find(key, at)) != std::string_view::npos; at += key.size()) {
        // A whole word: `title=` and not `subtitle=`.
        if (at > 0 && text[at - 1] != ' ' && text[at - 1] != ',') continue;
        const std::size_t open = at + key.size();
        const std::size_t close = text.find('"', open);
        if (close == std::string_view::npos) return {};
        return std::string(text.substr(open, close - open));
    }
    return {};
}

// Matched as a substring anywhere in CODECS and by case. "mp4a.40.2" contains none of these, so
// such a variant counts as audio only.
bool HasVideo(const std::string& codecs) {
    for (std::string_view video : {"avc", "hvc", "hev", "vp0", "vp8", "vp9", "av01", "mp4v"})
        if (codecs.find(video) != std::string::npos) return true;
    return false;
}

}  // namespace

// An artist is used only alongside a title: `title="Song",artist="Band"` gives "Band - Song",
// while an artist alone leads to the rule below.
std::string TitleOfExtinf(std::string_view afterComma) {
    const std::string title = QuotedAfter(afterComma, "title=\"");
    if (!title.empty()) {
        const std::string artist = QuotedAfter(afterComma, "artist=\"");
        return artist.empty() ? title : artist + " - " + title;
    }
    // Attributes without a title name no song.
    if (afterComma.find("=\"") != std::string_view::npos) return {};
    return std::string(Trim(afterComma));
}

// State is carried between lines. An #EXTINF or #EXT-X-DISCONTINUITY fills `next` until a URI line
// takes it, and #EXT-X-STREAM-INF fills `variant` the same way.
HlsPlaylist ParseHlsPlaylist(std::string_view text) {
    HlsPlaylist list;
    if (StartsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
    HlsSegment next;
    bool nextHasInfo = false;
    bool pendingVariant = false;
    HlsVariant variant;
    bool first = true;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        // Parsing stops at the first overlong line, with tooLong set and whatever was read up to
        // then.
        if (end - at > kHlsMaxLine) {
            list.tooLong = true;
            return list;
        }
        const std::string_view line = Trim(text.substr(at, end - at));
        at = end + 1;
        // The first line is consumed before blank lines are skipped, so a playlist that opens with
        // a blank line or anything but "#EXTM3U" yields isPlaylist false and nothing else.
        if (first) {
            first = false;
            if (line != "#EXTM3U") return list;
            list.isPlaylist = true;
            continue;
        }
        if (line.empty()) continue;
        // Segments, variants and renditions share one limit. Once it is reached, any further
        // non-blank line, even a tag, ends parsing with tooLong.
        if (list.segments.size() + list.variants.size() + list.audioRenditions.size() >= kHlsMaxEntries) {
            list.tooLong = true;
            return list;
        }
        if (line[0] != '#') {
            // A URI right after #EXT-X-STREAM-INF is a variant, even in a list that also has a
            // target duration.
            if (pendingVariant) {
                variant.uri = std::string(line);
                list.variants.push_back(std::move(variant));
                variant = {};
                pendingVariant = false;
            } else if (list.isMedia || nextHasInfo) {
                next.uri = std::string(line);
                next.sequence = list.mediaSequence + list.segments.size();
                list.segments.push_back(std::move(next));
                next = {};
                nextHasInfo = false;
            } else {
                // An address without any HLS tag before it: a plain playlist of streams.
                list.segments.push_back({0, std::string(line), 0, {}, false});
            }
            continue;
        }
        if (StartsWith(line, "#EXT-X-TARGETDURATION:")) {
            list.isMedia = true;
            // The offset is the length of "#EXT-X-TARGETDURATION:"; the same length, 22, holds for
            // "#EXT-X-MEDIA-SEQUENCE:".
            list.targetSeconds = Number(line.substr(22));
        } else if (StartsWith(line, "#EXT-X-MEDIA-SEQUENCE:")) {
            std::uint64_t sequence = 0;
            const std::string_view digits = Trim(line.substr(22));
            // The parse result is not checked, so an unreadable sequence leaves 0.
            std::from_chars(digits.data(), digits.data() + digits.size(), sequence);
            list.mediaSequence = sequence;
        } else if (StartsWith(line, "#EXTINF:")) {
            const std::string_view info = line.substr(8);
            const std::size_t comma = info.find(',');
            // Without a comma the whole text is read as the duration and the title stays empty.
            next.seconds = Seconds(info.substr(0, comma));
            if (comma != std::string_view::npos) next.title = TitleOfExtinf(info.substr(comma + 1));
            nextHasInfo = true;
        } else if (line == "#EXT-X-DISCONTINUITY") {
            next.discontinuity = true;
        } else if (line == "#EXT-X-ENDLIST") {
            list.endList = true;
        } else if (StartsWith(line, "#EXT-X-KEY:")) {
            const std::string method = Attribute(line.substr(11), "METHOD");
            // METHOD NONE clears the method and a missing METHOD gives "?", so the list still
            // counts as encrypted. A later key line overrides an earlier one.
            list.keyMethod = EqualsIgnoreCase(method, "NONE") ? std::string() : method.empty() ? "?" : method;
        } else if (StartsWith(line, "#EXT-X-MAP:")) {
            list.initSection = true;
        } else if (StartsWith(line, "#EXT-X-BYTERANGE:")) {
            list.byteRanges = true;
        } else if (StartsWith(line, "#EXT-X-STREAM-INF:")) {
            // A second #EXT-X-STREAM-INF before any URI line replaces the pending variant.
            const std::string_view attributes = line.substr(18);
            variant = {};
            variant.bandwidth = Number(Attribute(attributes, "BANDWIDTH"));
            variant.codecs = Attribute(attributes, "CODECS");
            variant.audioGroup = Attribute(attributes, "AUDIO");
            pendingVariant = true;
            list.isMaster = true;
        } else if (StartsWith(line, "#EXT-X-MEDIA:")) {
            const std::string_view attributes = line.substr(13);
            // Only audio renditions are kept. continue moves on to the next line.
            if (!EqualsIgnoreCase(Attribute(attributes, "TYPE"), "AUDIO")) continue;
            list.audioRenditions.push_back({Attribute(attributes, "GROUP-ID"), Attribute(attributes, "URI"),
                                            EqualsIgnoreCase(Attribute(attributes, "DEFAULT"), "YES")});
            list.isMaster = true;
        }
    }
    return list;
}

// An audio-only variant beats one with video whatever their bit rates; among variants of the same
// kind the higher bandwidth wins, and a tie keeps the earlier one. Video at 500000 against audio
// at 64000 picks the audio.
std::string ChooseAudioUri(const HlsPlaylist& master) {
    const HlsVariant* best = nullptr;
    for (const auto& variant : master.variants) {
        if (!best) {
            best = &variant;
            continue;
        }
        const bool video = HasVideo(variant.codecs), bestVideo = HasVideo(best->codecs);
        if (video != bestVideo ? !video : variant.bandwidth > best->bandwidth) best = &variant;
    }
    if (!best) {
        // Renditions without variants: the default one, else the first.
        for (const auto& rendition : master.audioRenditions)
            if (rendition.isDefault && !rendition.uri.empty()) return rendition.uri;
        // The first rendition's URI may be empty, which the caller treats as none.
        return master.audioRenditions.empty() ? std::string() : master.audioRenditions.front().uri;
    }
    // Within the variant's audio group, the first rendition with a URI is taken, then replaced by
    // a default one found later. When none has a URI, the variant's own address is used.
    if (!best->audioGroup.empty()) {
        const HlsRendition* chosen = nullptr;
        for (const auto& rendition : master.audioRenditions) {
            if (rendition.groupId != best->audioGroup || rendition.uri.empty()) continue;
            if (!chosen || (rendition.isDefault && !chosen->isDefault)) chosen = &rendition;
        }
        if (chosen) return chosen->uri;
    }
    return best->uri;
}

std::string ResolveHlsUri(const std::string& base, const std::string& reference) {
    // A reference with a scheme of its own stands as it is (its scheme is checked where it is
    // fetched).
    const std::size_t colon = reference.find(':');
    // A reference counts as absolute when one or more scheme characters come before its first
    // colon. "a/b:c" has a '/' before the colon, so it is resolved as relative.
    if (colon != std::string::npos && colon > 0 &&
        std::all_of(reference.begin(), reference.begin() + static_cast<long>(colon), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
        }))
        return reference;
    const std::size_t schemeEnd = base.find("://");
    // A base with no "://" leaves nothing to resolve against.
    if (schemeEnd == std::string::npos) return reference;
    if (StartsWith(reference, "//")) return base.substr(0, schemeEnd + 1) + reference;
    // Index of the first '/' after the host, or the end of a base that has no path.
    const std::size_t pathStart = std::min(base.find('/', schemeEnd + 3), base.size());
    if (StartsWith(reference, "/")) return base.substr(0, pathStart) + reference;
    std::string path = base.substr(0, std::min(base.find_first_of("?#", pathStart), base.size()));
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash < pathStart) return path + "/" + reference;
    return path.substr(0, slash + 1) + reference;
}

}  // namespace wt
