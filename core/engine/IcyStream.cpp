// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/IcyStream.h"

#include "engine/IcyParser.h"
#include "platform/StringList.h"

#include "net/CurlTransfer.h"

#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

namespace wt {

namespace {

using Clock = std::chrono::steady_clock;

// A read buffer that takes the largest batch (below) in one read.
constexpr long kReadBufferBytes = 64 * 1024;
// A batch never waits for more than this: a socket's buffer holds it comfortably.
constexpr int kMaxBatchBytes = 64 * 1024;
// What is waiting is read after this long at the latest, however little it is.
constexpr auto kLongestWait = std::chrono::milliseconds(1000);

// Wakes the receiving thread when `bytes` are waiting in the socket (or it closes), not for
// every segment that arrives. Sockets that do not take the option are read as data comes.
void SetLowWater(curl_socket_t socket, int bytes) {
    if (socket == CURL_SOCKET_BAD) return;
    static_cast<void>(setsockopt(socket, SOL_SOCKET, SO_RCVLOWAT, &bytes, sizeof bytes));
}

// Sizes each read to the stream: about batchMs of audio at the rate it has come so far.
class ReadBatching {
public:
    explicit ReadBatching(int batchMs) : batchMs_(batchMs) {}

    // The connection's socket, as libcurl makes it (a redirect makes another).
    void SetSocket(curl_socket_t socket) {
        socket_ = socket;
        lowWater_ = 1;
    }

    void Received(std::size_t bytes) {
        if (batchMs_ <= 0) return;
        const auto now = Clock::now();
        lastRead_ = now;
        if (!first_) {
            first_ = now;
            return;  // the first read's bytes came in before the clock started
        }
        received_ += bytes;
        const double seconds = std::chrono::duration<double>(now - *first_).count();
        if (seconds < 1.0) return;
        const int want = std::clamp(static_cast<int>(double(received_) / seconds * batchMs_ / 1000.0), 1, kMaxBatchBytes);
        // Small drifts in the rate are not worth a system call.
        if (want > lowWater_ * 5 / 4 || want < lowWater_ * 3 / 4) {
            lowWater_ = want;
            SetLowWater(socket_, want);
        }
    }

    // Called at least once a second: a stream that slowed down below its batch is read all
    // the same once the longest wait is over.
    void Tick() {
        if (lowWater_ <= 1 || Clock::now() - lastRead_ < kLongestWait) return;
        int waiting = 0;
        if (socket_ != CURL_SOCKET_BAD && ioctl(socket_, FIONREAD, &waiting) == 0 && waiting > 0) {
            lowWater_ = 1;
            SetLowWater(socket_, 1);
        }
    }

private:
    int batchMs_;
    curl_socket_t socket_ = CURL_SOCKET_BAD;
    int lowWater_ = 1;
    std::optional<Clock::time_point> first_;
    Clock::time_point lastRead_ = Clock::now();
    std::uint64_t received_ = 0;
};

struct Transfer {
    net::CurlTransfer* transfer = nullptr;
    CURL* curl = nullptr;
    const IcyStreamHandlers* handlers = nullptr;
    std::unique_ptr<ReadBatching> batching;
    long firstByteTimeoutMs = 0;
    std::optional<std::chrono::steady_clock::time_point> tcpConnected;
    bool noAnswer = false;
    std::size_t metaInt = 0;
    std::unique_ptr<IcyDemuxer> demuxer;
    bool connected = false;
    bool refused = false;
    long status = 0;
    std::string contentType;
    std::string icyName;
};

// The value of a header line "name: value", or none when the line is another header.
std::optional<std::string> HeaderValue(std::string_view line, std::string_view name) {
    if (line.size() <= name.size() || !EqualsIgnoreCase(line.substr(0, name.size()), name)) return std::nullopt;
    std::string_view value = line.substr(name.size());
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' ')) value.remove_suffix(1);
    return std::string(value);
}

std::size_t ReadHeader(Transfer* t, std::string_view line) {
    // A new status line (after a redirect) starts a new header block.
    if (line.rfind("HTTP/", 0) == 0 || line.rfind("ICY ", 0) == 0) {
        t->metaInt = 0;
        t->contentType.clear();
        t->icyName.clear();
    } else {
        t->metaInt = ParseMetaInt(line, t->metaInt);
        if (auto type = HeaderValue(line, "content-type:")) t->contentType = std::move(*type);
        if (auto name = HeaderValue(line, "icy-name:")) t->icyName = std::move(*name);
    }
    return line.size();
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    return t->transfer->Guard(std::size_t{0}, [&] { return ReadHeader(t, std::string_view(data, size * count)); });
}

std::size_t ReceiveBody(Transfer* t, char* data, std::size_t n) {
    if (t->handlers->stopRequested && t->handlers->stopRequested()) return 0;
    if (!t->connected) {
        long status = 0;
        curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
        t->status = status;
        if (status < 200 || status >= 300) {
            t->refused = true;
            return 0;
        }
        t->connected = true;
        t->demuxer = std::make_unique<IcyDemuxer>(
            t->metaInt,
            [t](const char* audio, std::size_t length) {
                if (t->handlers->onAudio) t->handlers->onAudio(audio, length);
            },
            [t](const std::string& text) {
                if (t->handlers->onMeta) t->handlers->onMeta(text);
            });
        if (t->handlers->onStationName && !t->icyName.empty()) t->handlers->onStationName(t->icyName);
        if (t->handlers->onConnected) t->handlers->onConnected(t->contentType);
    }
    t->demuxer->Feed(data, n);
    if (t->handlers->onTick) t->handlers->onTick();
    // A handler may have asked to stop (a refused stream): end the transfer now.
    if (t->handlers->stopRequested && t->handlers->stopRequested()) return 0;
    t->batching->Received(n);
    return n;
}

// The handlers (audio, titles, ticks) run inside libcurl's callbacks, guarded.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    return t->transfer->Guard(std::size_t{0}, [&] { return ReceiveBody(t, data, size * count); });
}

int Progress(Transfer* t) {
    if (t->handlers->onTick) t->handlers->onTick();
    if (t->connected) t->batching->Tick();
    if (!t->connected && t->firstByteTimeoutMs > 0) {
        // Counted from the TCP connection: reaching a busy server may itself take a while.
        const auto now = std::chrono::steady_clock::now();
        if (!t->tcpConnected) {
            curl_off_t connectUs = 0;
            if (curl_easy_getinfo(t->curl, CURLINFO_CONNECT_TIME_T, &connectUs) == CURLE_OK && connectUs > 0)
                t->tcpConnected = now;
        } else if (now - *t->tcpConnected > std::chrono::milliseconds(t->firstByteTimeoutMs)) {
            t->noAnswer = true;
            return 1;
        }
    }
    return (t->handlers->stopRequested && t->handlers->stopRequested()) ? 1 : 0;
}

int OnSocket(void* user, curl_socket_t socket, curlsocktype) {
    static_cast<Transfer*>(user)->batching->SetSocket(socket);
    return CURL_SOCKOPT_OK;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->transfer->Guard(1, [&] { return Progress(t); });
}

}  // namespace

bool StationPortAnswers(const std::string& url, long timeoutMs) {
    net::CurlTransfer transfer;
    if (!transfer.Ready()) return false;
    net::CurlCommonOptions common;
    common.connectTimeoutMs = timeoutMs;
    transfer.Configure(url, common);
    curl_easy_setopt(transfer.Easy(), CURLOPT_CONNECT_ONLY, 1L);
    return curl_easy_perform(transfer.Easy()) == CURLE_OK;
}

IcyStreamOutcome ReceiveIcyStream(const std::string& url, const IcyStreamHandlers& handlers,
                                 const IcyStreamOptions& options) {
    net::CurlTransfer transfer;
    Transfer t;
    t.transfer = &transfer;
    t.handlers = &handlers;
    t.batching = std::make_unique<ReadBatching>(options.batchMs);
    t.firstByteTimeoutMs = options.firstByteTimeoutMs;
    t.curl = transfer.Easy();
    if (!t.curl) return {IcyStreamResult::ConnectFailed, "cannot start a transfer"};
    net::CurlCommonOptions common;
    common.connectTimeoutMs = options.connectTimeoutMs;
    common.headers = {"Icy-MetaData: 1"};
    transfer.Configure(url, common);
    curl_easy_setopt(t.curl, CURLOPT_BUFFERSIZE, kReadBufferBytes);
    curl_easy_setopt(t.curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(t.curl, CURLOPT_LOW_SPEED_TIME, options.stallSeconds);
    curl_easy_setopt(t.curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(t.curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(t.curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(t.curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(t.curl, CURLOPT_SOCKOPTFUNCTION, OnSocket);
    curl_easy_setopt(t.curl, CURLOPT_SOCKOPTDATA, &t);
    curl_easy_setopt(t.curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(t.curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(t.curl, CURLOPT_XFERINFODATA, &t);
    const CURLcode code = curl_easy_perform(t.curl);
    transfer.RethrowCallbackError();

    if (handlers.stopRequested && handlers.stopRequested()) return {IcyStreamResult::Stopped, {}};
    const std::string reason = transfer.Describe(code);
    if (!t.connected && !t.refused) {
        // An error status without a body never reaches ReceiveBody: it is still a refusal.
        long status = 0;
        curl_easy_getinfo(t.curl, CURLINFO_RESPONSE_CODE, &status);
        t.refused = status != 0 && (status < 200 || status >= 300);
        t.status = status;
    }
    if (t.refused) return {IcyStreamResult::ConnectFailed, "HTTP status " + std::to_string(t.status)};
    if (t.noAnswer)
        return {IcyStreamResult::ConnectFailed, "no audio within " + std::to_string(t.firstByteTimeoutMs / 1000) + " s"};
    if (code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_URL_MALFORMAT) return {IcyStreamResult::BadUrl, reason};
    if (!t.connected) {
        curl_off_t connectUs = 0;
        const bool noTcp = code == CURLE_COULDNT_CONNECT ||
                           (code == CURLE_OPERATION_TIMEDOUT &&
                            curl_easy_getinfo(t.curl, CURLINFO_CONNECT_TIME_T, &connectUs) == CURLE_OK && connectUs == 0);
        return {IcyStreamResult::ConnectFailed, code == CURLE_OK ? "no audio" : reason, noTcp};
    }
    return {IcyStreamResult::Ended, code == CURLE_OK ? "the stream ended" : reason};
}

}  // namespace wt
