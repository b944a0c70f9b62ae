// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/PercentEncoding.h"

namespace wt::net {

// Encodes byte by byte: unreserved ASCII letters, digits and - . _ ~ pass through, and every other
// byte becomes '%' plus two uppercase hex digits.
std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        const bool unreserved = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
                                (b >= '0' && b <= '9') || b == '-' || b == '.' || b == '_' || b == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            // High nibble first: a space, 0x20, gives "%20".
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        }
    }
    return out;
}

}  // namespace wt::net
