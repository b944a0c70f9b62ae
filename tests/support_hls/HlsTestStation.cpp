// SPDX-License-Identifier: GPL-3.0-or-later
#include "HlsTestStation.h"

#include <algorithm>

namespace wt::test {

// Until the handler is installed here, the server answers from its routes, none of which this
// class sets, so any request gets 404. After that, every request goes through Answer.
HlsTestStation::HlsTestStation(std::vector<HlsTestSegment> segments, std::string extension, std::size_t window)
    : segments_(std::move(segments)), extension_(std::move(extension)), window_(window) {
    server_.SetHandler([this](const RecordedRequest& request) { return Answer(request); });
}

void HlsTestStation::HoldAt(std::size_t first) {
    std::lock_guard<std::mutex> lock(mutex_);
    holdAt_ = first;
}

void HlsTestStation::Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    // first_ never reaches SIZE_MAX, so this value means no hold.
    holdAt_ = SIZE_MAX;
}

std::size_t HlsTestStation::PlaylistRequests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return playlistRequests_;
}

std::map<std::size_t, int> HlsTestStation::SegmentFetches() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return fetches_;
}

// Runs on the server's connection threads, so the whole answer is built under mutex_ while tests
// read the counters from another thread. The master list names three variants; only the relative
// live/audio.m3u8 leads back to this station.
ScriptedResponse HlsTestStation::Answer(const RecordedRequest& request) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string& target = request.target;
    if (target == "/master.m3u8") {
        return ScriptedResponse::Ok("#EXTM3U\n"
                                    "#EXT-X-STREAM-INF:BANDWIDTH=900000,CODECS=\"avc1.42e00a,mp4a.40.2\"\n"
                                    "video.m3u8\n"
                                    "#EXT-X-STREAM-INF:BANDWIDTH=64000,CODECS=\"mp4a.40.2\"\n"
                                    "live/audio.m3u8\n"
                                    "#EXT-X-STREAM-INF:BANDWIDTH=32000,CODECS=\"mp4a.40.5\"\n"
                                    "live/low.m3u8\n",
                                    "application/vnd.apple.mpegurl");
    }
    if (target == "/live/audio.m3u8") {
        ++playlistRequests_;
        // The first request shows the first window; each later one moves it on by a segment.
        if (started_ && first_ != holdAt_ && first_ + window_ < segments_.size()) ++first_;
        started_ = true;
        std::string list = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:1\n#EXT-X-MEDIA-SEQUENCE:" +
                           std::to_string(first_) + "\n";
        // The media sequence is first_, so each segment's sequence number equals its index.
        for (std::size_t i = first_; i < std::min(first_ + window_, segments_.size()); ++i) {
            if (segments_[i].discontinuity) list += "#EXT-X-DISCONTINUITY\n";
            // Relative names resolve against /live/, so segment i is fetched as
            // /live/seg<i><extension>.
            list += "#EXTINF:1.0," + segments_[i].extinf + "\nseg" + std::to_string(i) + extension_ + "\n";
        }
        return ScriptedResponse::Ok(list, "application/vnd.apple.mpegurl");
    }
    const std::string prefix = "/live/seg";
    if (target.rfind(prefix, 0) == 0) {
        // stoul reads only the leading digits, so any extension after the index is accepted. An
        // index past the list falls through to 404 without being counted.
        const std::size_t index = std::stoul(target.substr(prefix.size()));
        if (index < segments_.size()) {
            ++fetches_[index];
            // ".ts" is served as video/mp2t; every other extension, ".mp3" included, as audio/aac.
            return ScriptedResponse::Ok(segments_[index].bytes, extension_ == ".ts" ? "video/mp2t" : "audio/aac");
        }
    }
    return ScriptedResponse::Status(404, "Not Found");
}

}  // namespace wt::test
