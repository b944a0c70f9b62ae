// SPDX-License-Identifier: GPL-3.0-or-later
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>

#include "platform/StringList.h"

namespace wt::test {

// Each Connection is held by unique_ptr in connections_, so its address stays fixed while its
// thread holds a reference. done is set as the thread's last step, which lets ReapFinished join it
// without blocking long.
struct LoopbackHttpServer::Connection {
    int fd = -1;
    std::atomic<bool> done{false};
    std::thread thread;
};

namespace {

// send may write only part of the data, so the loop resends the rest. MSG_NOSIGNAL turns a peer
// that has closed into an error return instead of a SIGPIPE that would end the test process.
bool SendAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Trims spaces and tabs at both ends, and also a trailing CR.
std::string TrimSpaces(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return std::string(s);
}

// Reads up to the blank line that ends the request head; false on a closed or silent peer.
bool ReadRequest(int fd, RecordedRequest& request) {
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
        // A head over 64 KiB is refused. recv returns an error once the five-second receive limit
        // set in AcceptLoop passes, so a silent client also ends here.
        if (head.size() > 64 * 1024) return false;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        head.append(buffer, static_cast<size_t>(n));
    }
    // Anything after the blank line, such as a request body, is dropped; bodies are never read.
    head.resize(head.find("\r\n\r\n"));
    const std::vector<std::string> lines = SplitLines(head);
    if (lines.empty()) return false;
    const std::string& first = lines[0];
    const size_t a = first.find(' ');
    // The request line is split at its first two spaces: "GET /a?b HTTP/1.1" gives method GET and
    // target /a?b; the version is ignored. A line with fewer than two spaces is refused.
    const size_t b = a == std::string::npos ? a : first.find(' ', a + 1);
    if (b == std::string::npos) return false;
    request.method = first.substr(0, a);
    request.target = first.substr(a + 1, b - a - 1);
    for (size_t i = 1; i < lines.size(); ++i) {
        // Lines without a colon are skipped; repeated names are all kept in order.
        const size_t colon = lines[i].find(':');
        if (colon != std::string::npos)
            request.headers.emplace_back(TrimSpaces(std::string_view(lines[i]).substr(0, colon)),
                                         TrimSpaces(std::string_view(lines[i]).substr(colon + 1)));
    }
    return true;
}

}  // namespace

// Linear scan; the first match wins and a missing header gives "".
std::string RecordedRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (EqualsIgnoreCase(key, name)) return value;
    return {};
}

ScriptedResponse ScriptedResponse::Ok(std::string body, std::string contentType) {
    ScriptedResponse r;
    r.body = std::move(body);
    r.headers.emplace_back("Content-Type", std::move(contentType));
    return r;
}

// No headers are added here, not even Content-Type; Serve adds Content-Length and Connection
// itself.
ScriptedResponse ScriptedResponse::Status(int code, std::string reason, std::string body) {
    ScriptedResponse r;
    r.statusLine = "HTTP/1.1 " + std::to_string(code) + " " + reason;
    r.body = std::move(body);
    return r;
}

ScriptedResponse ScriptedResponse::Redirect(std::string location, int code) {
    // The reason text is "Found" whatever the code.
    ScriptedResponse r = Status(code, "Found");
    r.headers.emplace_back("Location", std::move(location));
    return r;
}

// Binding port 0 lets the kernel choose, and getsockname reads the choice back. port_ is set
// before the accept thread starts, and never changes after that.
LoopbackHttpServer::LoopbackHttpServer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) throw std::runtime_error("socket failed");
    const int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 64) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    port_ = ntohs(addr.sin_port);
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

// Order matters. Under the lock it sets stopping_ and shuts down live sockets so blocked reads and
// sends in Serve return, then wakes waits and stalls. Shutting the listening socket ends the
// blocked accept4. Joining the accept thread before taking connections_ ensures none is added
// after the swap. Connection threads are joined outside the lock because Serve and Answer take
// mutex_.
LoopbackHttpServer::~LoopbackHttpServer() {
    std::list<std::unique_ptr<Connection>> connections;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (auto& c : connections_) ::shutdown(c->fd, SHUT_RDWR);
    }
    changed_.notify_all();
    ::shutdown(listenFd_, SHUT_RDWR);
    acceptThread_.join();
    ::close(listenFd_);
    {
        std::lock_guard lock(mutex_);
        connections.swap(connections_);
    }
    for (auto& c : connections) {
        c->thread.join();
        ::close(c->fd);
    }
}

void LoopbackHttpServer::SetHandler(Handler handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

// Replaces an earlier response for the same target; routes are consulted only while no handler is
// set.
void LoopbackHttpServer::Route(const std::string& target, ScriptedResponse response) {
    std::lock_guard lock(mutex_);
    routes_[target] = std::move(response);
}

std::string LoopbackHttpServer::Url(std::string_view pathAndQuery) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(pathAndQuery);
}

std::vector<RecordedRequest> LoopbackHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t LoopbackHttpServer::RequestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

// Woken by Answer's notify; false when the count is not reached within timeoutMs.
bool LoopbackHttpServer::WaitForRequestCount(std::size_t count, int timeoutMs) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return requests_.size() >= count; });
}

// Each stall remembers the generation it saw and waits for a change, so one call frees every stall
// waiting now. A stall that begins later waits for the next call.
void LoopbackHttpServer::ReleaseStalls() {
    {
        std::lock_guard lock(mutex_);
        ++releaseGeneration_;
    }
    changed_.notify_all();
}

// Runs only from AcceptLoop under mutex_, at each new connection. Finished connections therefore
// keep their thread and descriptor until the next accept or the destructor.
void LoopbackHttpServer::ReapFinished() {
    for (auto it = connections_.begin(); it != connections_.end();) {
        if ((*it)->done) {
            (*it)->thread.join();
            ::close((*it)->fd);
            it = connections_.erase(it);
        } else {
            ++it;
        }
    }
}

void LoopbackHttpServer::AcceptLoop() {
    for (;;) {
        // accept4 blocks outside the lock, so the destructor can take mutex_ while a wait is in
        // progress.
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        std::lock_guard lock(mutex_);
        // A connection accepted while stopping is closed unserved.
        if (fd < 0 || stopping_) {
            if (fd >= 0) ::close(fd);
            return;
        }
        ReapFinished();
        timeval readLimit{5, 0};  // a client that never sends its request does not pin a thread
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &readLimit, sizeof readLimit);
        auto connection = std::make_unique<Connection>();
        connection->fd = fd;
        Connection& c = *connection;
        connections_.push_back(std::move(connection));
        // The thread captures c by reference, which holds because the Connection is heap-owned by
        // the list. After Serve it shuts the socket down so the client sees end of stream, as
        // Connection: close promises. The descriptor itself is closed only when reaped.
        c.thread = std::thread([this, &c] {
            Serve(c);
            ::shutdown(c.fd, SHUT_RDWR);
            c.done = true;
        });
    }
}

// The request is recorded and waiters are notified before it is answered, so WaitForRequestCount
// sees it at once. The handler is copied and run outside the lock, so it may take its own locks or
// call back into the server. A route's response is returned as a copy.
ScriptedResponse LoopbackHttpServer::Answer(const RecordedRequest& request) {
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        handler = handler_;
        if (!handler) {
            auto it = routes_.find(request.target);
            changed_.notify_all();
            return it != routes_.end() ? it->second : ScriptedResponse::Status(404, "Not Found");
        }
    }
    changed_.notify_all();
    return handler(request);
}

// Other notifications wake the wait too, but the predicate puts it back to sleep until ms pass or
// the server stops.
bool LoopbackHttpServer::WaitFor(int ms) {
    std::unique_lock lock(mutex_);
    return !changed_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return stopping_; });
}

// Steps: read, answer, drop, delay, stall before the head, head, then body. A failure at any step
// ends the connection, and the thread's shutdown follows.
void LoopbackHttpServer::Serve(Connection& connection) {
    const int fd = connection.fd;
    RecordedRequest request;
    if (!ReadRequest(fd, request)) return;
    const ScriptedResponse r = Answer(request);
    if (r.dropConnection) return;
    if (r.delayMs > 0 && !WaitFor(r.delayMs)) return;

    auto stall = [&] {
        std::unique_lock lock(mutex_);
        const std::uint64_t generation = releaseGeneration_;
        changed_.wait(lock, [&] { return stopping_ || releaseGeneration_ != generation; });
        return !stopping_;
    };
    if (r.stallBeforeHead && !stall()) return;

    std::string head = r.statusLine + "\r\n";
    for (const auto& [key, value] : r.headers) head += key + ": " + value + "\r\n";
    // Without Content-Length, the client can only read to end of stream. An announced length above
    // the body's size, such as 1000 for 400 bytes, leaves a short body when the socket closes.
    if (r.announceLength)
        head += "Content-Length: " + std::to_string(r.contentLength.value_or(r.body.size())) + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (!SendAll(fd, head)) return;

    std::string_view body = r.body;
    std::size_t sent = 0;
    // Example: a 10-byte body with chunkSize 4 and stallAfter 6 goes out as 4 bytes, then 2 (cut
    // to reach the stall point), then a stall, then 4.
    while (!body.empty()) {
        std::size_t piece = r.chunkSize ? std::min(r.chunkSize, body.size()) : body.size();
        if (sent < r.stallAfter) piece = std::min(piece, r.stallAfter - sent);
        if (sent == r.stallAfter) {
            if (!stall()) return;
            piece = r.chunkSize ? std::min(r.chunkSize, body.size()) : body.size();
        }
        // The pause comes before every piece, the first included.
        if (r.chunkDelayMs > 0 && !WaitFor(r.chunkDelayMs)) return;
        if (!SendAll(fd, body.substr(0, piece))) return;
        body.remove_prefix(piece);
        sent += piece;
    }
    // When stallAfter equals the body's size, the loop ends before its own stall check, so the
    // stall happens here after the whole body, holding the connection open. An empty body with
    // stallAfter 0 also stalls here.
    if (r.stallAfter != SIZE_MAX && sent == r.stallAfter && sent == r.body.size()) stall();
}

}  // namespace wt::test
