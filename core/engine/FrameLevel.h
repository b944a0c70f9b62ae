// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How loud a compressed frame is, read from what the encoder wrote rather than by decoding
// it: enough to find the quiet gap between two songs near a title change, at the cost of a
// few bit reads per frame.
//
// The level is on a decibel-like scale, 0 for digital silence: MPEG layer III gives the
// largest global gain of the frame's granules and channels (a quantiser step, 4 steps to
// 6 dB; a granule that codes nothing is silent); AAC in ADTS, whose encoders keep a fixed
// gain for silence, gives the size of the frame's payload (silence costs a few bytes, music
// hundreds).
#include "engine/AudioFrames.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace wt {

// The frame's level, or none when it cannot be read (other layers, a frame too short for
// its side information).
std::optional<int> FrameLevel(AudioKind kind, const std::uint8_t* frame, std::size_t size);

}  // namespace wt
