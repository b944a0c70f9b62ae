// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/hls/Id3Tag.h"

#include "platform/StringList.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace wt {

namespace {

// Reads a 28-bit sync-safe integer: seven bits from each of four bytes, most significant first,
// top bits dropped. Example: 00 00 02 01 gives (2 << 7) | 1 = 257.
std::size_t SyncSafe(const std::uint8_t* p) {
    return (std::size_t(p[0] & 0x7F) << 21) | (std::size_t(p[1] & 0x7F) << 14) | (std::size_t(p[2] & 0x7F) << 7) |
           (p[3] & 0x7F);
}

// Plain unsigned big-endian value of the first `bytes` bytes; called here with 3 or 4.
std::size_t BigEndian(const std::uint8_t* p, int bytes) {
    std::size_t value = 0;
    for (int i = 0; i < bytes; ++i) value = (value << 8) | p[i];
    return value;
}

// Undoes unsynchronisation: every 0xFF 0x00 was written for a 0xFF.
std::vector<std::uint8_t> Resynchronised(const std::uint8_t* p, std::size_t size) {
    std::vector<std::uint8_t> out;
    out.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(p[i]);
        // Drops the 0x00 after each 0xFF, so FF 00 E0 becomes FF E0; a 0xFF as the last byte stays
        // as it is.
        if (p[i] == 0xFF && i + 1 < size && p[i + 1] == 0x00) ++i;
    }
    return out;
}

// One text of a frame in its encoding (0 Latin-1, 1 UTF-16 with a byte order mark, 2 UTF-16
// big-endian, 3 UTF-8), up to its terminator; `used` gets the bytes taken with the terminator.
std::string DecodeId3Text(int encoding, const std::uint8_t* p, std::size_t size, std::size_t* used) {
    std::string out;
    if (encoding == 1 || encoding == 2) {
        bool little = false;
        std::size_t i = 0;
        // Only encoding 1 looks for a byte order mark, and FF FE means little-endian; encoding 2,
        // or 1 without a mark, is read big-endian.
        if (encoding == 1 && size >= 2 && ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF))) {
            little = p[0] == 0xFF;
            i = 2;
        }
        char32_t high = 0;
        for (; i + 1 < size; i += 2) {
            const char32_t unit = little ? (p[i] | (p[i + 1] << 8)) : ((p[i] << 8) | p[i + 1]);
            // A zero unit ends the text; stepping past it makes `used` count the terminator.
            if (unit == 0) {
                i += 2;
                break;
            }
            // A high surrogate waits for the low one after it. A low one without a high before it,
            // or a high one followed by anything else, is dropped. Example: D83D DE00 gives
            // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            if (unit >= 0xD800 && unit < 0xDC00) {
                high = unit;
                continue;
            }
            if (unit >= 0xDC00 && unit < 0xE000) {
                if (high) AppendUtf8(out, 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
                high = 0;
                continue;
            }
            high = 0;
            AppendUtf8(out, unit);
        }
        // `used` never exceeds size; a lone odd last byte is not counted.
        if (used) *used = std::min(i, size);
        return out;
    }
    // Encoding 3, and Latin-1 for 0 or any other value, read up to the first zero byte or the end.
    std::size_t end = 0;
    while (end < size && p[end] != 0) ++end;
    // Counts the zero byte when one is there, but never past size.
    if (used) *used = std::min(end + 1, size);
    const std::string_view bytes(reinterpret_cast<const char*>(p), end);
    if (encoding == 3) return DecodeText(bytes);
    // Each Latin-1 byte is the code point of the same value.
    for (unsigned char c : bytes) AppendUtf8(out, c);
    return out;
}

}  // namespace

std::size_t Id3TagSize(const std::uint8_t* p, std::size_t size) {
    // A header needs "ID3", a major version of 2 to 4, a revision other than 0xFF and four size
    // bytes below 0x80.
    if (size < 10 || p[0] != 'I' || p[1] != 'D' || p[2] != '3') return 0;
    if (p[3] < 2 || p[3] > 4 || p[4] == 0xFF) return 0;
    for (int i = 6; i < 10; ++i)
        if (p[i] & 0x80) return 0;
    // Only 2.4 has a footer, and it adds ten bytes. Example: size bytes 00 00 02 01 and no footer
    // give 10 + 257 = 267.
    const bool footer = p[3] == 4 && (p[5] & 0x10);
    return 10 + SyncSafe(p + 6) + (footer ? 10 : 0);
}

std::string Id3Title(const std::uint8_t* tag, std::size_t size) {
    const std::size_t whole = Id3TagSize(tag, size);
    if (whole == 0) return {};
    const int version = tag[3];
    const std::uint8_t flags = tag[5];
    // Id3TagSize returned nonzero, so size is at least 10; the body is clipped to the bytes
    // actually present.
    std::size_t bodySize = std::min(SyncSafe(tag + 6), size - 10);
    // In 2.2 and 2.3 the tag-wide unsynchronisation flag covers the whole body; in 2.4 it is set
    // per frame instead (below).
    std::vector<std::uint8_t> body = (flags & 0x80) && version < 4 ? Resynchronised(tag + 10, bodySize)
                                                                   : std::vector<std::uint8_t>(tag + 10, tag + 10 + bodySize);
    std::size_t at = 0;
    if ((flags & 0x40) && version >= 3 && body.size() >= 4) {
        // An extended header: its size leaves itself out in 2.3 and counts itself in 2.4.
        at = version == 3 ? 4 + BigEndian(body.data(), 4) : SyncSafe(body.data());
    }
    // 2.2 frames have a 3-byte id and a 3-byte size; later versions have a 4-byte id, a 4-byte
    // size and two flag bytes.
    const std::size_t idBytes = version == 2 ? 3 : 4;
    const std::size_t headerBytes = version == 2 ? 6 : 10;
    std::string title, artist, txxxTitle;
    while (at + headerBytes <= body.size()) {
        const std::uint8_t* frame = body.data() + at;
        if (frame[0] == 0) break;  // padding
        const std::string id(reinterpret_cast<const char*>(frame), idBytes);
        const std::size_t frameSize = version == 2   ? BigEndian(frame + 3, 3)
                                      : version == 4 ? SyncSafe(frame + 4)
                                                     : BigEndian(frame + 4, 4);
        // The loop condition keeps the subtraction from underflowing; a frame that claims more
        // than remains ends the walk.
        if (frameSize > body.size() - at - headerBytes) break;
        const std::uint8_t frameFlags = version == 2 ? 0 : frame[9];
        // Moves on before any of the skips below, so each `continue` lands on the next frame.
        at += headerBytes + frameSize;
        if (frameSize < 1) continue;
        // Compressed or encrypted frames are not read (2.3: 0x80, 0x40; 2.4: 0x08, 0x04).
        if (version == 3 && (frameFlags & 0xC0)) continue;
        if (version == 4 && (frameFlags & 0x0C)) continue;
        std::vector<std::uint8_t> data(frame + headerBytes, frame + headerBytes + frameSize);
        if (version == 4 && (frameFlags & 0x02)) data = Resynchronised(data.data(), data.size());
        // A data length indicator comes first in 2.4 when flagged.
        std::size_t skip = version == 4 && (frameFlags & 0x01) ? 4 : 0;
        // An encoding byte and at least one text byte are needed.
        if (data.size() <= skip + 1) continue;
        const int encoding = data[skip];
        const std::uint8_t* text = data.data() + skip + 1;
        const std::size_t textSize = data.size() - skip - 1;
        // When a frame id repeats, the later frame replaces the earlier one.
        if (id == "TIT2" || id == "TT2") {
            title = std::string(Trim(DecodeId3Text(encoding, text, textSize, nullptr)));
        } else if (id == "TPE1" || id == "TP1") {
            artist = std::string(Trim(DecodeId3Text(encoding, text, textSize, nullptr)));
        } else if (id == "TXXX" || id == "TXX") {
            std::size_t used = 0;
            // A TXXX holds a description and then its value; `used` marks where the value begins.
            const std::string description = DecodeId3Text(encoding, text, textSize, &used);
            if (EqualsIgnoreCase(description, "title") || EqualsIgnoreCase(description, "StreamTitle"))
                txxxTitle = std::string(Trim(DecodeId3Text(encoding, text + used, textSize - used, nullptr)));
        }
    }
    // TIT2 wins over any TXXX title; the artist is only used together with a title.
    if (!title.empty()) return artist.empty() ? title : artist + " - " + title;
    return txxxTitle;
}

}  // namespace wt
