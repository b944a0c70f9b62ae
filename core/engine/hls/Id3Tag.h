// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ID3v2 tags an HLS station puts into its segments (timed metadata): their size, to step
// over them in the audio, and the song they name. Versions 2.2 to 2.4; any bytes are safe.
#include <cstddef>
#include <cstdint>
#include <string>

namespace wt {

// The bytes an ID3v2 tag at p takes (header, frames and footer), or 0 when p starts no tag
// (10 bytes are needed to tell). The size may be larger than what is there.
std::size_t Id3TagSize(const std::uint8_t* p, std::size_t size);

// The song the tag names, in UTF-8: "Artist - Title" from TPE1 and TIT2 (TP1 and TT2 in
// version 2.2), the title alone without an artist, else a TXXX whose description is "title"
// or "StreamTitle". "" when it names none (a tag that carries only a time stamp, as every
// packed-audio segment begins with).
std::string Id3Title(const std::uint8_t* tag, std::size_t size);

}  // namespace wt
