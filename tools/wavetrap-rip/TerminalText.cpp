// SPDX-License-Identifier: GPL-3.0-or-later
#include "TerminalText.h"

namespace wt::rip {

std::string ForTerminal(const std::string& text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // A C1 character is 0xC2 followed by 0x80 to 0x9F, which masking with 0xE0 turns into
        // 0x80; both bytes become one '?', so "A\xC2\x85B" shows as "A?B".
        const bool c1 = byte == 0xC2 && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80;
        if (c1) ++i;
        // Bytes from 0x80 up other than a C1 pair pass unchanged, so other UTF-8 sequences stay
        // intact.
        shown += (byte < 0x20 || byte == 0x7F || c1) ? '?' : static_cast<char>(byte);
    }
    return shown;
}

}  // namespace wt::rip
