// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an HLS test station's segments are made of: tones encoded by ffmpeg, split into their
// frames, packed into transport stream segments by ffmpeg, and ID3 tags that name a song; and
// the tone a ripped file holds, decoded by ffmpeg.
#include "HlsTestStation.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace wt::test {

// A tone of `seconds` at `hertz`, as AAC in ADTS (44.1 kHz mono, 64 kbit/s) made by ffmpeg in
// folder; "" when ffmpeg cannot make it.
std::string MakeAdtsTone(const std::filesystem::path& folder, int hertz, double seconds);
// The ADTS or MPEG audio frames of a stream, one string each.
std::vector<std::string> SplitFrames(const std::string& audio);
// The frames joined.
std::string Joined(const std::vector<std::string>& frames, std::size_t from, std::size_t count);
// An ID3v2.4 tag naming the song (UTF-8 TPE1 and TIT2), with the time stamp PRIV frame that
// every packed-audio segment starts with.
std::string Id3SongTag(const std::string& artist, const std::string& title);
// Packed-audio segments of `perSegment` frames over songs played one after the other, each
// segment opening with a time stamp tag and each song with a tag naming it "Tone - <title>",
// wherever in a segment its first frame falls.
struct ToneSong {
    std::string title;
    std::vector<std::string> frames;
};
std::vector<HlsTestSegment> PackedSegments(const std::vector<ToneSong>& songs, std::size_t perSegment);
// The same audio as MPEG-TS segments of about `seconds` each, made by ffmpeg's segment muxer
// (stream copy, no re-encoding); empty when ffmpeg cannot.
std::vector<std::string> TsSegments(const std::filesystem::path& folder, const std::string& adts, double seconds);
// The frequency of the tone a file holds, from the zero crossings of its decoded audio;
// nullopt when ffmpeg cannot decode it.
std::optional<double> ToneHertz(const std::filesystem::path& file);

}  // namespace wt::test
