// SPDX-License-Identifier: GPL-3.0-or-later
// ID3 timed metadata comes inside an HLS station's segments: any bytes must give a tag size
// and a title (valid UTF-8) without reading past them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/hls/Id3Tag.h"
#include "platform/TextEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly `size` bytes, so that the sanitizer sees any read past them.
    const std::vector<std::uint8_t> bytes(data, data + size);
    (void)wt::Id3TagSize(bytes.data(), bytes.size());
    const std::string title = wt::Id3Title(bytes.data(), bytes.size());
    if (!wt::IsValidUtf8(title)) __builtin_trap();
    return 0;
}
