// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A scripted ICY station on 127.0.0.1 (ephemeral port). Every connection gets "ICY 200 OK"
// with `icy-metaint`, then the script: first one interval of audio before any title (a
// listener joins mid-song), then for every song its blocks, each a metadata block announcing
// the song's title followed by one interval of audio. The audio is a stream of MPEG-1 layer
// III frame headers (128 kbit/s, 44.1 kHz, padded now and then as an encoder does) with
// made-up payloads, starting inside a frame; the server knows where its frames start, so
// Song(i) is what a frame-exact rip must hold for song i, byte for byte.
#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wt::test {

struct IcySong {
    std::string title;
    int blocks = 1;
};

// Quiet gaps between the songs, placed near (not at) their titles as real stations do: the
// `frames` silent frames of song i's gap end `shift` frames after the frame where its title
// applies (negative: the title lags its song). Every other frame is loud.
struct IcyGaps {
    bool on = false;
    int shift = 0;
    int frames = 10;
};

class IcyTestServer {
public:
    // blockDelayMs paces the stream; dropAfterBlocks > 0 closes every connection after that
    // many blocks of the script (the next connection goes on where the last one stopped, or,
    // with replayOnReconnect, first sends the last interval again, as Icecast's burst does).
    IcyTestServer(std::vector<IcySong> songs, std::size_t metaInt = 2048, int blockDelayMs = 0,
                  int dropAfterBlocks = 0, bool replayOnReconnect = false, IcyGaps gaps = {});
    ~IcyTestServer();

    int Port() const { return port_; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/stream"; }
    // The audio of song i: from the first frame that starts at or after its title to the
    // first frame of the next song (for the last song: to the end of the last whole frame).
    std::string Song(std::size_t i) const;
    // With gaps: the audio of song i from the first frame of its gap to the first of the next
    // song's gap (for the last song: to the end of the last whole frame).
    std::string GapSong(std::size_t i) const;
    // The audio sent before the first title.
    std::string Lead() const { return Audio(0); }
    int Connections() const { return connections_; }
    // A connection after the first starts one block further on, as a source that restarted
    // would: the listener misses audio and its stream does not carry on the old one.
    void SkipBlockOnReconnect() { skipOnReconnect_ = true; }
    // The icy-name later connections get ("Test" unless set); none for "".
    void SetStationName(const std::string& name) {
        std::lock_guard<std::mutex> lock(nameLock_);
        stationName_ = name;
    }

private:
    std::string Audio(std::size_t block) const;
    // The first frame start at or after the stream position.
    std::size_t FrameAtOrAfter(std::size_t position) const;
    // The index in frameStarts_ of the first frame of song i's gap.
    std::size_t GapStart(std::size_t i) const;
    std::size_t SongBlock(std::size_t i) const;
    void Serve();
    void ServeClient(int fd);

    std::vector<IcySong> songs_;
    std::size_t metaInt_;
    int blockDelayMs_;
    int dropAfterBlocks_;
    bool replayOnReconnect_;
    IcyGaps gaps_;
    std::string stream_;                    // every audio byte the script can send
    std::vector<std::size_t> frameStarts_;  // positions in stream_, ascending
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::atomic<bool> skipOnReconnect_{false};
    std::mutex nameLock_;
    std::string stationName_ = "Test";  // guarded by nameLock_
    std::size_t nextBlock_ = 0;  // server thread only: where the script goes on
    std::thread thread_;
};

}  // namespace wt::test
