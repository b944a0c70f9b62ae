// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/OggComments.h"

#include "platform/StringList.h"
#include "platform/TextEncoding.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace wt {

namespace {

// True only when the buffer holds at least the magic's bytes and they match; a buffer shorter than
// the magic never reaches memcmp, so a tiny packet is not read past its end.
bool StartsWith(const unsigned char* p, std::size_t size, std::string_view magic) {
    return size >= magic.size() && std::memcmp(p, magic.data(), magic.size()) == 0;
}

// Reads the comment list after the codec's magic bytes, stopping at the first length that
// points past the packet.
class CommentReader {
public:
    CommentReader(const unsigned char* p, std::size_t size) : p_(p), size_(size) {}
    // Reads a little-endian 32-bit value at the cursor, so bytes 05 00 00 00 give 5; when fewer
    // than four bytes remain it fails without moving the cursor.
    bool U32(std::uint32_t& value) {
        if (size_ - at_ < 4) return false;
        value = std::uint32_t(p_[at_]) | std::uint32_t(p_[at_ + 1]) << 8 | std::uint32_t(p_[at_ + 2]) << 16 |
                std::uint32_t(p_[at_ + 3]) << 24;
        at_ += 4;
        return true;
    }
    bool Text(std::string_view& text) {
        std::uint32_t length = 0;
        // The length is compared with the bytes left after the length field, so a length running
        // past the packet fails before the cursor moves.
        if (!U32(length) || length > size_ - at_) return false;
        // The view points into the caller's packet, so it stays valid only as long as that buffer
        // does; the title and artist views are copied into strings before OggTitleOfComments
        // returns.
        text = std::string_view(reinterpret_cast<const char*>(p_ + at_), length);
        at_ += length;
        return true;
    }
    // Skip checks no bounds; it is only called for a magic that StartsWith has already found in
    // full.
    void Skip(std::size_t n) { at_ += n; }

private:
    const unsigned char* p_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Every byte below 0x20 and DEL becomes a space before trimming, so "\tHello\n" becomes " Hello "
// and then "Hello"; text that is all spaces or empty gives "".
std::string Cleaned(std::string_view value) {
    std::string text = DecodeText(value);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// Each size check comes after the magic check, so a truncated identification packet is not taken
// for its codec.
std::optional<AudioKind> OggCodecOfFirstPacket(const unsigned char* packet, std::size_t size) {
    // Vorbis: type 1, "vorbis", then 23 bytes of stream parameters; Opus: "OpusHead", 19 bytes at least.
    if (StartsWith(packet, size, "\x01vorbis") && size >= 30) return AudioKind::Vorbis;
    if (StartsWith(packet, size, "OpusHead") && size >= 19) return AudioKind::Opus;
    return std::nullopt;
}

int OggHeaderPackets(AudioKind codec) { return codec == AudioKind::Vorbis ? 3 : 2; }

std::optional<std::string> OggTitleOfComments(AudioKind codec, const unsigned char* packet, std::size_t size) {
    // Vorbis's comment header starts with a type byte before "vorbis"; Opus's starts directly with
    // "OpusTags".
    const std::string_view magic = codec == AudioKind::Vorbis ? std::string_view("\x03vorbis", 7) : "OpusTags";
    if (!StartsWith(packet, size, magic)) return std::nullopt;
    CommentReader reader(packet, size);
    reader.Skip(magic.size());
    std::string_view vendor;
    std::uint32_t count = 0;
    // The vendor string is read only to move past it; the count comes from the packet, and a count
    // larger than the entries present fails at the first entry that does not fit.
    if (!reader.Text(vendor) || !reader.U32(count)) return std::nullopt;
    std::optional<std::string_view> artist, title;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string_view comment;
        // A truncated entry fails the whole packet instead of keeping the comments read so far.
        if (!reader.Text(comment)) return std::nullopt;
        const auto equals = comment.find('=');
        if (equals == std::string_view::npos) continue;
        // The split is at the first '=', so "TITLE=a=b" gives key TITLE and value "a=b".
        const std::string_view key = comment.substr(0, equals), value = comment.substr(equals + 1);
        if (!artist && EqualsIgnoreCase(key, "ARTIST")) artist = value;
        if (!title && EqualsIgnoreCase(key, "TITLE")) title = value;
    }
    // A well-formed packet without TITLE gives "" rather than none, which lets callers tell a
    // missing title from a bad packet.
    if (!title) return std::string();
    std::string song = Cleaned(*title);
    // A title that cleans to nothing gives "" even when an artist is present.
    if (song.empty()) return song;
    std::string by = artist ? Cleaned(*artist) : std::string();
    // ARTIST=" Foo" and TITLE="Bar\n" give "Foo - Bar"; an artist that cleans to "" leaves the
    // title alone.
    return by.empty() ? song : by + " - " + song;
}

}  // namespace wt
