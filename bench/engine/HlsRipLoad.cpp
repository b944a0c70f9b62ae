// SPDX-License-Identifier: GPL-3.0-or-later
// hls_rip_load N SECONDS: rips N HLS stations at once from a loopback server for SECONDS and
// reports the ripping process's CPU seconds, peak RSS, song files and broken files, as rip_load
// does for ICY stations: the same audio (128 kbit/s MPEG-1 layer III frames whose payload
// follows from the frame's number, 16,000 bytes a second), here as packed-audio segments of
// one second in a live playlist (target duration 1 s, three segments listed), each segment
// opening with an ID3 tag that names the song every tenth second. The server runs in a child
// process; every request is a connection of its own, as libcurl makes them for us.
#include "LoadAudio.h"
#include "engine/NetRadio.h"
#include "platform/Dispatcher.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
constexpr std::size_t kSegmentBytes = 16000;
constexpr int kSegmentsPerSong = 10;
using wt::bench::AudioByte;
using wt::bench::kFrameBytes;
using wt::bench::WholeFrames;

std::string SyncSafe(std::size_t n) {
    return {char((n >> 21) & 0x7F), char((n >> 14) & 0x7F), char((n >> 7) & 0x7F), char(n & 0x7F)};
}

// The ID3 tag a segment opens with: the song's title at the song's first segment, else only
// the time stamp every packed-audio segment carries.
std::string SegmentTag(long segment) {
    std::string frames = "PRIV" + SyncSafe(53) + std::string(2, '\0') +
                         std::string("com.apple.streaming.transportStreamTimestamp") + std::string(9, '\0');
    if (segment % kSegmentsPerSong == 0) {
        const std::string title = "\3Song " + std::to_string(segment / kSegmentsPerSong);
        frames += "TIT2" + SyncSafe(title.size()) + std::string(2, '\0') + title;
    }
    return std::string("ID3\4\0\0", 6) + SyncSafe(frames.size()) + frames;
}

void Answer(int fd, std::chrono::steady_clock::time_point start) {
    char request[2048];
    const ssize_t got = ::recv(fd, request, sizeof request - 1, 0);
    if (got <= 0) return;
    request[got] = '\0';
    const std::string line(request, std::min<std::size_t>(static_cast<std::size_t>(got), 200));
    const long now = static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count());
    std::string body, type;
    if (line.rfind("GET /list.m3u8", 0) == 0) {
        const long first = std::max(0L, now - 2);
        body = "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXT-X-MEDIA-SEQUENCE:" + std::to_string(first) + "\n";
        for (long s = first; s <= now; ++s) body += "#EXTINF:1.0,\nseg" + std::to_string(s) + ".aac\n";
        type = "application/vnd.apple.mpegurl";
    } else if (line.rfind("GET /seg", 0) == 0) {
        const long segment = std::atol(line.c_str() + 8);
        body = SegmentTag(segment);
        for (std::uint64_t byte = std::uint64_t(segment) * kSegmentBytes; byte < std::uint64_t(segment + 1) * kSegmentBytes; ++byte)
            body += AudioByte(byte / kFrameBytes, byte % kFrameBytes);
        type = "audio/mpeg";
    }
    const std::string head = (body.empty() ? "HTTP/1.1 404 Not Found\r\n" : "HTTP/1.1 200 OK\r\n") +
                             std::string("Content-Type: ") + type + "\r\nContent-Length: " + std::to_string(body.size()) +
                             "\r\nConnection: close\r\n\r\n";
    const std::string out = head + body;
    static_cast<void>(::send(fd, out.data(), out.size(), MSG_NOSIGNAL));
}

pid_t StartServer(int* port) {
    int listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::listen(listenFd, 512);
    *port = ntohs(addr.sin_port);
    pid_t pid = ::fork();
    if (pid == 0) {
        const auto start = std::chrono::steady_clock::now();
        for (;;) {
            int fd = ::accept(listenFd, nullptr, nullptr);
            if (fd < 0) continue;
            std::thread([fd, start] {
                Answer(fd, start);
                ::close(fd);
            }).detach();
        }
    }
    ::close(listenFd);
    return pid;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: hls_rip_load N SECONDS\n");
        return 2;
    }
    const int stations = std::atoi(argv[1]);
    const int seconds = std::atoi(argv[2]);
    int port = 0;
    const pid_t server = StartServer(&port);
    const fs::path out = fs::temp_directory_path() / ("wt-hls-load-" + std::to_string(::getpid()));
    fs::remove_all(out);

    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    wt::QueueDispatcher dispatcher;
    int running = 0;
    {
        wt::TNetRadio radio(dispatcher);  // the program's own options, as rip_load
        radio.OnChannelTerminating = [&](wt::TNetRadioChannel*) { --running; };
        const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/list.m3u8";
        for (int i = 0; i < stations; ++i) {
            radio.StartRip(url, (out / std::to_string(i + 1)).string() + "/", "");
            ++running;
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) dispatcher.PumpFor(50);
        radio.StopAll();
        dispatcher.PumpUntil([&] { return running <= 0; }, 10000);
        dispatcher.Close();
    }
    rusage after{};
    ::getrusage(RUSAGE_SELF, &after);
    ::kill(server, SIGKILL);
    ::waitpid(server, nullptr, 0);

    auto cpu = [](const rusage& r) {
        return r.ru_utime.tv_sec + r.ru_stime.tv_sec + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
    };
    // Whole songs (all but a station's first and last) hold a song's frames whole, in order.
    const long framesPerSong = static_cast<long>(kSegmentsPerSong * kSegmentBytes / kFrameBytes);
    long files = 0, brokenFiles = 0, wholeSongs = 0;
    for (int i = 1; i <= stations; ++i) {
        const fs::path folder = out / std::to_string(i);
        if (!fs::exists(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            ++files;
            std::ifstream in(entry.path(), std::ios::binary);
            std::string data((std::istreambuf_iterator<char>(in)), {});
            // The song's tag, when it could be written, comes before its frames.
            if (data.compare(0, 3, "ID3") == 0 && data.size() >= 10) {
                const std::size_t tag = 10 + ((std::size_t(data[6] & 0x7F) << 21) | (std::size_t(data[7] & 0x7F) << 14) |
                                              (std::size_t(data[8] & 0x7F) << 7) | std::size_t(data[9] & 0x7F));
                data.erase(0, std::min(tag, data.size()));
            }
            long frames = 0;
            if (!WholeFrames(data, &frames) || frames < framesPerSong - 1) ++brokenFiles;
            ++wholeSongs;
        }
    }
    std::printf("HLS stations %d, seconds %d: CPU %.2f s (%.2f %% of one core), peak RSS %ld MB, whole song files %ld, "
                "broken %ld\n",
                stations, seconds, cpu(after) - cpu(before), 100.0 * (cpu(after) - cpu(before)) / seconds,
                after.ru_maxrss / 1024, wholeSongs, brokenFiles);
    fs::remove_all(out);
    return 0;
}
