// SPDX-License-Identifier: GPL-3.0-or-later
// rip_load N SECONDS [watch]: rips N stations at once from a loopback station server at 128 kbit/s
// (16,000 bytes a second in one write, a metadata block every 16,000 bytes, a new title every
// 10 blocks) for SECONDS, then reports the ripping process's CPU seconds, peak RSS, song files
// and broken files. With "watch" the N stations are watched for a wish none of their songs
// matches instead: every song is held in the spool and deleted at its end, and the spool's
// files and bytes at the end are reported in place of the song files. The server runs in a child process, so its CPU time is not counted. The
// audio is MPEG-1 layer III frames (417 bytes, 128 kbit/s at 44.1 kHz) whose payload bytes
// follow from the frame's number, so a song file with a frame missing, doubled, cut or out of
// place shows up; every song but each station's first and last must be whole.
//
// It understates a real server's cost: Icecast sends many small writes (one per source
// packet, a few hundred bytes) where this server sends one block a second, so the ripper here
// wakes up about 60 times less often. bench/engine/icecast_rip_bench.py measures against a
// real Icecast2.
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
constexpr std::size_t kMetaInt = 16000;
constexpr int kBlocksPerSong = 10;

using wt::bench::AudioByte;
using wt::bench::kFrameBytes;
using wt::bench::WholeFrames;

void ServeStation(int fd) {
    char request[2048];
    if (::recv(fd, request, sizeof request, 0) <= 0) return;
    std::string head = "ICY 200 OK\r\nicy-metaint: " + std::to_string(kMetaInt) + "\r\n\r\n";
    if (::send(fd, head.data(), head.size(), MSG_NOSIGNAL) <= 0) return;
    std::string block(kMetaInt, '\0');
    auto next = std::chrono::steady_clock::now();
    std::uint64_t byte = 0;  // of the connection's audio
    for (long b = 0;; ++b) {
        long song = b / kBlocksPerSong;
        for (std::size_t i = 0; i < kMetaInt; ++i, ++byte) block[i] = AudioByte(byte / kFrameBytes, byte % kFrameBytes);
        std::string meta;
        if (b > 0) {  // the first interval of a connection comes before any title
            std::string text = "StreamTitle='Song " + std::to_string(song) + "';";
            std::size_t length = (text.size() + 15) / 16;
            text.resize(length * 16, '\0');
            meta = std::string(1, static_cast<char>(length)) + text;
        }
        std::string out = meta + block;
        if (::send(fd, out.data(), out.size(), MSG_NOSIGNAL) <= 0) return;
        next += std::chrono::seconds(1);
        std::this_thread::sleep_until(next);
    }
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
        for (;;) {
            int fd = ::accept(listenFd, nullptr, nullptr);
            if (fd < 0) continue;
            std::thread([fd] {
                ServeStation(fd);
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
        std::fprintf(stderr, "usage: rip_load N SECONDS [watch]\n");
        return 2;
    }
    int stations = std::atoi(argv[1]);
    int seconds = std::atoi(argv[2]);
    const bool watch = argc > 3 && std::string(argv[3]) == "watch";
    int port = 0;
    pid_t server = StartServer(&port);
    fs::path out = fs::temp_directory_path() / ("wt-rip-load-" + std::to_string(::getpid()));
    fs::remove_all(out);

    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    wt::QueueDispatcher dispatcher;
    int running = 0;
    long spoolFiles = 0;
    std::uintmax_t spoolBytes = 0;
    {
        wt::RipOptions options;
        options.spoolFolder = (out / "spool").string();
        options.songs.writeTags = false;  // the files are checked against the bare stream
        wt::TNetRadio radio(dispatcher, options);
        radio.OnChannelTerminating = [&](wt::TNetRadioChannel*) { --running; };
        std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";
        for (int i = 0; i < stations; ++i) {
            if (watch) {
                radio.StartWatch(url, (out / std::to_string(i + 1)).string() + "/", "no such song");
            } else {
                radio.StartRip(url, (out / std::to_string(i + 1)).string() + "/", "");
            }
            ++running;
        }
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) dispatcher.PumpFor(50);
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(out / "spool", error)) {
            ++spoolFiles;
            spoolBytes += entry.file_size(error);
        }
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
    // Every file must be whole frames in stream order; every song between a station's first
    // (joined mid-way) and its last (cut by the stop) must hold all its frames.
    const long framesPerSong = static_cast<long>(kBlocksPerSong * kMetaInt / kFrameBytes);
    long files = 0, brokenFiles = 0, checkedSongs = 0;
    for (int i = 1; i <= stations && !watch; ++i) {
        for (const auto& entry : fs::directory_iterator(out / std::to_string(i))) {
            if (!entry.is_regular_file()) continue;  // Incomplete/: the partial first and last songs
            ++files;
            std::ifstream in(entry.path(), std::ios::binary);
            std::string data((std::istreambuf_iterator<char>(in)), {});
            long song = std::atol(entry.path().stem().string().c_str() + 5);  // "Song K"
            long frames = 0;
            if (!WholeFrames(data, &frames)) {
                ++brokenFiles;
                continue;
            }
            if (song == 0 || song >= (seconds - 2) / kBlocksPerSong) continue;
            ++checkedSongs;
            if (frames < framesPerSong) ++brokenFiles;
        }
    }
    std::printf("stations %d, seconds %d: CPU %.2f s (%.2f %% of one core), peak RSS %ld MB, song files %ld, "
                "whole songs checked %ld, broken files %ld\n",
                stations, seconds, cpu(after) - cpu(before), 100.0 * (cpu(after) - cpu(before)) / seconds,
                after.ru_maxrss / 1024, files, checkedSongs, brokenFiles);
    if (watch) {
        long left = 0;
        for (const auto& entry : fs::recursive_directory_iterator(out)) left += entry.is_regular_file() ? 1 : 0;
        std::printf("watched: spool files at the end %ld (%.1f MB), files left after the stop %ld\n", spoolFiles,
                    spoolBytes / 1e6, left);
    }
    fs::remove_all(out);
    return 0;
}
