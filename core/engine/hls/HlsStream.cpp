// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/hls/HlsStream.h"

#include "engine/hls/HlsPlaylist.h"
#include "engine/hls/SegmentAudio.h"
#include "net/HttpClient.h"
#include "texts/UserTexts.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

namespace wt {

namespace {

using Clock = std::chrono::steady_clock;

// Segments of a live list a new listener starts with (from the end of the list).
constexpr std::size_t kLiveEdgeSegments = 3;
constexpr auto kWaitSlice = std::chrono::milliseconds(100);

// A failed fetch that ends this connection; the reason in words.
struct FetchFailed {
    std::string reason;
    bool notFound = false;
    bool unreachable = false;
};
// A fetch whose body passed its limit.
struct TooLarge {};
// An address (or a redirect) that is not http or https.
struct ForeignAddress {};

class HlsReceiver {
public:
    HlsReceiver(const IcyStreamHandlers& handlers, const IcyStreamOptions& options, HlsResume& resume)
        : handlers_(handlers), options_(options), resume_(resume),
          reader_({[this](const char* data, std::size_t size) { Audio(data, size); },
                   [this](const std::string& title) {
                       resume_.id3Titles = true;
                       Title(title);
                   }}) {
        net::HttpOptions& http = http_.Defaults();
        http.connectTimeoutMs = options.connectTimeoutMs;
        http.stallTimeoutMs = options.stallSeconds * 1000;
        http.abort = [this] { return Stop(); };
    }

    IcyStreamOutcome Run(const std::string& url);

private:
    bool Stop() const { return handlers_.stopRequested && handlers_.stopRequested(); }
    void Tick() {
        if (handlers_.onTick) handlers_.onTick();
    }
    void Audio(const char* data, std::size_t size) {
        segmentAudio_.append(data, size);
        if (handlers_.onAudio) handlers_.onAudio(data, size);
    }
    void Title(const std::string& title) {
        if (handlers_.onMeta) handlers_.onMeta("StreamTitle='" + title + "';");
    }
    std::string Fetch(const std::string& url, std::size_t limit);
    HlsPlaylist FetchPlaylist(const std::string& url);
    // Waits ms, ending early when asked to stop; false then.
    bool Wait(long ms);
    IcyStreamOutcome Follow(const std::string& mediaUrl, HlsPlaylist list);

    const IcyStreamHandlers& handlers_;
    const IcyStreamOptions& options_;
    HlsResume& resume_;
    net::HttpClient http_;
    SegmentAudio reader_;
    std::string segmentAudio_;
    bool connected_ = false;
};

std::string HlsReceiver::Fetch(const std::string& url, std::size_t limit) {
    std::string body;
    bool tooLarge = false;
    try {
        http_.Get(url, [&](std::string_view bytes) {
            if (body.size() + bytes.size() > limit) {
                tooLarge = true;
                return false;
            }
            body.append(bytes);
            return true;
        });
    } catch (const net::HttpError& error) {
        if (tooLarge) throw TooLarge{};
        // A redirect to another scheme (file://, ftp:// ...) is refused by the transfer itself.
        if (error.Kind() == net::HttpErrorKind::BadUrl) throw ForeignAddress{};
        throw FetchFailed{error.what(), error.Kind() == net::HttpErrorKind::HttpStatus &&
                                            (error.Status() == 404 || error.Status() == 410),
                          error.Kind() == net::HttpErrorKind::Connect};
    }
    return body;
}

HlsPlaylist HlsReceiver::FetchPlaylist(const std::string& url) {
    HlsPlaylist list = ParseHlsPlaylist(Fetch(url, kHlsMaxPlaylistBytes));
    if (list.tooLong) throw TooLarge{};
    return list;
}

bool HlsReceiver::Wait(long ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    auto tick = Clock::now();
    while (Clock::now() < until) {
        if (Stop()) return false;
        std::this_thread::sleep_for(std::min<Clock::duration>(kWaitSlice, until - Clock::now()));
        if (Clock::now() - tick >= std::chrono::seconds(1)) {
            tick = Clock::now();
            Tick();
        }
    }
    return !Stop();
}

IcyStreamOutcome HlsReceiver::Run(const std::string& url) {
    if (!net::IsHttpUrl(url)) return {IcyStreamResult::BadUrl, "not an http or https address"};
    try {
        HlsPlaylist list = FetchPlaylist(url);
        std::string mediaUrl = url;
        if (!list.isPlaylist) return {IcyStreamResult::Refused, texts::kRefusedHlsNoAudio};
        if (list.isMaster) {
            const std::string chosen = ChooseAudioUri(list);
            if (chosen.empty()) return {IcyStreamResult::Refused, texts::kRefusedPlaylist};
            mediaUrl = ResolveHlsUri(url, chosen);
            if (!net::IsHttpUrl(mediaUrl)) return {IcyStreamResult::Refused, texts::kRefusedHlsAddress};
            list = FetchPlaylist(mediaUrl);
            if (list.isMaster) return {IcyStreamResult::Refused, texts::kRefusedHlsNested};
        }
        if (!list.isMedia) return {IcyStreamResult::Refused, texts::kRefusedPlaylist};
        return Follow(mediaUrl, std::move(list));
    } catch (const TooLarge&) {
        return {IcyStreamResult::Refused, texts::kRefusedHlsPlaylistSize};
    } catch (const ForeignAddress&) {
        return {IcyStreamResult::Refused, texts::kRefusedHlsAddress};
    } catch (const FetchFailed& failed) {
        if (Stop()) return {IcyStreamResult::Stopped, {}};
        return {connected_ ? IcyStreamResult::Ended : IcyStreamResult::ConnectFailed, failed.reason,
                failed.unreachable};
    }
}

IcyStreamOutcome HlsReceiver::Follow(const std::string& mediaUrl, HlsPlaylist list) {
    // Where to begin: after the segment the last connection ended with, when the list still
    // holds the one after it; otherwise near the live end (or at the start of a list that has
    // ended).
    std::optional<std::uint64_t> last;  // the last segment handed on
    const bool resumes = resume_.any && resume_.mediaUrl == mediaUrl && !list.segments.empty() &&
                         resume_.lastSequence + 1 >= list.segments.front().sequence &&
                         resume_.lastSequence <= list.segments.back().sequence;
    if (resumes) {
        last = resume_.lastSequence;
    } else {
        const std::size_t skip = list.endList ? 0 : list.segments.size() - std::min(list.segments.size(), kLiveEdgeSegments);
        if (skip > 0) last = list.segments[skip - 1].sequence;
        resume_.lastAudio.clear();
    }
    resume_.mediaUrl = mediaUrl;
    bool replayPending = resumes && !resume_.lastAudio.empty();
    int stalledReloads = 0;
    for (;;) {
        if (!list.keyMethod.empty()) return {IcyStreamResult::Refused, texts::RefusedHlsEncrypted(list.keyMethod)};
        if (list.initSection || list.byteRanges) return {IcyStreamResult::Refused, texts::kRefusedHlsMp4};
        if (!connected_) {
            connected_ = true;
            if (handlers_.onConnected) handlers_.onConnected({});
        }
        // A list that has moved past the segment after ours: the audio between is lost.
        if (last && !list.segments.empty() && list.segments.front().sequence > *last + 1) {
            resume_.any = false;
            return {IcyStreamResult::Ended, "segments were missed"};
        }
        bool moved = false;
        for (const HlsSegment& segment : list.segments) {
            if (Stop()) return {IcyStreamResult::Stopped, {}};
            if (last && segment.sequence <= *last) continue;
            const std::string segmentUrl = ResolveHlsUri(mediaUrl, segment.uri);
            if (!net::IsHttpUrl(segmentUrl)) return {IcyStreamResult::Refused, texts::kRefusedHlsAddress};
            std::string bytes;
            try {
                bytes = Fetch(segmentUrl, kHlsMaxSegmentBytes);
            } catch (const TooLarge&) {
                return {IcyStreamResult::Refused, texts::RefusedHlsSegmentSize(int(kHlsMaxSegmentBytes >> 20))};
            } catch (const FetchFailed& failed) {
                // A segment that has left the server's window is gone for good: the next one.
                if (!failed.notFound) throw;
            }
            last = segment.sequence;
            moved = true;
            if (bytes.empty()) continue;
            if (replayPending) {
                // The audio the last connection ended with, again, just before the audio that
                // follows it: what the replay filter looks for at the start of a connection. A
                // connection that brings nothing new hands on nothing (and counts as failed).
                replayPending = false;
                if (handlers_.onAudio) handlers_.onAudio(resume_.lastAudio.data(), resume_.lastAudio.size());
            }
            if (segment.discontinuity) reader_.Discontinuity();
            if (!segment.title.empty() && !resume_.id3Titles) Title(segment.title);
            segmentAudio_.clear();
            const SegmentVerdict verdict = reader_.Read(bytes);
            if (verdict == SegmentVerdict::OtherCodec) return {IcyStreamResult::Refused, texts::kRefusedHlsCodec};
            if (verdict == SegmentVerdict::NotAudio) return {IcyStreamResult::Refused, texts::kRefusedHlsNoAudio};
            resume_.lastAudio = std::move(segmentAudio_);
            resume_.lastSequence = *last;
            resume_.any = true;
            Tick();
        }
        if (list.endList) return {IcyStreamResult::Ended, "the playlist ended"};
        stalledReloads = moved ? 0 : stalledReloads + 1;
        if (stalledReloads >= kHlsStalledReloads) return {IcyStreamResult::Ended, "the playlist stopped moving"};
        const long target = std::max(list.targetSeconds, 1L) * 1000;
        const long pause = options_.playlistReloadMs > 0 ? options_.playlistReloadMs : moved ? target : target / 2;
        if (!Wait(pause)) return {IcyStreamResult::Stopped, {}};
        list = FetchPlaylist(mediaUrl);
        if (!list.isMedia) return {IcyStreamResult::Ended, "the playlist is no longer a media playlist"};
    }
}

}  // namespace

IcyStreamOutcome ReceiveHlsStream(const std::string& url, const IcyStreamHandlers& handlers,
                                  const IcyStreamOptions& options, HlsResume& resume) {
    HlsReceiver receiver(handlers, options, resume);
    return receiver.Run(url);
}

}  // namespace wt
