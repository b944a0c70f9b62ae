// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/hls/TsDemuxer.h"

#include <algorithm>
#include <utility>

namespace wt {

namespace {

constexpr std::uint8_t kSync = 0x47;

// Stream types of the program map (ISO/IEC 13818-1 table 2-34).
constexpr int kMpeg1Audio = 0x03, kMpeg2Audio = 0x04, kAdtsAac = 0x0F, kLatmAac = 0x11, kMetadataPes = 0x15;
constexpr int kAc3 = 0x81, kEac3 = 0x87;

// Checks the three marker bits that lie between the parts of the stamp.
std::optional<std::uint64_t> PesTimeStamp(const std::uint8_t* p) {
    // 33 bits spread over five bytes, with marker bits between.
    if (!(p[0] & 1) || !(p[2] & 1) || !(p[4] & 1)) return std::nullopt;
    // Bits 32-30 come from p[0] bits 3-1, bits 29-22 from p[1], 21-15 from p[2] bits 7-1, 14-7
    // from p[3] and 6-0 from p[4] bits 7-1.
    return (std::uint64_t(p[0] & 0x0E) << 29) | (std::uint64_t(p[1]) << 22) | (std::uint64_t(p[2] & 0xFE) << 14) |
           (std::uint64_t(p[3]) << 7) | (p[4] >> 1);
}

}  // namespace

TsDemuxer::TsDemuxer(PesSink audio, PesSink metadata) : audio_(std::move(audio)), metadata_(std::move(metadata)) {}

// The first byte must be a sync byte. The bytes at 188 and 376 are checked only when the data
// reaches them, so data holding a single packet passes on one sync byte.
bool TsDemuxer::LooksLikeTs(const std::uint8_t* data, std::size_t size) {
    if (size < kPacketBytes || data[0] != kSync) return false;
    // Two more packets in step when there are that many.
    for (std::size_t at = kPacketBytes; at < std::min(size, 3 * kPacketBytes); at += kPacketBytes)
        if (data[at] != kSync) return false;
    return true;
}

void TsDemuxer::Feed(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 0;
    // A packet split across two Feed calls is completed from the start of this data. When the data
    // is still too short, it waits for more; a completed packet that does not begin with a sync
    // byte is dropped.
    if (!partial_.empty()) {
        const std::size_t take = std::min(size, kPacketBytes - partial_.size());
        partial_.insert(partial_.end(), data, data + take);
        at = take;
        if (partial_.size() < kPacketBytes) return;
        if (partial_[0] == kSync) Packet(partial_.data());
        partial_.clear();
    }
    while (at < size) {
        if (data[at] != kSync) {
            ++at;  // out of step: look for the next sync byte
            continue;
        }
        // A tail shorter than a packet is kept for the next Feed; Flush does not use it.
        if (size - at < kPacketBytes) {
            partial_.assign(data + at, data + size);
            return;
        }
        Packet(data + at);
        at += kPacketBytes;
    }
}

// A PES packet ends only when the next one starts on its PID, so the ones still being gathered are
// handed on here.
void TsDemuxer::Flush() {
    EndPes(audioPes_, audio_);
    EndPes(metadataPes_, metadata_);
}

void TsDemuxer::Packet(const std::uint8_t* p) {
    ++packets_;
    // Reads payload_unit_start, the 13-bit PID and adaptation_field_control from the header.
    const bool unitStart = p[1] & 0x40;
    const int pid = ((p[1] & 0x1F) << 8) | p[2];
    const int adaptation = (p[3] >> 4) & 3;
    if (!(adaptation & 1)) return;  // no payload
    std::size_t start = 4;
    // Skips the adaptation field's length byte and its contents; a length of 183 or more leaves no
    // payload.
    if (adaptation == 3) start += 1 + p[4];
    if (start >= kPacketBytes) return;
    const std::uint8_t* payload = p + start;
    const std::size_t size = kPacketBytes - start;
    // Only a section that starts in this packet is read, so a PAT or PMT spread over several
    // packets is not read.
    if (pid == 0 || pid == pmtPid_) {
        if (unitStart) Section(pid, payload, size);
        return;
    }
    Pes* pes = pid == audioPid_ ? &audioPes_ : pid == metadataPid_ ? &metadataPes_ : nullptr;
    if (!pes) return;
    // A unit start hands on the PES gathered so far on this PID and begins a new one.
    if (unitStart) EndPes(*pes, pid == audioPid_ ? audio_ : metadata_);
    else if (pes->bytes.empty()) return;  // the middle of a packet whose start we missed
    // Once a PES grows too large, the rest of it is dropped; the next unit start discards it in
    // EndPes.
    if (pes->overflow) return;
    if (pes->bytes.size() + size > kMaxPesBytes) {
        pes->overflow = true;
        return;
    }
    pes->bytes.insert(pes->bytes.end(), payload, payload + size);
}

void TsDemuxer::Section(int pid, const std::uint8_t* payload, std::size_t size) {
    // The pointer field gives the bytes to skip before the section begins.
    const std::size_t pointer = payload[0];
    if (1 + pointer + 3 > size) return;
    const std::uint8_t* s = payload + 1 + pointer;
    const std::size_t room = size - 1 - pointer;
    // The 12-bit section_length counts every byte after itself through the CRC. Example: 13 makes
    // a 16-byte section and end = 12. The CRC is not checked.
    const std::size_t sectionLength = ((s[1] & 0x0F) << 8) | s[2];
    // The section's fields and its CRC must lie within this packet.
    if (sectionLength < 9 || 3 + sectionLength > room) return;
    const std::size_t end = 3 + sectionLength - 4;  // before the CRC
    // PAT entries start at byte 8, four bytes each (program number, PID); the first program other
    // than 0 is taken.
    if (pid == 0 && s[0] == 0x00) {
        for (std::size_t at = 8; at + 4 <= end; at += 4) {
            const int program = (s[at] << 8) | s[at + 1];
            if (program == 0) continue;  // the network information table
            pmtPid_ = ((s[at + 2] & 0x1F) << 8) | s[at + 3];
            return;
        }
        return;
    }
    if (pid != pmtPid_ || s[0] != 0x02 || sectionLength < 13) return;
    const std::size_t programInfo = ((s[10] & 0x0F) << 8) | s[11];
    int audioPid = -1, metadataPid = -1;
    std::optional<Codec> codec;
    // Each entry holds a stream type, a PID and an info length; its descriptors are skipped.
    for (std::size_t at = 12 + programInfo; at + 5 <= end;) {
        const int type = s[at];
        const int streamPid = ((s[at + 1] & 0x1F) << 8) | s[at + 2];
        const std::size_t info = ((s[at + 3] & 0x0F) << 8) | s[at + 4];
        at += 5 + info;
        if (type == kMetadataPes) {
            if (metadataPid < 0) metadataPid = streamPid;
            continue;
        }
        // The first ADTS or MPEG audio stream is chosen. LATM, AC-3 and E-AC-3 only mark the codec
        // Other, and a later AAC or MPEG entry still replaces that.
        if (audioPid >= 0) continue;
        if (type == kAdtsAac) codec = Codec::Aac;
        else if (type == kMpeg1Audio || type == kMpeg2Audio) codec = Codec::MpegAudio;
        else if (type == kLatmAac || type == kAc3 || type == kEac3) {
            if (!codec) codec = Codec::Other;
            continue;
        } else {
            continue;
        }
        audioPid = streamPid;
    }
    // A repeated PMT with the same audio PID keeps the PES being gathered. A new PID drops it, and
    // a PMT without audio sets the PID to -1 and the codec to None.
    if (audioPid != audioPid_) audioPes_ = {};
    audioPid_ = audioPid;
    metadataPid_ = metadataPid;
    codec_ = codec.value_or(Codec::None);
}

void TsDemuxer::EndPes(Pes& pes, const PesSink& sink) {
    // Resets the PES before any check, so every early return still leaves it empty.
    Pes done = std::exchange(pes, Pes{});
    const auto& b = done.bytes;
    // The start code 00 00 01 and the 9-byte fixed header are required.
    if (done.overflow || b.size() < 9 || b[0] != 0 || b[1] != 0 || b[2] != 1) return;
    const std::size_t headerData = b[8];
    if (9 + headerData > b.size()) return;
    std::optional<std::uint64_t> pts;
    // A PTS needs its flag, the top bit of byte 7, and at least five header bytes.
    if ((b[7] & 0x80) && headerData >= 5) pts = PesTimeStamp(b.data() + 9);
    std::size_t payloadEnd = b.size();
    // PES_packet_length counts the bytes after byte 6, and 0 means unbounded, so then all gathered
    // bytes are used. Example: 200 gives payloadEnd = 206.
    const std::size_t announced = (std::size_t(b[4]) << 8) | b[5];
    if (announced > 0) payloadEnd = std::min(payloadEnd, 6 + announced);
    // An empty payload is not handed on.
    if (payloadEnd <= 9 + headerData) return;
    if (sink) sink(b.data() + 9 + headerData, payloadEnd - 9 - headerData, pts);
}

}  // namespace wt
