// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileNames.h"

#include "platform/TextEncoding.h"

namespace wt {

// Decodes the name, maps forbidden and control characters to '_', then shortens it to leave room
// for the whole suffix; JoinPath and WithTrailingSlash build paths with '/' separators.
std::string SanitizeFileName(std::string_view name, std::string_view suffix) {
    const std::string decoded = DecodeText(name);
    std::string text;
    text.reserve(decoded.size());
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        const char c = decoded[i];
        const auto byte = static_cast<unsigned char>(c);
        if (IsC1ControlAt(decoded, i)) {  // two bytes, one '_' as for a C0 control
            ++i;
            text += '_';
            continue;
        }
        switch (c) {
            case '\\': case '/': case ':': case '*': case '?':
            case '"': case '<': case '>': case '|':
                text += '_';
                break;
            default:
                text += (byte < 0x20 || byte == 0x7F) ? '_' : c;
        }
    }
    // A 4-byte suffix ".mp3" leaves 251 bytes for the name; a suffix of 255 bytes or more leaves
    // 0.
    std::size_t room = suffix.size() < kMaxFileNameBytes ? kMaxFileNameBytes - suffix.size() : 0;
    text = TruncateUtf8(text, room);
    // With a suffix present an empty name stays empty, so the result is the suffix alone.
    if (text.empty() && suffix.empty()) text.assign(1, '_');
    // Keeps the length: "." becomes "_" and ".." becomes "__".
    if (text == "." || text == "..") text.assign(text.size(), '_');
    text.append(suffix);
    return text;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    return WithTrailingSlash(folder) + std::string(name);
}

std::string WithTrailingSlash(std::string_view folder) {
    std::string out(folder);
    // An empty folder stays empty, so JoinPath then yields the bare name.
    if (!out.empty() && out.back() != '/') out += '/';
    return out;
}

}  // namespace wt
