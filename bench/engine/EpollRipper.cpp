// SPDX-License-Identifier: GPL-3.0-or-later
// epoll_ripper --seconds N --out DIR URL [URL ...]
// The yardstick for the ripping engine's cost: the least a ripper can do. One thread and one
// epoll set for every stream; plain HTTP on raw sockets; each socket wakes the thread only
// once about half a second of audio is waiting (SO_RCVLOWAT), and then everything waiting is
// read at once; the ICY metadata is stripped and every title starts a new file, written with
// one write() per read. No frames are found, no titles decoded, nothing reconnected: what it
// costs is a floor, not a program. Prints "I song TITLE" when stream I (1-based) starts a
// song, as the Icecast bench counts stations that rip.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Stream {
    int number = 0;
    int fd = -1;
    int file = -1;
    std::string out;
    bool headerDone = false;
    std::string header;
    std::size_t metaInt = 0;
    std::size_t untilMeta = 0;  // audio bytes before the next metadata block
    std::size_t metaLeft = 0;   // metadata bytes still to come (after the length byte)
    bool wantLength = false;    // the next byte is a metadata length
    std::string meta;
    int songs = 0;
};

int Connect(const std::string& url, std::string* path) {
    // http://host:port/path only.
    const std::string rest = url.substr(url.find("://") + 3);
    const std::size_t slash = rest.find('/');
    const std::string hostPort = rest.substr(0, slash);
    *path = slash == std::string::npos ? "/" : rest.substr(slash);
    const std::size_t colon = hostPort.find(':');
    const std::string host = hostPort.substr(0, colon);
    const std::string port = colon == std::string::npos ? "80" : hostPort.substr(colon + 1);
    addrinfo hints{}, *found = nullptr;
    hints.ai_socktype = SOCK_STREAM;
    if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return -1;
    const int fd = socket(found->ai_family, SOCK_STREAM, 0);
    const int ok = connect(fd, found->ai_addr, found->ai_addrlen);
    freeaddrinfo(found);
    if (ok != 0) {
        close(fd);
        return -1;
    }
    const std::string request = "GET " + *path + " HTTP/1.0\r\nHost: " + hostPort + "\r\nIcy-MetaData: 1\r\n\r\n";
    if (write(fd, request.data(), request.size()) != static_cast<ssize_t>(request.size())) {
        close(fd);
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    const int lowWater = 8 * 1024;  // half a second at 128 kbit/s
    setsockopt(fd, SOL_SOCKET, SO_RCVLOWAT, &lowWater, sizeof lowWater);
    return fd;
}

void NewSong(Stream& s, const std::string& title) {
    if (s.file >= 0) close(s.file);
    ++s.songs;
    std::string name = title;
    for (char& c : name)
        if (c == '/') c = '_';
    const std::string path = s.out + "/" + std::to_string(s.number) + "-" + std::to_string(s.songs) + "-" + name + ".mp3";
    s.file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::printf("%d song %s\n", s.number, title.c_str());
    std::fflush(stdout);
}

void Title(Stream& s) {
    const std::size_t start = s.meta.find("StreamTitle='");
    if (start == std::string::npos) return;
    const std::size_t end = s.meta.find("';", start + 13);
    NewSong(s, s.meta.substr(start + 13, end == std::string::npos ? std::string::npos : end - start - 13));
}

// Strips the metadata from a read and writes the audio out in one go.
void Received(Stream& s, const char* data, std::size_t size, std::string& audio) {
    if (!s.headerDone) {
        s.header.append(data, size);
        const std::size_t end = s.header.find("\r\n\r\n");
        if (end == std::string::npos) return;
        const std::size_t field = s.header.find("icy-metaint:");
        s.metaInt = field == std::string::npos ? 0 : std::strtoul(s.header.c_str() + field + 12, nullptr, 10);
        s.untilMeta = s.metaInt;
        s.headerDone = true;
        std::string body = s.header.substr(end + 4);
        s.header.clear();
        return Received(s, body.data(), body.size(), audio);
    }
    audio.clear();
    std::size_t at = 0;
    while (at < size) {
        if (s.metaInt == 0) {
            audio.append(data + at, size - at);
            break;
        }
        if (s.metaLeft > 0) {
            const std::size_t n = std::min(s.metaLeft, size - at);
            s.meta.append(data + at, n);
            at += n;
            s.metaLeft -= n;
            if (s.metaLeft == 0) Title(s);
        } else if (s.wantLength) {
            s.wantLength = false;
            s.metaLeft = static_cast<unsigned char>(data[at++]) * 16u;
            s.meta.clear();
            s.untilMeta = s.metaInt;
        } else {
            const std::size_t n = std::min(s.untilMeta, size - at);
            audio.append(data + at, n);
            at += n;
            s.untilMeta -= n;
            if (s.untilMeta == 0) s.wantLength = true;
        }
    }
    if (s.file >= 0 && !audio.empty()) static_cast<void>(write(s.file, audio.data(), audio.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6 || std::strcmp(argv[1], "--seconds") != 0 || std::strcmp(argv[3], "--out") != 0) {
        std::fprintf(stderr, "usage: epoll_ripper --seconds N --out DIR URL...\n");
        return 2;
    }
    const int seconds = std::atoi(argv[2]);
    const std::string out = argv[4];
    mkdir(out.c_str(), 0755);
    const int epoll = epoll_create1(EPOLL_CLOEXEC);
    std::vector<Stream> streams(static_cast<std::size_t>(argc - 5));
    for (std::size_t i = 0; i < streams.size(); ++i) {
        Stream& s = streams[i];
        s.number = static_cast<int>(i + 1);
        s.out = out;
        std::string path;
        s.fd = Connect(argv[5 + i], &path);
        if (s.fd < 0) continue;
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.ptr = &s;
        epoll_ctl(epoll, EPOLL_CTL_ADD, s.fd, &event);
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::vector<char> buffer(256 * 1024);
    std::string audio;
    std::vector<epoll_event> ready(256);
    while (std::chrono::steady_clock::now() < end) {
        const int n = epoll_wait(epoll, ready.data(), static_cast<int>(ready.size()), 1000);
        for (int k = 0; k < n; ++k) {
            auto& s = *static_cast<Stream*>(ready[k].data.ptr);
            for (;;) {
                const ssize_t got = read(s.fd, buffer.data(), buffer.size());
                if (got > 0) {
                    Received(s, buffer.data(), static_cast<std::size_t>(got), audio);
                    if (static_cast<std::size_t>(got) < buffer.size()) break;
                    continue;
                }
                if (got == 0) {  // the server closed: this floor does not reconnect
                    epoll_ctl(epoll, EPOLL_CTL_DEL, s.fd, nullptr);
                    close(s.fd);
                    s.fd = -1;
                }
                break;
            }
        }
    }
    for (auto& s : streams) {
        if (s.file >= 0) close(s.file);
        if (s.fd >= 0) close(s.fd);
    }
    return 0;
}
