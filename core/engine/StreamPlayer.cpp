// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/StreamPlayer.h"

#include "engine/AudioDecoder.h"
#include "engine/IcyParser.h"
#include "engine/IcyStream.h"
#include "engine/StationReceiver.h"
#include "platform/FileSystem.h"
#include "platform/TextEncoding.h"

#include <memory>
#include <vector>

namespace wt {

StreamPlayer::StreamPlayer(Dispatcher& dispatcher) : dispatcher_(dispatcher) {}

StreamPlayer::~StreamPlayer() { Stop(); }

// Any earlier thread must have been joined by Stop first, since assigning to a joinable
// std::thread ends the program.
void StreamPlayer::PlayUrl(const std::string& url) {
    thread_ = std::thread([this, url] { Run(url, false); });
}

void StreamPlayer::PlayFile(const std::string& path) {
    thread_ = std::thread([this, path] { Run(path, true); });
}

// Run checks stop_ between blocks and through stopRequested, so the join returns once the read or
// decode in progress returns.
void StreamPlayer::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

void StreamPlayer::Run(const std::string& source, bool isFile) {
    std::string lastTitle;
    // Only a title that differs from the one shown before is sent, so a station repeating its
    // metadata raises OnTitle once.
    auto showTitle = [&](const std::string& shown) {
        if (shown == lastTitle) return;
        lastTitle = shown;
        dispatcher_.Synchronize([this, &shown] {
            if (OnTitle) OnTitle(shown);
        });
    };
    if (isFile) {
        // A song file, perhaps still growing under a rip: what has been written so far plays.
        auto decoder = MakeDecoderForStream({}, nullptr);
        std::unique_ptr<OpenFile> in;
        std::vector<char> block(64 * 1024);
        std::int64_t offset = 0;
        // A file that cannot be opened plays nothing, but Finish and finished_ still follow.
        if (RealFileSystem().Open(source, OpenMode::Read, &in).ok()) {
            while (!stop_) {
                std::size_t got = 0;
                // Each block is read at an explicit offset. A read of zero bytes means the end of
                // what has been written so far, so a file still growing plays only up to that
                // point.
                if (!in->ReadAt(offset, block.data(), block.size(), &got).ok() || got == 0) break;
                offset += static_cast<std::int64_t>(got);
                if (!decoder->Feed(block.data(), got, frames_, stop_)) break;
            }
            static_cast<void>(in->Close());  // read only: nothing to lose
        }
        // Finish runs whether the loop ended at the end of the file, on a failed feed or on stop_.
        decoder->Finish(frames_, stop_);
        finished_ = true;
        return;
    }
    std::unique_ptr<AudioDecoder> decoder;
    bool failed = false;
    IcyStreamHandlers handlers;
    // Each connection gets a new decoder chosen by its Content-Type, replacing the one before.
    handlers.onConnected = [&](const std::string& contentType) {
        // An Ogg stream's titles are in the stream.
        decoder = MakeDecoderForStream(contentType, [&](const std::string& title) { showTitle(title); });
    };
    handlers.onAudio = [&](const char* data, std::size_t size) {
        // Audio that arrives with no connection announced gets a decoder chosen without a
        // Content-Type.
        if (!decoder) decoder = MakeDecoderForStream({}, showTitle);
        // A failed feed is never retried. stopRequested sees the flag, so the receiver ends the
        // connection.
        if (!failed && !decoder->Feed(data, size, frames_, stop_)) failed = true;
    };
    handlers.onMeta = [&](const std::string& text) {
        auto title = ExtractStreamTitle(text);
        if (title) showTitle(DecodeText(*title));
    };
    handlers.stopRequested = [this, &failed] { return stop_.load() || failed; };
    StationReceiver().Receive(source, handlers);
    // OnFailure is raised only when no frame was decoded. stop_ is checked again on the GUI thread
    // because Stop may be called while the call waits.
    if (!stop_ && frames_ == 0) {
        dispatcher_.Synchronize([this] {
            if (OnFailure && !stop_) OnFailure();
        });
    }
    finished_ = true;
}

}  // namespace wt
