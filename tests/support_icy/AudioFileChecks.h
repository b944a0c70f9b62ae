// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Independent checks of ripped song files with the Debian tools mp3val and ffmpeg. Each
// returns the tool's complaints (empty: the file is clean), or nullopt when the tool is not
// installed, so tests can skip the check.
#include <map>
#include <optional>
#include <string>

namespace wt::test {

// mp3val's warnings and errors about the stream (its note that the file has no tags is not
// about the stream and is left out).
std::optional<std::string> Mp3valProblems(const std::string& path);
// What `ffmpeg -v error` prints while decoding the whole file.
std::optional<std::string> FfmpegDecodeErrors(const std::string& path);
// The tags ffprobe reads from the file (its container's and its first audio stream's), keys in
// lower case; nullopt when ffprobe is not installed.
std::optional<std::map<std::string, std::string>> ProbedTags(const std::string& path);

// The bytes after an ID3v2 tag at the start (all of them when there is none), read from the
// tag's own header: what a player takes for the audio.
std::string AfterId3v2(const std::string& bytes);
// The pages of an Ogg file from its first audio page on (the first page with a granule
// position): what follows the header packets, where the comments are; "" when there is none.
std::string OggAudioPages(const std::string& bytes);

}  // namespace wt::test
