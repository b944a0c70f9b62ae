// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/StationReceiver.h"

#include "engine/StreamKind.h"

namespace wt {

namespace {
// Bytes that tell a playlist from audio.
constexpr std::size_t kSniffBytes = 64;

// A playlist's text starts with "#EXTM3U", perhaps after a byte order mark and white space.
bool MayStartPlaylist(char first) {
    return first == '#' || first == '\xEF' || first == ' ' || first == '\t' || first == '\r' || first == '\n';
}
}  // namespace

IcyStreamOutcome StationReceiver::Receive(const std::string& url, const IcyStreamHandlers& handlers,
                                          const IcyStreamOptions& options) {
    if (!hls_ && IsHlsAddress(url)) hls_ = true;
    if (!hls_) {
        IcyStreamOutcome outcome = ReceiveIcy(url, handlers, options);
        if (!hls_) return outcome;
    }
    return ReceiveHlsStream(url, handlers, options, resume_);
}

IcyStreamOutcome StationReceiver::ReceiveIcy(const std::string& url, const IcyStreamHandlers& handlers,
                                             const IcyStreamOptions& options) {
    // The answer's type and first bytes are held back until they tell a playlist (which is
    // then fetched again as HLS) from a stream.
    std::string contentType, sniffed;
    bool connected = false, decided = false;
    auto pass = [&] {
        decided = true;
        if (connected && handlers.onConnected) handlers.onConnected(contentType);
        if (!sniffed.empty() && handlers.onAudio) handlers.onAudio(sniffed.data(), sniffed.size());
        sniffed.clear();
    };
    IcyStreamHandlers held = handlers;
    held.onConnected = [&](const std::string& type) {
        connected = true;
        contentType = type;
        if (IsPlaylistAnswer(type, {})) hls_ = true;
    };
    held.onAudio = [&](const char* data, std::size_t size) {
        if (decided) {
            if (handlers.onAudio) handlers.onAudio(data, size);
            return;
        }
        sniffed.append(data, size);
        if (IsPlaylistAnswer(contentType, sniffed)) hls_ = true;
        else if (sniffed.size() >= kSniffBytes || !MayStartPlaylist(sniffed.front())) pass();
    };
    held.stopRequested = [&] { return hls_ || (handlers.stopRequested && handlers.stopRequested()); };
    IcyStreamOutcome outcome = ReceiveIcyStream(url, held, options);
    if (!hls_ && !decided) pass();
    return outcome;
}

}  // namespace wt
