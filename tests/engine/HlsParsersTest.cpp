// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces of an HLS station we read ourselves: its playlists, the ID3 tags that carry its
// titles, and its segments (packed audio or a transport stream) turned into audio and titles
// in the order they apply.
#include "engine/hls/HlsPlaylist.h"
#include "engine/hls/Id3Tag.h"
#include "engine/hls/SegmentAudio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace wt {
namespace {

// ---- Playlists ----

TEST(HlsPlaylist, AMediaListGivesItsSegmentsWithSequenceTitleAndDiscontinuity) {
    // The text opens with a UTF-8 byte order mark and uses CRLF line ends, and the parse must get
    // past both to see #EXTM3U. Sequence numbers count up from MEDIA-SEQUENCE 41, one per segment,
    // so the three segments are 41, 42 and 43.
    const HlsPlaylist list = ParseHlsPlaylist(
        "\xEF\xBB\xBF#EXTM3U\r\n#EXT-X-VERSION:3\r\n#EXT-X-TARGETDURATION:6\r\n#EXT-X-MEDIA-SEQUENCE:41\r\n"
        "#EXTINF:6.006,title=\"Blue\",artist=\"Band\",url=\"x\"\r\nseg41.aac\r\n"
        "#EXT-X-DISCONTINUITY\r\n#EXTINF:5.5,Band - Red\r\n/abs/seg42.aac?t=1\r\n"
        "#EXT-X-PROGRAM-DATE-TIME:2026-01-01T00:00:00Z\r\n#EXTINF:6,\r\nseg43.aac\r\n#EXT-X-ENDLIST\r\n");
    ASSERT_TRUE(list.isPlaylist && list.isMedia);
    EXPECT_FALSE(list.isMaster);
    EXPECT_EQ(list.targetSeconds, 6);
    EXPECT_TRUE(list.endList);
    // Asserted, since the checks below index all three segments.
    ASSERT_EQ(list.segments.size(), 3u);
    EXPECT_EQ(list.segments[0].sequence, 41u);
    // The title and artist attributes are joined as artist, dash, title, though title comes first
    // in the text; the url attribute is dropped.
    EXPECT_EQ(list.segments[0].title, "Band - Blue");
    EXPECT_DOUBLE_EQ(list.segments[0].seconds, 6.006);
    EXPECT_FALSE(list.segments[0].discontinuity);
    EXPECT_EQ(list.segments[1].sequence, 42u);
    // The address is kept as written, query included; making it a full address is left to
    // ResolveHlsUri.
    EXPECT_EQ(list.segments[1].uri, "/abs/seg42.aac?t=1");
    EXPECT_EQ(list.segments[1].title, "Band - Red");
    // The discontinuity tag marks the segment after it, not the one before.
    EXPECT_TRUE(list.segments[1].discontinuity);
    // A comma with nothing after it gives an empty title, and the program date tag before this
    // segment does not disturb its parse.
    EXPECT_EQ(list.segments[2].title, "");
}

// Each case pairs a playlist with the key method and flags ParseHlsPlaylist should report for it.
TEST(HlsPlaylist, WhatARecorderCannotFollowIsMarked) {
    const struct {
        const char* text;
        const char* keyMethod;
        bool initSection, byteRanges, isMedia, tooLong;
    } cases[] = {
        {"#EXTM3U\n#EXT-X-TARGETDURATION:4\n#EXT-X-KEY:METHOD=AES-128,URI=\"k.bin\",IV=0x1\n#EXTINF:4,\na.ts\n", "AES-128", false, false, true, false},
        {"#EXTM3U\n#EXT-X-TARGETDURATION:4\n#EXT-X-KEY:METHOD=NONE\n#EXTINF:4,\na.ts\n", "", false, false, true, false},
        {"#EXTM3U\n#EXT-X-TARGETDURATION:4\n#EXT-X-MAP:URI=\"init.mp4\"\n#EXTINF:4,\na.m4s\n", "", true, false, true, false},
        {"#EXTM3U\n#EXT-X-TARGETDURATION:4\n#EXTINF:4,\n#EXT-X-BYTERANGE:1000@0\nall.aac\n", "", false, true, true, false},
        // A list of stream addresses, not HLS.
        {"#EXTM3U\n#EXTINF:-1,Radio\nhttp://127.0.0.1/stream.mp3\n", "", false, false, false, false},
        {"#EXTM3U\n#EXT-X-TARGETDURATION:4\n#EXTINF:4,", "", false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const HlsPlaylist list = ParseHlsPlaylist(c.text);
        // METHOD=NONE leaves keyMethod empty, as a list with no key tag would.
        EXPECT_EQ(list.keyMethod, c.keyMethod);
        EXPECT_EQ(list.initSection, c.initSection);
        EXPECT_EQ(list.byteRanges, c.byteRanges);
        EXPECT_EQ(list.isMedia, c.isMedia);
    }
    // #EXTM3U must open the text; found later, inside a web page, it does not make a playlist.
    EXPECT_FALSE(ParseHlsPlaylist("<html>#EXTM3U</html>").isPlaylist);
    // A single line of kHlsMaxLine + 1 characters is enough to set tooLong.
    EXPECT_TRUE(ParseHlsPlaylist("#EXTM3U\n" + std::string(kHlsMaxLine + 1, 'a') + "\n").tooLong);
    std::string endless = "#EXTM3U\n#EXT-X-TARGETDURATION:1\n";
    // The loop runs kHlsMaxEntries + 1 times, one segment past the limit.
    for (std::size_t i = 0; i <= kHlsMaxEntries; ++i) endless += "#EXTINF:1,\ns.aac\n";
    const HlsPlaylist grown = ParseHlsPlaylist(endless);
    EXPECT_TRUE(grown.tooLong);
    // The segments read before the limit are kept, but never more than kHlsMaxEntries.
    EXPECT_LE(grown.segments.size(), kHlsMaxEntries);
}

// Each case pairs a playlist with the address ChooseAudioUri should return from it; the video
// variant loses to both audio-only ones despite its higher bandwidth, and a media list with no
// variants gives an empty string.
TEST(HlsPlaylist, AMasterListLeadsToTheRichestAudio) {
    const struct {
        const char* text;
        const char* chosen;
    } cases[] = {
        // Audio-only variants before video, then the highest bit rate.
        {"#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=900000,CODECS=\"avc1.42e00a,mp4a.40.2\"\nvideo.m3u8\n"
         "#EXT-X-STREAM-INF:BANDWIDTH=64000,CODECS=\"mp4a.40.5\"\nlow.m3u8\n"
         "#EXT-X-STREAM-INF:BANDWIDTH=128000,CODECS=\"mp4a.40.2\"\nhigh.m3u8\n",
         "high.m3u8"},
        {"#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=128000\nhigh.m3u8\n#EXT-X-STREAM-INF:BANDWIDTH=48000\nlow.m3u8\n", "high.m3u8"},
        // The sound in renditions of its own: the group's default.
        {"#EXTM3U\n#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",NAME=\"x\",URI=\"a/other.m3u8\"\n"
         "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",NAME=\"y\",DEFAULT=YES,URI=\"a/main.m3u8\"\n"
         "#EXT-X-STREAM-INF:BANDWIDTH=900000,CODECS=\"avc1.4d401f,mp4a.40.2\",AUDIO=\"a\"\nv.m3u8\n",
         "a/main.m3u8"},
        {"#EXTM3U\n#EXT-X-TARGETDURATION:1\n", ""},
    };
    // The chosen address comes back as written in the list, not resolved against the list's own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ChooseAudioUri(ParseHlsPlaylist(c.text)), c.chosen);
    }
}

TEST(HlsPlaylist, ExtinfTitlesAndAddressesResolve) {
    EXPECT_EQ(TitleOfExtinf("title=\"Song\",artist=\"Band\""), "Band - Song");
    // A leading space before the first key is skipped, and a title without an artist stands alone.
    EXPECT_EQ(TitleOfExtinf(" title=\"Song\""), "Song");
    // A key must match whole: subtitle is not taken as title, and url is ignored, so nothing is
    // left.
    EXPECT_EQ(TitleOfExtinf("subtitle=\"x\",url=\"y\""), "");
    // Text that is not key=value pairs is taken as the title, trimmed at both ends.
    EXPECT_EQ(TitleOfExtinf(" Band - Song "), "Band - Song");
    const std::string base = "https://cdn.example/live/radio/list.m3u8?token=1";
    // A relative address replaces the last path part of the base and drops the base's query.
    EXPECT_EQ(ResolveHlsUri(base, "seg1.ts"), "https://cdn.example/live/radio/seg1.ts");
    // A path from the root keeps only the base's scheme and host.
    EXPECT_EQ(ResolveHlsUri(base, "/other/seg1.ts"), "https://cdn.example/other/seg1.ts");
    // A scheme-relative address takes the base's scheme.
    EXPECT_EQ(ResolveHlsUri(base, "//mirror.example/seg1.ts"), "https://mirror.example/seg1.ts");
    EXPECT_EQ(ResolveHlsUri(base, "http://a.example/seg1.ts"), "http://a.example/seg1.ts");
    // Absolute addresses of any scheme come back unchanged; refusing those that are not http or
    // https is left to the rip.
    EXPECT_EQ(ResolveHlsUri(base, "file:///etc/passwd"), "file:///etc/passwd");
    // A base with no path gets a slash before the relative part.
    EXPECT_EQ(ResolveHlsUri("http://h:8000", "a.m3u8"), "http://h:8000/a.m3u8");
}

// ---- ID3 tags ----

std::string Be32(std::size_t n) { return {char(n >> 24), char(n >> 16), char(n >> 8), char(n)}; }
// Seven bits go in each byte with the top bit clear; 200 becomes 0, 0, 1, 72, since 200 >> 7 is 1
// and 200 & 0x7F is 72.
std::string SyncSafe(std::size_t n) { return {char((n >> 21) & 0x7F), char((n >> 14) & 0x7F), char((n >> 7) & 0x7F), char(n & 0x7F)}; }

// Builds the ten-byte header, the ID3 marker, the major version, a zero revision, the flags and
// the frames' sync-safe size, then appends the frames.
std::string Tag(int version, const std::string& frames, char flags = 0) {
    return std::string("ID3") + char(version) + '\0' + flags + SyncSafe(frames.size()) + frames;
}
// Frame4 writes a 2.4 frame, whose size is sync-safe; Frame3 writes a 2.3 frame, whose size is a
// plain big-endian number. Both follow the size with two zero flag bytes.
std::string Frame4(const std::string& id, const std::string& body) { return id + SyncSafe(body.size()) + std::string(2, '\0') + body; }
std::string Frame3(const std::string& id, const std::string& body) { return id + Be32(body.size()) + std::string(2, '\0') + body; }

TEST(Id3Tag, TheSongIsReadFromTheFramesStationsUse) {
    // The explicit length of 53 keeps the zero bytes a C string would stop at: the 44-character
    // owner name, its terminator and eight zero bytes.
    const std::string priv = Frame4("PRIV", std::string("com.apple.streaming.transportStreamTimestamp\0\0\0\0\0\0\0\0\0", 53));
    // The first byte of each text frame body names its encoding: 3 UTF-8, 1 UTF-16 with byte order
    // mark, 2 UTF-16 big-endian, 0 Latin-1; every title comes out as UTF-8 and trimmed. TXXX
    // counts only with the description StreamTitle, and a 2.2 tag uses three-letter ids and
    // three-byte sizes.
    const struct {
        std::string tag;
        const char* title;
    } cases[] = {
        {Tag(4, priv + Frame4("TPE1", "\3Band") + Frame4("TIT2", "\3Caf\xC3\xA9 ")), "Band - Caf\xC3\xA9"},
        {Tag(4, priv), ""},
        // UTF-16 with a byte order mark, little-endian, in 2.3.
        {Tag(3, Frame3("TIT2", std::string("\1\xFF\xFEH\0i\0\0\0", 9))), "Hi"},
        {Tag(3, Frame3("TIT2", std::string("\2\0H\0\xE9", 5))), "H\xC3\xA9"},
        {Tag(3, Frame3("TIT2", std::string("\0Caf\xE9", 5))), "Caf\xC3\xA9"},
        {Tag(3, Frame3("TXXX", std::string("\3StreamTitle\0Band - Song", 24))), "Band - Song"},
        {Tag(4, Frame4("TXXX", std::string("\3other\0Ignored", 14))), ""},
        {Tag(2, std::string("TT2\0\0\4\0Old", 10)), "Old"},
        // A frame larger than its tag, and a tag cut short: nothing read past them.
        {Tag(4, Frame4("TIT2", "\3Song")).substr(0, 18), ""},
        {Tag(3, "TIT2" + Be32(1000) + std::string(2, '\0') + "\3Song"), ""},
    };
    // Of the cut-short cases, the first keeps 18 of 25 bytes, ending inside the frame header, and
    // the second claims a 1000-byte frame with five bytes of body; both must give an empty title.
    for (const auto& c : cases) {
        // Traced by the expected title, so cases expecting an empty one share a label.
        SCOPED_TRACE(c.title);
        const auto* p = reinterpret_cast<const std::uint8_t*>(c.tag.data());
        EXPECT_EQ(Id3Title(p, c.tag.size()), c.title);
    }
    // Unsynchronised in 2.3: the frame's size counts the bytes as they were before.
    const std::string unsynchronised = Tag(3, "TIT2" + Be32(3) + std::string("\0\0\0\xFF\0A", 6), char(0x80));
    // After the two flag bytes the body is 0, FF, 0, A; dropping the zero after FF leaves three
    // bytes, the size given, read as Latin-1: U+00FF and A, which UTF-8 writes as C3 BF and A.
    EXPECT_EQ(Id3Title(reinterpret_cast<const std::uint8_t*>(unsynchronised.data()), unsynchronised.size()), "\xC3\xBF" "A");
    const std::string tag = Tag(4, priv);
    // Id3TagSize counts the ten-byte header and the frames, here the whole string.
    EXPECT_EQ(Id3TagSize(reinterpret_cast<const std::uint8_t*>(tag.data()), tag.size()), tag.size());
    // A size byte with its top bit set is not sync-safe, so the result is 0.
    EXPECT_EQ(Id3TagSize(reinterpret_cast<const std::uint8_t*>("ID3\4\0\0\x80\0\0\0"), 10), 0u);
}

// ---- Segments ----

// An ADTS frame (AAC LC, 44.1 kHz, mono) of `size` bytes whose payload is `fill`.
std::string AdtsFrame(std::size_t size, char fill) {
    // Seven header bytes, then the payload; the frame length, header included, is split over bytes
    // 3 to 5 as its top 2, middle 8 and low 3 bits. For 100, byte 4 gets 12 and byte 5 gets 0x9F,
    // since 100 is 12 × 8 + 4. size must be at least 7.
    std::string f = {char(0xFF), char(0xF1), char(0x50), char(0x40 | ((size >> 11) & 3)), char((size >> 3) & 0xFF),
                     char(((size & 7) << 5) | 0x1F), char(0xFC)};
    return f + std::string(size - 7, fill);
}

// Builds one 188-byte packet, four header bytes and 184 of adaptation field and payload; start
// sets the bit that shares byte 1 with the top five bits of pid.
std::string TsPacket(int pid, bool start, const std::string& payload) {
    std::string p = {char(0x47), char((start ? 0x40 : 0) | ((pid >> 8) & 0x1F)), char(pid & 0xFF)};
    // A full payload fills the packet alone; anything past 184 bytes is dropped.
    if (payload.size() >= 184) return p + char(0x10) + payload.substr(0, 184);
    // Stuffing in an adaptation field fills the packet.
    const std::size_t stuffing = 184 - payload.size() - 1;
    p += char(0x30);
    p += char(stuffing);
    // With 183 bytes of payload stuffing is 0 and the field is only its length byte.
    if (stuffing > 0) p += char(0x00) + std::string(stuffing - 1, char(0xFF));
    return p + payload;
}

// A zero pointer byte puts the section right after it; four zero bytes are appended.
std::string Section(const std::string& body) { return std::string(1, '\0') + body + std::string(4, '\0'); }

// The third byte, 13, is the section length: the nine bytes after it here plus the four Section
// appends. The last two bytes carry pmtPid with its top bits set.
std::string Pat(int pmtPid) {
    const std::string fields = {0x00, char(0xB0), 13, 0, 1, char(0xC1), 0, 0, 0, 1, char(0xE0 | (pmtPid >> 8)), char(pmtPid & 0xFF)};
    return TsPacket(0, true, Section(fields));
}

std::string Pmt(int pmtPid, const std::vector<std::pair<int, int>>& streams) {
    // As in Pat, the length counts the nine bytes after it, the four appended and five for each
    // stream: 13 + 5 per stream.
    std::string fields = {0x02, char(0xB0), char(13 + 5 * streams.size()), 0, 1, char(0xC1), 0, 0, char(0xE1), 0, char(0xF0), 0};
    // Each stream entry is five bytes: its type, its PID over two bytes and two bytes giving it no
    // descriptors.
    for (auto [type, pid] : streams) fields += {char(type), char(0xE0 | (pid >> 8)), char(pid & 0xFF), char(0xF0), 0};
    return TsPacket(pmtPid, true, Section(fields));
}

std::string Pes(int pid, int streamId, std::uint64_t pts, const std::string& payload) {
    // The 33-bit stamp is spread over five bytes, with the lowest bit set in bytes 0, 2 and 4.
    const std::string stamp = {char(0x21 | ((pts >> 29) & 0x0E)), char(pts >> 22), char(((pts >> 14) & 0xFE) | 1),
                               char(pts >> 7), char(((pts << 1) & 0xFE) | 1)};
    // The PES length counts the three header bytes after it, the stamp and the payload, not the
    // six bytes before it.
    const std::size_t length = 3 + stamp.size() + payload.size();
    const std::string pes = std::string("\0\0\1", 3) + char(streamId) + char(length >> 8) + char(length & 0xFF) +
                            char(0x80) + char(0x80) + char(5) + stamp + payload;
    std::string out;
    // Cut into 184-byte pieces, one packet each, only the first marked as a start. Four frames of
    // 150 to 153 bytes (606) make a 620-byte PES, so four packets, the last mostly stuffing.
    for (std::size_t at = 0; at < pes.size(); at += 184) out += TsPacket(pid, at == 0, pes.substr(at, 184));
    return out;
}

// Collects what a SegmentAudio gives, recording each title with the number of audio bytes given
// before it.
struct Events {
    std::string audio;
    std::vector<std::pair<std::size_t, std::string>> titles;  // at audio offsets
    // The handlers hold this, so the Events must outlive any reader built with them.
    SegmentSink Sink() {
        return {[this](const char* d, std::size_t n) { audio.append(d, n); },
                [this](const std::string& t) { titles.push_back({audio.size(), t}); }};
    }
};

TEST(SegmentAudio, PackedAudioLosesOnlyItsTagsAndEachTitleComesAtItsFrame) {
    const std::string timestamp = Tag(4, Frame4("PRIV", std::string("com.apple.streaming.transportStreamTimestamp\0\0\0\0\0\0\0\0\0", 53)));
    const std::string song = Tag(4, Frame4("TIT2", "\3Next"));
    std::string frames[4];
    // Frames of 100 to 103 bytes, each with its own fill, so a lost, repeated or misordered frame
    // shows.
    for (int i = 0; i < 4; ++i) frames[i] = AdtsFrame(100 + i, char('a' + i));
    Events events;
    SegmentAudio reader(events.Sink());
    // The last frame runs on into the next segment.
    EXPECT_EQ(reader.Read(timestamp + frames[0] + frames[1] + song + frames[2] + frames[3].substr(0, 50)),
              SegmentVerdict::Audio);
    // The 50 bytes left at the end of the first Read are held back and completed by the second, so
    // frame 3 comes out whole.
    EXPECT_EQ(reader.Read(frames[3].substr(50) + frames[0]), SegmentVerdict::Audio);
    // Both tags are removed and every frame byte stays.
    EXPECT_EQ(events.audio, frames[0] + frames[1] + frames[2] + frames[3] + frames[0]);
    ASSERT_EQ(events.titles.size(), 1u);
    // The title comes where its tag stood, after frames 0 and 1: offset 100 + 101 = 201.
    EXPECT_EQ(events.titles[0], (std::pair<std::size_t, std::string>{frames[0].size() + frames[1].size(), "Next"}));
    // A reader with empty handlers still classifies its input: a web page is not audio.
    EXPECT_EQ(SegmentAudio({}).Read("<!DOCTYPE html><html><body>Not found</body></html>"), SegmentVerdict::NotAudio);
}

TEST(SegmentAudio, ATransportStreamGivesItsAdtsFramesWithTimedTitlesAtTheirFrame) {
    // Two PES packets of four frames each (1024 samples at 44.1 kHz: 2090 ticks of 90 kHz a
    // frame); the title is timed for the sixth frame.
    std::vector<std::string> frames;
    for (int i = 0; i < 8; ++i) frames.push_back(AdtsFrame(150 + i, char('a' + i)));
    auto four = [&](int from) { return frames[from] + frames[from + 1] + frames[from + 2] + frames[from + 3]; };
    const std::uint64_t start = 900000;
    // 92,160,000 / 44,100 truncates to 2089 ticks.
    const std::uint64_t frameTicks = 1024 * 90000 / 44100;
    const std::string id3 = Tag(4, Frame4("TPE1", "\3Band") + Frame4("TIT2", "\3Song"));
    // The program map puts the audio on PID 0x100 and the tags on 0x102. The tag PES is sent
    // before the second audio PES but timed inside it, and that PES starts one tick after four
    // frames' worth.
    const std::string ts = Pat(0x1000) + Pmt(0x1000, {{0x0F, 0x100}, {0x15, 0x102}}) + Pes(0x100, 0xC0, start, four(0)) +
                           Pes(0x102, 0xBD, start + 5 * frameTicks, id3) + Pes(0x100, 0xC0, start + 4 * frameTicks + 1, four(4));
    Events events;
    SegmentAudio reader(events.Sink());
    EXPECT_EQ(reader.Read(ts), SegmentVerdict::Audio);
    // Only the ADTS frames reach the audio, in order; PES headers and the tag do not.
    EXPECT_EQ(events.audio, four(0) + four(4));
    ASSERT_EQ(events.titles.size(), 1u);
    std::size_t sixth = 0;
    for (int i = 0; i < 5; ++i) sixth += frames[i].size();
    // The sixth frame's computed stamp is start + 5 × 2089 + 1, one tick after the title's, and
    // the title is expected at that frame's offset: 150 + 151 + 152 + 153 + 154 = 760.
    EXPECT_EQ(events.titles[0], (std::pair<std::size_t, std::string>{sixth, "Band - Song"}));

    // A later segment without a program map keeps the one before.
    Events more;
    SegmentAudio again(more.Sink());
    // A segment holding only the tables, with no audio bytes, still gets the Audio verdict.
    EXPECT_EQ(again.Read(Pat(0x1000) + Pmt(0x1000, {{0x0F, 0x100}})), SegmentVerdict::Audio);
    // This segment has no tables; its PES is found through the map the reader kept from the first
    // Read.
    EXPECT_EQ(again.Read(Pes(0x100, 0xC0, start, four(0))), SegmentVerdict::Audio);
    EXPECT_EQ(more.audio, four(0));
}

TEST(SegmentAudio, TransportStreamsWithoutAudioWeCanCutAreRefused) {
    // The PES on 0x101 carries the same ADTS frame in every case, so the verdict follows from the
    // program map alone.
    const struct {
        std::vector<std::pair<int, int>> streams;
        SegmentVerdict verdict;
    } cases[] = {
        {{{0x1B, 0x100}}, SegmentVerdict::NotAudio},               // H.264 video alone
        {{{0x11, 0x101}}, SegmentVerdict::OtherCodec},             // LATM AAC
        {{{0x1B, 0x100}, {0x03, 0x101}}, SegmentVerdict::Audio},   // video and MPEG audio
    };
    for (const auto& c : cases) {
        const std::string ts = Pat(0x1000) + Pmt(0x1000, c.streams) + Pes(0x101, 0xC0, 0, AdtsFrame(100, 'x'));
        EXPECT_EQ(SegmentAudio({}).Read(ts), c.verdict);
    }
}

}  // namespace
}  // namespace wt
