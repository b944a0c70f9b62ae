// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Receives a station, whichever way it sends: an ICY stream (engine/IcyStream.h) or HLS
// (engine/hls/HlsStream.h). An address that names an .m3u8 playlist is HLS from the start;
// any other is asked for an ICY stream, and one whose answer turns out to be a playlist is
// followed as HLS from then on. One receiver per rip: it keeps where the last connection
// left off. Used on one thread at a time.
#include "engine/IcyStream.h"
#include "engine/hls/HlsStream.h"

#include <string>

namespace wt {

class StationReceiver {
public:
    IcyStreamOutcome Receive(const std::string& url, const IcyStreamHandlers& handlers,
                             const IcyStreamOptions& options = {});
    bool IsHls() const { return hls_; }

private:
    IcyStreamOutcome ReceiveIcy(const std::string& url, const IcyStreamHandlers& handlers,
                                const IcyStreamOptions& options);

    bool hls_ = false;
    HlsResume resume_;
};

}  // namespace wt
