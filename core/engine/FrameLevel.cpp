// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/FrameLevel.h"

#include <cmath>

namespace wt {

namespace {

// Reads bits most significant first; reading past the end yields nothing.
class Bits {
public:
    Bits(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::optional<unsigned> Read(unsigned count) {
        // A read that would pass the end returns none and leaves the position where it was.
        if (bit_ + count > size_ * 8) return std::nullopt;
        unsigned value = 0;
        for (unsigned i = 0; i < count; ++i, ++bit_) value = (value << 1) | ((data_[bit_ / 8] >> (7 - bit_ % 8)) & 1u);
        return value;
    }
    bool Skip(unsigned count) {
        // Skip moves the position even past the end and only reports it; later reads then fail.
        bit_ += count;
        return bit_ <= size_ * 8;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t bit_ = 0;
};

std::optional<int> Mp3Level(const std::uint8_t* p, std::size_t size) {
    if (((p[1] >> 1) & 3) != 1) return std::nullopt;  // not layer III
    const bool mpeg1 = ((p[1] >> 3) & 3) == 3;
    const bool crc = (p[1] & 1) == 0;
    // Channel mode 3 is single channel; every other mode codes two channels.
    const unsigned channels = (p[3] >> 6) == 3 ? 1 : 2;
    const std::size_t start = 4 + (crc ? 2 : 0);
    if (size <= start) return std::nullopt;
    Bits bits(p + start, size - start);
    // main_data_begin, private bits and (MPEG-1) the scale factor selection.
    const unsigned head = mpeg1 ? 9 + (channels == 1 ? 5 : 3) + 4 * channels : 8 + channels;
    if (!bits.Skip(head)) return std::nullopt;
    int gain = 0;
    // MPEG-1 frames hold two granules and the others one. Each granule has one side-information
    // block per channel.
    for (unsigned g = 0; g < (mpeg1 ? 2u : 1u); ++g) {
        for (unsigned c = 0; c < channels; ++c) {
            auto coded = bits.Read(12);  // part2_3_length
            auto global = (bits.Skip(9), bits.Read(8));  // after big_values
            // scale factor compression, the window and table fields, the flags after them.
            if (!coded || !global || !bits.Skip(mpeg1 ? 4 + 1 + 22 + 3 : 9 + 1 + 22 + 2)) return std::nullopt;
            if (*coded > 0 && int(*global) > gain) gain = int(*global);
        }
    }
    // At 1.5 dB per gain step, a global gain of 210 gives 315.
    return gain * 3 / 2;
}

std::optional<int> AacLevel(const std::uint8_t* p, std::size_t size) {
    const std::size_t header = (p[1] & 1) == 0 ? 9 : 7;
    if (size <= header) return 0;
    // The payload bytes after the header, on a log scale: 10 bytes give 40, 100 give 80 and 1000
    // give 120. An empty payload gives 0.
    return int(std::lround(40.0 * std::log10(double(size - header))));
}

}  // namespace

std::optional<int> FrameLevel(AudioKind kind, const std::uint8_t* frame, std::size_t size) {
    if (size < FrameHeaderBytes(kind)) return std::nullopt;
    if (kind == AudioKind::Mp3) return Mp3Level(frame, size);
    if (kind == AudioKind::Aac) return AacLevel(frame, size);
    return std::nullopt;
}

}  // namespace wt
