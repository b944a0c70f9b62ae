// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/HttpClient.h"

#include <curl/curl.h>

#include <array>
#include <chrono>
#include <mutex>

#include "net/CurlTransfer.h"
#include "platform/StringList.h"
#include "texts/UserTexts.h"

namespace wt::net {

namespace {

using SteadyClock = std::chrono::steady_clock;

// How often a running request looks at its abort conditions.
constexpr int kPollMs = 50;

// Only 2xx counts: a 3xx left after redirects, or any 4xx or 5xx, ends as an HttpStatus error.
bool IsSuccess(long status) { return status >= 200 && status <= 299; }

// State of one running request, reached from libcurl's callbacks.
struct Transfer {
    // Lives on Get's stack; the callbacks run only inside curl_multi_perform within Get, so these
    // pointers stay valid while they run.
    CurlTransfer* curl = nullptr;
    CURL* easy = nullptr;
    const BodySink* sink = nullptr;
    const HeadCallback* onHead = nullptr;
    HttpResponseHead head;
    std::string reason;
    // Makes the head go out once, before the first body bytes or at the end of a successful Get.
    bool headDelivered = false;
    bool sinkStopped = false;
    // Set by both callbacks and read by Get to detect a stall.
    SteadyClock::time_point lastActivity = SteadyClock::now();

    long ResponseCode() const {
        long code = 0;
        // The code of the latest response received so far, or 0 before any.
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        return code;
    }

    void DeliverHead() {
        if (headDelivered) return;
        headDelivered = true;
        // Read at delivery time, so after redirects this is the final response's status.
        head.status = ResponseCode();
        char* url = nullptr;
        if (curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url)
            head.effectiveUrl = url;
        if (onHead && *onHead) (*onHead)(head);
    }
};

size_t ReadHeaderLine(Transfer* t, std::string_view line) {
    const size_t n = line.size();
    t->lastActivity = SteadyClock::now();
    // A status line starts a new response (after a redirect or a 100 Continue).
    if (line.starts_with("HTTP/") || line.starts_with("ICY ")) {
        // Cleared so only the final response's headers and reason are kept.
        t->head.headers.clear();
        t->reason.clear();
        // For "HTTP/1.1 404 Not Found", codeAt is 8, reasonAt is 12 and the reason is "Not Found";
        // "HTTP/2 200" has no second space and leaves the reason empty.
        const size_t codeAt = line.find(' ');
        const size_t reasonAt = codeAt == std::string_view::npos ? codeAt : line.find(' ', codeAt + 1);
        if (reasonAt != std::string_view::npos) t->reason = std::string(Trim(line.substr(reasonAt + 1)));
        return n;
    }
    const size_t colon = line.find(':');
    if (colon != std::string_view::npos)
        t->head.headers.emplace_back(std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1))));
    return n;
}

size_t OnHeaderLine(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    // On an exception Guard returns 0, which libcurl takes as a failed write and ends the
    // transfer.
    return t->curl->Guard(size_t{0}, [&] { return ReadHeaderLine(t, std::string_view(data, size * count)); });
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    t->lastActivity = SteadyClock::now();
    // The body of an error answer is not the document asked for: drop it; the status check
    // after the transfer raises the error.
    if (!IsSuccess(t->ResponseCode())) return n;
    return t->curl->Guard(std::size_t{0}, [&]() -> std::size_t {
        t->DeliverHead();
        // A false return from the sink becomes 0, a write error for libcurl; sinkStopped lets Get
        // report it as stopped by the receiver instead.
        if (!(*t->sink)(std::string_view(data, n))) {
            t->sinkStopped = true;
            return 0;
        }
        return n;
    });
}

// connected decides whether a timeout is told as failing to connect or as a slow request.
[[noreturn]] void ThrowForCurlCode(const Transfer& t, CURLcode code, std::string_view url,
                                   bool connected) {
    const std::string detail = t.curl->Describe(code);
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        throw HttpError(HttpErrorKind::BadUrl, texts::RequestRefused(detail, url));
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
        throw HttpError(HttpErrorKind::Connect, texts::CouldNotConnect(detail, url));
    case CURLE_OPERATION_TIMEDOUT:
        if (!connected)
            throw HttpError(HttpErrorKind::Connect, texts::CouldNotConnectInTime(detail, url));
        throw HttpError(HttpErrorKind::Timeout, texts::RequestTimedOut(detail, url));
    case CURLE_TOO_MANY_REDIRECTS:
        throw HttpError(HttpErrorKind::Transfer, texts::TooManyRedirects(detail, url));
    default:
        throw HttpError(HttpErrorKind::Transfer, texts::TransferFailed(detail, url));
    }
}

struct MultiHandle {
    // Get runs the transfer through a multi handle so it can check its abort conditions between
    // short polls; h may be null, which Get checks.
    CURLM* h = curl_multi_init();
    ~MultiHandle() { curl_multi_cleanup(h); }
};

}  // namespace

// The cookie store shared by all requests of one client, with the locks libcurl asks for.
struct HttpClient::CookieShare {
    CURLSH* share = nullptr;
    std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;

    CookieShare() {
        share = curl_share_init();
        curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &Lock);
        curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &Unlock);
        curl_share_setopt(share, CURLSHOPT_USERDATA, this);
        // Only cookies are shared; the locks are indexed by the kind of data libcurl locks, kept
        // in range by the modulo.
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    }
    ~CookieShare() { curl_share_cleanup(share); }

    static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
        static_cast<CookieShare*>(user)->locks[static_cast<size_t>(data) % CURL_LOCK_DATA_LAST].lock();
    }
    static void Unlock(CURL*, curl_lock_data data, void* user) {
        static_cast<CookieShare*>(user)->locks[static_cast<size_t>(data) % CURL_LOCK_DATA_LAST].unlock();
    }
};

std::string HttpResponseHead::Header(std::string_view name) const {
    // First match, case-insensitive; a missing header and an empty value both give "".
    for (const auto& [key, value] : headers)
        if (EqualsIgnoreCase(key, name)) return value;
    return {};
}

bool IsHttpUrl(std::string_view url) {
    const std::string lower = AsciiLower(url.substr(0, 8));
    return lower.starts_with("http://") || lower.starts_with("https://");
}

HttpClient::HttpClient(HttpOptions defaults) : defaults_(std::move(defaults)) {
    InitCurlOnce();
    cookies_ = std::make_unique<CookieShare>();
}

HttpClient::~HttpClient() = default;

HttpResponseHead HttpClient::Get(std::string_view url, const BodySink& sink,
                                 const HeadCallback& onHead) const {
    return Get(url, sink, defaults_, onHead);
}

HttpResponseHead HttpClient::Get(std::string_view url, const BodySink& sink,
                                 const HttpOptions& options, const HeadCallback& onHead) const {
    const std::string urlText(url);
    if (!IsHttpUrl(url))
        throw HttpError(HttpErrorKind::BadUrl, texts::OnlyHttpAddresses(urlText));

    CurlTransfer transfer;
    MultiHandle multi;
    if (!transfer.Ready() || !multi.h) throw HttpError(HttpErrorKind::Transfer, texts::kOutOfRequestResources);
    Transfer t;
    t.curl = &transfer;
    t.easy = transfer.Easy();
    t.sink = &sink;
    t.onHead = &onHead;

    CURL* e = transfer.Easy();
    // Fields are passed in CurlCommonOptions' order: redirects, connect timeout, user agent,
    // headers.
    transfer.Configure(urlText, {options.maxRedirects, options.connectTimeoutMs, options.userAgent, options.headers});
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeaderLine);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    if (options.totalTimeoutMs > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    if (options.acceptCookies) {
        // An empty cookie file turns on libcurl's cookie engine without reading any file.
        curl_easy_setopt(e, CURLOPT_COOKIEFILE, "");
        curl_easy_setopt(e, CURLOPT_SHARE, cookies_->share);
    }

    curl_multi_add_handle(multi.h, e);
    CURLcode result = CURLE_OK;
    bool connected = false;
    SteadyClock::time_point connectedAt{};
    for (;;) {
        int running = 0;
        curl_multi_perform(multi.h, &running);
        if (running == 0) {
            int left = 0;
            // The DONE message carries the easy handle's result code.
            while (CURLMsg* msg = curl_multi_info_read(multi.h, &left))
                if (msg->msg == CURLMSG_DONE) result = msg->data.result;
            break;
        }
        if (!connected) {
            curl_off_t connectTime = 0;
            // The connect time stays 0 until a connection is made.
            curl_easy_getinfo(e, CURLINFO_CONNECT_TIME_T, &connectTime);
            if (connectTime > 0) {
                connected = true;
                connectedAt = SteadyClock::now();
            }
        }
        // Checked once per loop, so a cancel takes effect within about kPollMs.
        if (cancelled_ || (options.abort && options.abort())) {
            curl_multi_remove_handle(multi.h, e);
            throw HttpError(HttpErrorKind::Cancelled, texts::RequestCancelled(urlText));
        }
        if (connected && options.stallTimeoutMs > 0) {
            // Measured from the later of the last callback and the connect: with a 10000 ms limit
            // and no bytes after connecting, the throw comes after about 10 s.
            const auto since = std::max(t.lastActivity, connectedAt);
            if (SteadyClock::now() - since > std::chrono::milliseconds(options.stallTimeoutMs)) {
                curl_multi_remove_handle(multi.h, e);
                throw HttpError(HttpErrorKind::Timeout,
                                texts::NoDataFor(options.stallTimeoutMs, urlText));
            }
        }
        // Sleeps up to kPollMs or until a socket is ready.
        curl_multi_poll(multi.h, nullptr, 0, kPollMs, nullptr);
    }
    curl_off_t connectTime = 0;
    // Read again because a quick transfer can end in the first perform, before the loop ever
    // looked.
    curl_easy_getinfo(e, CURLINFO_CONNECT_TIME_T, &connectTime);
    connected = connected || connectTime > 0;
    curl_multi_remove_handle(multi.h, e);

    // A callback's exception comes first, ahead of the curl error it caused.
    transfer.RethrowCallbackError();
    if (t.sinkStopped) throw HttpError(HttpErrorKind::Cancelled, texts::RequestStoppedByReceiver(urlText));
    const long status = t.ResponseCode();
    // An error status explains a failure better than a broken body that followed it; a
    // redirect that could not be followed is explained by libcurl's own message.
    const bool statusFirst = status >= 400 && result != CURLE_OPERATION_TIMEDOUT;
    if (result != CURLE_OK && !(statusFirst && !IsSuccess(status)))
        ThrowForCurlCode(t, result, url, connected);
    if (!IsSuccess(status)) {
        throw HttpError(HttpErrorKind::HttpStatus, texts::HttpErrorStatus(status, t.reason, urlText), status);
    }
    // A success with an empty body never reached OnBody, so the head is delivered here.
    t.DeliverHead();
    return t.head;
}

std::string HttpClient::GetString(std::string_view url) const {
    std::string body;
    Get(url, [&](std::string_view bytes) {
        body.append(bytes);
        return true;
    });
    return body;
}

void HttpClient::GetToFile(std::string_view url, const std::string& path, FileSystem& files) const {
    std::unique_ptr<OpenFile> file;
    // A file that cannot be opened fails before any request is made.
    if (!files.Open(path, OpenMode::Replace, &file).ok()) throw HttpError(HttpErrorKind::Sink, texts::CouldNotCreate(path));
    Get(url, [&](std::string_view bytes) {
        std::size_t written = 0;
        // Thrown inside the sink, kept by Guard, which ends the transfer, and rethrown by Get.
        if (!file->Append(bytes.data(), bytes.size(), &written).ok())
            throw HttpError(HttpErrorKind::Sink, texts::CouldNotStoreDownload(url));
        return true;
    });
    // An error on close is reported on its own, after the body has been written.
    if (!file->Close().ok()) throw HttpError(HttpErrorKind::Sink, texts::CouldNotWrite(path));
}

}  // namespace wt::net
