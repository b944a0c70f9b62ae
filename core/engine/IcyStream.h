// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Receives one station stream over HTTP or HTTPS on the calling thread: asks for ICY
// metadata, strips it from the audio and hands both on as they arrive, woken by the data
// itself (never by a timer, so no stream rate is too high for it). Returns when the
// stream ends, fails, or the caller asks it to stop (checked with every block and at least
// once a second while the station is silent). The transfer is set up as every HTTP request of
// the program is (net/CurlTransfer): http and https only, a few redirects, no proxy from the
// environment. An exception thrown by a handler ends the transfer and is rethrown from
// ReceiveIcyStream once libcurl has returned.
#include <cstddef>
#include <functional>
#include <string>

namespace wt {

struct IcyStreamHandlers {
    // The station answered with a success status; contentType is its Content-Type or "".
    std::function<void(const std::string& contentType)> onConnected;
    // The station's name from its icy-name header, before onConnected; not called without one.
    std::function<void(const std::string& name)> onStationName;
    std::function<void(const char* data, std::size_t size)> onAudio;
    std::function<void(const std::string& metadata)> onMeta;
    std::function<bool()> stopRequested;
    // Called with every block and about once a second while the station is silent.
    std::function<void()> onTick;
};

enum class IcyStreamResult {
    Stopped,        // the caller asked to stop
    BadUrl,         // a scheme other than http/https, or not a valid address: never retried
    ConnectFailed,  // no connection, or an error status
    Ended,          // the stream was received for a while, then ended, broke off or stalled
    Refused,        // what the address leads to can never be ripped: the reason is the status to show
};

struct IcyStreamOutcome {
    IcyStreamResult result;
    std::string reason;  // what went wrong, in words (libcurl's or the HTTP status)
    // No TCP connection could be made (refused, unreachable, timed out): the server is away,
    // not merely refusing the stream.
    bool unreachable = false;
};

struct IcyStreamOptions {
    long connectTimeoutMs = 10000;
    long stallSeconds = 30;  // a connected stream that sends nothing this long is given up
    // A server that accepts the connection but sends no audio this long after it is given up
    // (busy servers leave some of many new listeners waiting for ever).
    long firstByteTimeoutMs = 10000;
    // How much of the stream a read waits for: the socket wakes the receiving thread once
    // about this much audio (at the rate the stream has come so far) is waiting, so that a
    // read takes several of the server's small writes at once. What is waiting is read after
    // about a second at the latest, whatever its size; 0 reads every write as it comes.
    int batchMs = 0;
    // An HLS station's playlist is read again after this long; 0 follows the playlist's own
    // target duration (tests shorten it).
    long playlistReloadMs = 0;
};

// Whether a TCP connection to the URL's server can be made within timeoutMs (through the
// proxy the environment names, as the stream's own would be).
bool StationPortAnswers(const std::string& url, long timeoutMs);

IcyStreamOutcome ReceiveIcyStream(const std::string& url, const IcyStreamHandlers& handlers,
                                  const IcyStreamOptions& options = {});

}  // namespace wt
