// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Station names, titles and genres come from the network and from files: before they reach
// the terminal, every control character (a byte below 0x20, DEL, or a UTF-8 C1 character) is
// shown as '?', so that nothing can move the cursor or change the terminal.
#include <string>

namespace wt {

std::string ForTerminal(const std::string& text);
// The same for text of several lines: the line breaks (LF and CR LF) stay.
std::string LinesForTerminal(const std::string& text);

}  // namespace wt
