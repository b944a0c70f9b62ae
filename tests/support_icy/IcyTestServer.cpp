// SPDX-License-Identifier: GPL-3.0-or-later
#include "IcyTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace wt::test {

namespace {
// Loops because send may take only part of the buffer. Any error or zero-byte send returns false,
// and MSG_NOSIGNAL makes a closed peer give that error rather than SIGPIPE.
bool SendAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A block is one length byte counting 16-byte units, then the text zero-padded to that many units.
// For the title "Ab" the text is 30 bytes, so (30 + 15) / 16 = 2 units, padded to 32 bytes after a
// leading byte of 2.
std::string MetaBlock(const std::string& title) {
    std::string text = "StreamTitle='" + title + "';StreamUrl='';";
    std::size_t length = (text.size() + 15) / 16;
    text.resize(length * 16, '\0');
    return std::string(1, static_cast<char>(length)) + text;
}
}  // namespace

// The side information of an MPEG-1 layer III stereo frame (32 bytes): every granule and
// channel codes something at one global gain, or (silent) codes nothing.
std::string SideInfo(bool silent) {
    // The bits are built as '0' and '1' characters and packed into bytes afterwards.
    std::string bits(20, '0');  // main_data_begin, private bits, scfsi
    auto put = [&bits](unsigned value, int count) {
        for (int b = count - 1; b >= 0; --b) bits += ((value >> b) & 1) ? '1' : '0';
    };
    // Four runs of 12 + 9 + 8 + 30 = 59 bits cover two granules times two channels. 20 + 4 × 59 =
    // 256 bits, exactly 32 bytes, so the resize below keeps that length.
    for (int granule = 0; granule < 4; ++granule) {
        put(silent ? 0 : 700, 12);  // part2_3_length
        put(silent ? 0 : 100, 9);   // big_values
        put(silent ? 0 : 170, 8);   // global_gain
        put(0, 30);
    }
    bits.resize(32 * 8, '0');
    std::string bytes;
    // Each eight-character slice is parsed as a binary number, most significant bit first.
    for (std::size_t i = 0; i < bits.size(); i += 8) bytes += static_cast<char>(std::stoi(bits.substr(i, 8), nullptr, 2));
    return bytes;
}

IcyTestServer::IcyTestServer(std::vector<IcySong> songs, std::size_t metaInt, int blockDelayMs,
                             int dropAfterBlocks, bool replayOnReconnect, IcyGaps gaps)
    : songs_(std::move(songs)),
      metaInt_(metaInt),
      blockDelayMs_(blockDelayMs),
      dropAfterBlocks_(dropAfterBlocks),
      replayOnReconnect_(replayOnReconnect),
      gaps_(gaps) {
    // Frames of 417 or 418 bytes (128 kbit/s at 44.1 kHz); payload bytes never 0xFF, so no
    // false frame sync hides in them. The stream starts 100 bytes into its first frame.
    std::size_t blocks = 3;
    // The lead interval plus every song block, with two blocks to spare.
    for (const auto& song : songs_) blocks += static_cast<std::size_t>(song.blocks);
    const std::size_t skip = 100;
    std::uint32_t x = 12345u;
    std::string frames;
    // Frames are made until, after the first skip bytes are dropped, the stream holds every block
    // plus 1000 bytes more. Audio() then always gets whole blocks, and the last song's upper_bound
    // finds a frame start beyond the script.
    for (std::size_t frame = 0; frames.size() < blocks * metaInt_ + skip + 1000; ++frame) {
        // Frames 0, 3, 6 and so on are unpadded at 417 bytes, and the rest are 418, so sizes run
        // 417, 418, 418.
        const bool padded = frame % 3 != 0;
        // Starts are recorded as positions in the cut stream. Frame 0 begins before the cut and is
        // never recorded, so the first start is 417 − 100 = 317.
        if (frames.size() >= skip) frameStarts_.push_back(frames.size() - skip);
        frames += std::string("\xFF\xFB", 2);
        // The padding bit (0x02) is set exactly on the 418-byte frames.
        frames += static_cast<char>(0x90 | (padded ? 0x02 : 0x00));
        frames += static_cast<char>(0x44);
        frames += SideInfo(false);
        // The payload fills what follows the 4-byte header and 32-byte side info: 381 or 382
        // bytes.
        for (int i = 4 + 32; i < (padded ? 418 : 417); ++i) {
            // A fixed-seed linear congruential generator gives every server the same bytes. Its
            // top byte is used, and 0xFF becomes 0xFE.
            x = x * 1103515245u + 12345u;
            unsigned char byte = static_cast<unsigned char>(x >> 24);
            frames += static_cast<char>(byte == 0xFF ? 0xFE : byte);
        }
    }
    stream_ = frames.substr(skip);
    // Each gap overwrites the side info just after the 4-byte header of its frames, leaving
    // headers and payloads in place. Frames past the last recorded start are not touched.
    if (gaps_.on) {
        const std::string silent = SideInfo(true);
        for (std::size_t i = 0; i < songs_.size(); ++i) {
            const std::size_t first = GapStart(i);
            for (std::size_t f = first; f < first + static_cast<std::size_t>(gaps_.frames) && f < frameStarts_.size(); ++f)
                stream_.replace(frameStarts_[f] + 4, silent.size(), silent);
        }
    }
    // The address is zeroed, so port 0 lets the kernel choose. getsockname reads the chosen port
    // back.
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    ::listen(listenFd_, 256);
    // The thread starts last, after every member Serve reads has been set.
    thread_ = std::thread([this] { Serve(); });
}

// Serve and ServeClient check stop_ between 20 ms polls and 10 ms sleeps, so join returns. The
// listening socket is closed only after the thread stops using it.
IcyTestServer::~IcyTestServer() {
    stop_ = true;
    thread_.join();
    ::close(listenFd_);
}

// Block n is stream_ bytes [n × metaInt_, (n + 1) × metaInt_); block 0 is the lead.
std::string IcyTestServer::Audio(std::size_t block) const { return stream_.substr(block * metaInt_, metaInt_); }

// The result is dereferenced unchecked: position must not lie beyond the last frame start.
std::size_t IcyTestServer::FrameAtOrAfter(std::size_t position) const {
    return *std::lower_bound(frameStarts_.begin(), frameStarts_.end(), position);
}

// Song 0 starts at block 1, after the lead. With songs of 2 and 3 blocks, song 1 starts at block
// 3.
std::size_t IcyTestServer::SongBlock(std::size_t i) const {
    std::size_t block = 1;
    for (std::size_t s = 0; s < i; ++s) block += static_cast<std::size_t>(songs_[s].blocks);
    return block;
}

// For example, with the title frame at index 40, shift 2 and 10 frames, the gap covers indices 32
// to 41.
std::size_t IcyTestServer::GapStart(std::size_t i) const {
    const std::size_t title = FrameAtOrAfter(SongBlock(i) * metaInt_);
    const std::size_t index = static_cast<std::size_t>(
        std::lower_bound(frameStarts_.begin(), frameStarts_.end(), title) - frameStarts_.begin());
    return static_cast<std::size_t>(static_cast<long>(index) + gaps_.shift - gaps_.frames);
}

std::string IcyTestServer::GapSong(std::size_t i) const {
    const std::size_t start = frameStarts_[GapStart(i)];
    std::size_t end;
    if (i + 1 < songs_.size()) {
        end = frameStarts_[GapStart(i + 1)];
    } else {
        // The script ends at this byte. The last frame starting at or before it is where the song
        // ends.
        const std::size_t next = (SongBlock(i) + static_cast<std::size_t>(songs_[i].blocks)) * metaInt_;
        end = *(std::upper_bound(frameStarts_.begin(), frameStarts_.end(), next) - 1);
    }
    return stream_.substr(start, end - start);
}

std::string IcyTestServer::Song(std::size_t i) const {
    std::size_t block = SongBlock(i);
    const std::size_t start = FrameAtOrAfter(block * metaInt_);
    const std::size_t next = (block + static_cast<std::size_t>(songs_[i].blocks)) * metaInt_;
    std::size_t end;
    if (i + 1 < songs_.size()) {
        // The next song's start is computed as in its own Song call, so consecutive songs abut
        // exactly.
        end = FrameAtOrAfter(next);
    } else {
        // The script ends inside a frame, which never completes.
        end = *(std::upper_bound(frameStarts_.begin(), frameStarts_.end(), next) - 1);
    }
    return stream_.substr(start, end - start);
}

void IcyTestServer::Serve() {
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // Clients are served one at a time on this thread. Later connections wait in the backlog.
        ++connections_;
        ServeClient(fd);
        ::close(fd);
    }
}

void IcyTestServer::ServeClient(int fd) {
    // Read the request head (bounded).
    std::string request;
    char buffer[1024];
    // The request is only read up to its blank line, never parsed.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 8192 && !stop_) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    std::string name;
    {
        std::lock_guard<std::mutex> lock(nameLock_);
        if (!stationName_.empty()) name = "icy-name: " + stationName_ + "\r\n";
    }
    if (!SendAll(fd, "ICY 200 OK\r\n" + name + "icy-metaint: " + std::to_string(metaInt_) + "\r\n\r\n")) return;
    // Every connection starts with an interval of audio before its first metadata block.
    std::size_t total = 0;
    for (const auto& song : songs_) total += static_cast<std::size_t>(song.blocks);
    // nextBlock_ is the next titled block due. If a drop came after block 4 (nextBlock_ 5), replay
    // sends audio 4 then title and block 5. A plain reconnect sends audio 5 then title and block
    // 6. Skip sends audio 6 then title and block 7.
    if (nextBlock_ > 0 && replayOnReconnect_) {
        if (!SendAll(fd, Audio(nextBlock_ - 1))) return;
    } else {
        if (nextBlock_ > 0 && skipOnReconnect_) ++nextBlock_;
        if (!SendAll(fd, nextBlock_ == 0 ? Audio(0) : Audio(nextBlock_))) return;
        if (nextBlock_ > 0) ++nextBlock_;
    }
    int sent = 0;
    while (!stop_ && nextBlock_ < total + 1) {
        // nextBlock_ 0 means only the lead has gone out, so the first titled block is 1.
        std::size_t index = nextBlock_ == 0 ? 1 : nextBlock_;
        // Which song does block `index` belong to?
        std::size_t first = 1, song = 0;
        // With songs of 2 and 3 blocks, block 3 passes song 0 (blocks 1 to 2) and lands in song 1.
        while (index >= first + static_cast<std::size_t>(songs_[song].blocks)) {
            first += static_cast<std::size_t>(songs_[song].blocks);
            ++song;
        }
        if (!SendAll(fd, MetaBlock(songs_[song].title) + Audio(index))) return;
        nextBlock_ = index + 1;
        if (blockDelayMs_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(blockDelayMs_));
        // Returning closes this socket in Serve while nextBlock_ keeps the place for the next
        // connection.
        if (dropAfterBlocks_ > 0 && ++sent >= dropAfterBlocks_) return;
    }
    // The script is over: keep the connection open and silent until the test ends.
    while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace wt::test
