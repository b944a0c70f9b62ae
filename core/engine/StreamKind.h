// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a station's answer holds, from its Content-Type and its first bytes: audio we can
// rip (MP3, AAC in ADTS, Ogg Vorbis or Opus), or something that no retry will turn into a radio stream.
#include <string>
#include <string_view>

namespace wt {

// Empty when the answer may be audio (its frames then tell MP3 from AAC, whatever the
// Content-Type claims: stations mislabel AAC as audio/mpeg); otherwise the status that says
// why it cannot be ripped. contentType: the header's value (may be empty); firstBytes: the
// first body bytes, as many as have arrived (a few are enough).
std::string RefusalOfStream(std::string_view contentType, std::string_view firstBytes);

// Whether the answer is a playlist (an HLS station's, or a list of addresses): its
// Content-Type names one, or its text starts with "#EXTM3U".
bool IsPlaylistAnswer(std::string_view contentType, std::string_view firstBytes);

// Whether an address names an HLS playlist: its path ends in ".m3u8".
bool IsHlsAddress(std::string_view url);

// Whether the answer is an Ogg stream: its Content-Type says so, or its first bytes are the
// start of an Ogg page.
bool IsOggStream(std::string_view contentType, std::string_view firstBytes);

}  // namespace wt
