// SPDX-License-Identifier: GPL-3.0-or-later
#include "HlsTestAudio.h"

#include "engine/AudioFrames.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace wt::test {

namespace fs = std::filesystem;

namespace {

// Opens in binary so no bytes are altered; a file that cannot be opened leaves the stream failed,
// the iterator range empty, and the result "".
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Any non-zero shell status counts as failure, including when ffmpeg is missing or the shell
// itself cannot run.
bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

// ID3v2 sync-safe integer: four bytes of seven bits each, top bit always clear, so sizes up to
// 2^28 - 1 fit. Example: n = 200 gives bytes 0, 0, 1, 72, since 200 = 1 * 128 + 72.
std::string SyncSafe(std::size_t n) {
    return {char((n >> 21) & 0x7F), char((n >> 14) & 0x7F), char((n >> 7) & 0x7F), char(n & 0x7F)};
}

// An ID3v2.4 frame: four-character id, the body's size as a sync-safe integer, two zero flag
// bytes, then the body.
std::string Frame(const std::string& id, const std::string& body) { return id + SyncSafe(body.size()) + '\0' + '\0' + body; }

}  // namespace

// The output name depends only on hertz, so a second tone of the same frequency in the same folder
// overwrites the first (-y). The path is single-quoted for the shell so spaces in the folder
// survive.
std::string MakeAdtsTone(const fs::path& folder, int hertz, double seconds) {
    const fs::path out = folder / ("tone" + std::to_string(hertz) + ".aac");
    const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i sine=frequency=" +
                                std::to_string(hertz) + ":sample_rate=44100:duration=" + std::to_string(seconds) +
                                " -ac 1 -c:a aac -b:a 64k -f adts '" + out.string() + "'";
    // On failure "" is returned and any partial output file is left in folder.
    return Run(command) ? ReadBytes(out) : std::string();
}

// Walks the stream header by header, trying an AAC header first and then an MP3 one at the current
// offset. It stops at the first offset where neither parses, or where the announced frame runs
// past the end. So a truncated last frame, and everything after unparsable bytes, is left out.
std::vector<std::string> SplitFrames(const std::string& audio) {
    std::vector<std::string> frames;
    const auto* p = reinterpret_cast<const std::uint8_t*>(audio.data());
    for (std::size_t at = 0; at < audio.size();) {
        auto header = ParseFrameHeader(AudioKind::Aac, p + at, audio.size() - at);
        if (!header) header = ParseFrameHeader(AudioKind::Mp3, p + at, audio.size() - at);
        if (!header || header->length > audio.size() - at) break;
        frames.push_back(audio.substr(at, header->length));
        at += header->length;
    }
    return frames;
}

// Clamped to the vector's end: with 5 frames, from = 3 and count = 4 join frames 3 and 4 only;
// from at or past the end gives "".
std::string Joined(const std::vector<std::string>& frames, std::size_t from, std::size_t count) {
    std::string out;
    for (std::size_t i = from; i < from + count && i < frames.size(); ++i) out += frames[i];
    return out;
}

std::string Id3SongTag(const std::string& artist, const std::string& title) {
    // PRIV body: the owner text, its terminating NUL, then an 8-byte time stamp of all zero bytes.
    const std::string timestamp = std::string("com.apple.streaming.transportStreamTimestamp") + '\0' +
                                  std::string("\0\0\0\0\0\0\0\0", 8);
    // Each text frame starts with encoding byte 3 (UTF-8); with empty names the frames hold only
    // that byte.
    const std::string frames = Frame("PRIV", timestamp) + Frame("TPE1", '\3' + artist) + Frame("TIT2", '\3' + title);
    // Ten-byte tag header: "ID3", major version 4, revision 0, flags 0, then the sync-safe size of
    // the frames (the header itself not counted).
    return std::string("ID3\4\0\0", 6) + SyncSafe(frames.size()) + frames;
}

// inSegment starts full, so the first frame opens a segment. Example with perSegment 3 and songs
// of 4 and 2 frames: segment 0 holds the time stamp tag, song 1's tag, then frames 0 to 2. Segment
// 1 holds the time stamp tag, song 1's frame 3, song 2's tag, then song 2's frames 0 and 1.
// Segments get an empty extinf and no discontinuity.
std::vector<HlsTestSegment> PackedSegments(const std::vector<ToneSong>& songs, std::size_t perSegment) {
    std::vector<HlsTestSegment> segments;
    std::size_t inSegment = perSegment;
    for (const ToneSong& song : songs) {
        for (std::size_t i = 0; i < song.frames.size(); ++i) {
            if (inSegment == perSegment) {
                segments.push_back({Id3SongTag("", ""), "", false});
                inSegment = 0;
            }
            if (i == 0) segments.back().bytes += Id3SongTag("Tone", song.title);
            segments.back().bytes += song.frames[i];
            ++inSegment;
        }
    }
    return segments;
}

// ffmpeg numbers its outputs ts-000.ts, ts-001.ts and so on. Each is read and then removed, so a
// later call in the same folder does not pick up old pieces. The for-ts.aac input stays.
std::vector<std::string> TsSegments(const fs::path& folder, const std::string& adts, double seconds) {
    const fs::path in = folder / "for-ts.aac";
    std::ofstream(in, std::ios::binary) << adts;
    const std::string pattern = (folder / "ts-%03d.ts").string();
    const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y -i '" + in.string() +
                                "' -c:a copy -f segment -segment_time " + std::to_string(seconds) +
                                " -segment_format mpegts '" + pattern + "'";
    std::vector<std::string> segments;
    if (!Run(command)) return segments;
    // Reading stops at the first missing number.
    for (int i = 0;; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "ts-%03d.ts", i);
        if (!fs::exists(folder / name)) break;
        segments.push_back(ReadBytes(folder / name));
        fs::remove(folder / name);
    }
    return segments;
}

// Decodes to raw signed 16-bit little-endian mono PCM at 44.1 kHz in a .raw file next to the
// input, reads it, and deletes it.
std::optional<double> ToneHertz(const fs::path& file) {
    const fs::path raw = file.parent_path() / (file.filename().string() + ".raw");
    const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y -i '" + file.string() +
                                "' -ac 1 -ar 44100 -f s16le '" + raw.string() + "'";
    if (!Run(command)) return std::nullopt;
    const std::string pcm = ReadBytes(raw);
    fs::remove(raw);
    const std::size_t samples = pcm.size() / 2;
    // 4410 samples is 0.1 s at 44.1 kHz. Shorter audio is refused, which also keeps `to` (samples
    // - 2048) above `from`.
    if (samples < 4410) return std::nullopt;
    // Upward zero crossings over the whole file, leaving out the encoder's first and last
    // frames (its priming and padding).
    const std::size_t from = 2048, to = samples - 2048;
    int crossings = 0;
    // Rebuilds one little-endian 16-bit sample from its two bytes.
    auto sample = [&](std::size_t i) {
        return std::int16_t(std::uint8_t(pcm[2 * i]) | (std::uint8_t(pcm[2 * i + 1]) << 8));
    };
    for (std::size_t i = from + 1; i < to; ++i)
        if (sample(i - 1) < 0 && sample(i) >= 0) ++crossings;
    // Crossings per second over the counted span. Example: a 440 Hz tone over a span of 44100
    // samples has about 440 upward crossings, giving 440 * 44100 / 44100 = 440.
    return crossings * 44100.0 / double(to - from);
}

}  // namespace wt::test
