// SPDX-License-Identifier: GPL-3.0-or-later
// An HLS station's playlists come from the network: any text must parse without a crash,
// within the limits of entries, and what it names must resolve against its address.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/hls/HlsPlaylist.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const wt::HlsPlaylist list = wt::ParseHlsPlaylist(text);
    if (list.segments.size() + list.variants.size() + list.audioRenditions.size() > wt::kHlsMaxEntries) __builtin_trap();
    const std::string base = "http://127.0.0.1/live/list.m3u8?token=1";
    const std::string chosen = wt::ChooseAudioUri(list);
    if (chosen.size() > size) __builtin_trap();
    (void)wt::ResolveHlsUri(base, chosen);
    for (const auto& segment : list.segments) {
        if (segment.uri.size() > wt::kHlsMaxLine || segment.title.size() > wt::kHlsMaxLine) __builtin_trap();
        (void)wt::ResolveHlsUri(base, segment.uri);
    }
    (void)wt::TitleOfExtinf(text);
    return 0;
}
