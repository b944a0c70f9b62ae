// SPDX-License-Identifier: GPL-3.0-or-later
#include "TerminalText.h"

#include "platform/TextEncoding.h"

namespace wt {

namespace {

// Copies the text byte by byte. A UTF-8 C1 character takes two bytes, so i skips the second one
// and a single '?' stands for both.
std::string Shown(const std::string& text, bool keepLineBreaks) {
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool c1 = IsC1ControlAt(text, i);
        if (c1) ++i;
        const bool control = byte < 0x20 || byte == 0x7F || c1;
        // A CR counts as a line break only right before an LF. A lone CR, which returns the
        // cursor, still becomes '?'.
        const bool lineBreak = byte == '\n' || (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n');
        shown += control && !(keepLineBreaks && lineBreak) ? '?' : static_cast<char>(byte);
    }
    return shown;
}

}  // namespace

std::string ForTerminal(const std::string& text) { return Shown(text, false); }

std::string LinesForTerminal(const std::string& text) { return Shown(text, true); }

}  // namespace wt
