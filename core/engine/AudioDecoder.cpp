// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/AudioDecoder.h"

#include "engine/FrameCutter.h"
#include "engine/StreamKind.h"

namespace wt {

// The output is reopened when there is none yet or when the rate or channel count changes. The
// byte count is frames × channels × 2: 1152 stereo frames give 4608 bytes.
void PcmSink::Play(const std::int16_t* samples, std::size_t frames, long rate, int channels) {
    if (!output_ || rate != rate_ || channels != channels_) {
        output_.reset();  // the old output plays out first
        output_ = OpenAudioOutput(rate, channels);
        rate_ = rate;
        channels_ = channels;
    }
    output_->Write(samples, frames * static_cast<std::size_t>(channels) * sizeof(std::int16_t));
}

namespace {

// Holds the first bytes until they show the stream's kind, then hands all to its decoder.
class SniffingDecoder : public AudioDecoder {
public:
    SniffingDecoder(std::string contentType, InBandTitle titles)
        : contentType_(std::move(contentType)), titles_(std::move(titles)) {}

    // Once a decoder is chosen, bytes pass straight through. Before that they collect in first_,
    // and fewer than 4 bytes are simply held.
    bool Feed(const char* data, std::size_t size, std::atomic<long>& frames, const std::atomic<bool>& stop) override {
        if (decoder_) return decoder_->Feed(data, size, frames, stop);
        first_.append(data, size);
        if (first_.size() < 4) return true;
        if (IsOggStream(contentType_, first_)) {
            decoder_ = MakeOggDecoder(titles_);
        } else {
            // Two frames of one stream in a row tell MP3 from AAC (stations mislabel AAC).
            FrameCutter cutter(std::nullopt, [](const char*, std::size_t, std::uint64_t, bool) {});
            // This FrameCutter is used only for Kind(); its callback discards the frames it cuts.
            cutter.Feed(first_.data(), first_.size());
            // Bytes keep collecting until a kind shows or 64 KiB are held; after that anything not
            // found to be AAC goes to MP3.
            if (!cutter.Kind() && first_.size() < kSniffLimit) return true;
            decoder_ = cutter.Kind() == AudioKind::Aac ? MakeAacDecoder() : MakeMp3Decoder();
        }
        // Moving out and then clearing leaves first_ surely empty, and the held bytes are fed
        // exactly once.
        std::string first = std::move(first_);
        first_.clear();
        return decoder_->Feed(first.data(), first.size(), frames, stop);
    }

    // Does nothing when a decoder was already chosen or nothing is held. Otherwise the stream
    // ended before a decision: Ogg is chosen by the same test, anything else goes to MP3 without
    // the frame test.
    void Finish(std::atomic<long>& frames, const std::atomic<bool>& stop) override {
        if (decoder_ || first_.empty()) return;
        decoder_ = IsOggStream(contentType_, first_) ? MakeOggDecoder(titles_) : MakeMp3Decoder();
        decoder_->Feed(first_.data(), first_.size(), frames, stop);
        first_.clear();
    }

private:
    static constexpr std::size_t kSniffLimit = 64 * 1024;
    std::string contentType_;
    InBandTitle titles_;
    std::string first_;
    std::unique_ptr<AudioDecoder> decoder_;
};

}  // namespace

std::unique_ptr<AudioDecoder> MakeDecoderForStream(std::string contentType, InBandTitle titles) {
    return std::make_unique<SniffingDecoder>(std::move(contentType), std::move(titles));
}

}  // namespace wt
