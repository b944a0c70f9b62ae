// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/hls/SegmentAudio.h"

#include "engine/AudioFrames.h"
#include "engine/hls/Id3Tag.h"

#include <algorithm>

namespace wt {

namespace {

std::optional<FrameHeader> FrameAt(const std::uint8_t* p, std::size_t size) {
    if (auto aac = ParseFrameHeader(AudioKind::Aac, p, size)) return aac;
    return ParseFrameHeader(AudioKind::Mp3, p, size);
}

// Whether time stamp a is at or after b, across the 33-bit wrap.
bool AtOrAfter(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t kMask = (std::uint64_t(1) << 33) - 1;
    return ((a - b) & kMask) < (std::uint64_t(1) << 32);
}

}  // namespace

SegmentVerdict SegmentAudio::Read(const std::string& bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (TsDemuxer::LooksLikeTs(data, bytes.size())) return ReadTs(data, bytes.size());
    return ReadPacked(data, bytes.size());
}

SegmentVerdict SegmentAudio::ReadPacked(const std::uint8_t* data, std::size_t size) {
    // Nothing of a segment without a single frame goes on (a web page, a video).
    if (WalkPacked(data, size, false) == 0) return SegmentVerdict::NotAudio;
    WalkPacked(data, size, true);
    return SegmentVerdict::Audio;
}

std::size_t SegmentAudio::WalkPacked(const std::uint8_t* data, std::size_t size, bool emit) {
    // Frames and tags one after the other; bytes that are neither go on as they are (the
    // frame cutter after us finds the frames again), so nothing but the tags is taken out.
    std::size_t frames = 0, runStart = 0, at = 0;
    auto flush = [&](std::size_t end) {
        if (emit && end > runStart && sink_.audio) sink_.audio(reinterpret_cast<const char*>(data + runStart), end - runStart);
    };
    while (at < size) {
        if (const std::size_t tag = Id3TagSize(data + at, size - at)) {
            flush(at);
            if (emit && sink_.title) {
                const std::string title = Id3Title(data + at, size - at);
                if (!title.empty()) sink_.title(title);
            }
            at += std::min(tag, size - at);
            runStart = at;
            continue;
        }
        if (auto frame = FrameAt(data + at, size - at); frame && frame->length > 0) {
            // A frame that runs past the segment's end goes on in the next one.
            if (frame->length <= size - at) ++frames;
            at += std::min(frame->length, size - at);
            continue;
        }
        ++at;
    }
    flush(size);
    return frames;
}

SegmentVerdict SegmentAudio::ReadTs(const std::uint8_t* data, std::size_t size) {
    if (!demuxer_) {
        demuxer_ = std::make_unique<TsDemuxer>(
            [this](const std::uint8_t* p, std::size_t n, std::optional<std::uint64_t> pts) {
                audio_.push_back({pts.value_or(audio_.empty() ? 0 : audio_.back().pts), {p, p + n}});
            },
            [this](const std::uint8_t* p, std::size_t n, std::optional<std::uint64_t> pts) {
                const std::string title = Id3Title(p, n);
                if (title.empty()) return;
                if (pts) metadata_.push_back({*pts, {title.begin(), title.end()}});
                else untimedTitles_.push_back(title);
            });
    }
    audio_.clear();
    metadata_.clear();
    untimedTitles_.clear();
    demuxer_->Feed(data, size);
    demuxer_->Flush();
    const auto codec = demuxer_->AudioCodec();
    if (codec == TsDemuxer::Codec::Other) return SegmentVerdict::OtherCodec;
    if (!codec || codec == TsDemuxer::Codec::None) return SegmentVerdict::NotAudio;
    for (const auto& title : untimedTitles_)
        if (sink_.title) sink_.title(title);
    // A title applies from the first frame at or after its time stamp: the PES packets are
    // split into their frames, each with its time from the packet's stamp and the frames before.
    std::size_t next = 0;
    std::stable_sort(metadata_.begin(), metadata_.end(), [](const Timed& a, const Timed& b) { return a.pts < b.pts; });
    auto announce = [&](std::uint64_t pts) {
        for (; next < metadata_.size() && AtOrAfter(pts, metadata_[next].pts); ++next)
            if (sink_.title) sink_.title(std::string(metadata_[next].bytes.begin(), metadata_[next].bytes.end()));
    };
    for (const auto& pes : audio_) {
        const std::uint8_t* p = pes.bytes.data();
        const std::size_t n = pes.bytes.size();
        std::size_t at = 0, runStart = 0;
        double seconds = 0;
        while (at < n) {
            const auto frame = FrameAt(p + at, n - at);
            if (!frame || frame->length == 0) {
                ++at;
                continue;
            }
            const std::uint64_t pts = pes.pts + static_cast<std::uint64_t>(seconds * 90000.0 + 0.5);
            if (next < metadata_.size() && AtOrAfter(pts, metadata_[next].pts)) {
                if (at > runStart && sink_.audio) sink_.audio(reinterpret_cast<const char*>(p + runStart), at - runStart);
                runStart = at;
                announce(pts);
            }
            seconds += FrameSeconds(*frame);
            at += std::min(frame->length, n - at);
        }
        if (n > runStart && sink_.audio) sink_.audio(reinterpret_cast<const char*>(p + runStart), n - runStart);
    }
    // Titles timed after the segment's last frame apply from the next segment on.
    for (; next < metadata_.size(); ++next)
        if (sink_.title) sink_.title(std::string(metadata_[next].bytes.begin(), metadata_[next].bytes.end()));
    return SegmentVerdict::Audio;
}

}  // namespace wt
