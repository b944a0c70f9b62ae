// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The audio of an MPEG transport stream (the segments of most HLS stations): the first audio
// stream its program map names, AAC in ADTS or MPEG audio, handed on as the elementary stream
// bytes without re-encoding, and the ID3 timed metadata stream beside it. Each is handed on a
// PES packet at a time with its presentation time stamp (90 kHz). Sections are read when they
// fit in one packet, as every muxer writes the PAT and PMT; any bytes are safe, and a PES
// packet larger than kMaxPesBytes is dropped.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace wt {

class TsDemuxer {
public:
    static constexpr std::size_t kPacketBytes = 188;
    static constexpr std::size_t kMaxPesBytes = 1024 * 1024;

    enum class Codec { None, Aac, MpegAudio, Other };
    using PesSink = std::function<void(const std::uint8_t* data, std::size_t size, std::optional<std::uint64_t> pts)>;

    TsDemuxer(PesSink audio, PesSink metadata);

    // Whole packets are read as they complete; a partial one waits for the next call.
    void Feed(const std::uint8_t* data, std::size_t size);
    // Hands on the PES packets in progress (a segment ends with its last one).
    void Flush();

    // The program's audio, once its map has been read: Other when it names audio of a kind
    // that has no ADTS or MPEG framing (LATM AAC, AC-3 ...), None when it names no audio.
    std::optional<Codec> AudioCodec() const { return codec_; }
    std::size_t Packets() const { return packets_; }

    // Whether the bytes look like a transport stream: packets in step at the start.
    static bool LooksLikeTs(const std::uint8_t* data, std::size_t size);

private:
    struct Pes {
        std::vector<std::uint8_t> bytes;
        bool overflow = false;
    };
    void Packet(const std::uint8_t* p);
    void Section(int pid, const std::uint8_t* payload, std::size_t size);
    void EndPes(Pes& pes, const PesSink& sink);

    PesSink audio_, metadata_;
    std::vector<std::uint8_t> partial_;
    int pmtPid_ = -1;
    int audioPid_ = -1;
    int metadataPid_ = -1;
    std::optional<Codec> codec_;
    Pes audioPes_, metadataPes_;
    std::size_t packets_ = 0;
};

}  // namespace wt
