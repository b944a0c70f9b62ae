// SPDX-License-Identifier: GPL-3.0-or-later
// How a rip receives: as fast as the station sends, into a file of the right kind when the
// station changes format, and back as soon as a server that went away answers again.
#include "AudioFileChecks.h"
#include "LoopbackHttpServer.h"
#include "RipFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cstdlib>

namespace wt {
namespace {

using test::IcyTestServer;
using test::LoopbackHttpServer;
using test::ScriptedResponse;

TEST_F(RipFixture, AStationSendingAMegabyteASecondIsRippedWithEveryByte) {
    // 16 KB blocks every 15 ms: about 1 MB a second, 3.3 MB in all. A receiver that reads at
    // a fixed pace (16 KB every 400 ms, 40 KB a second) would need well over a minute.
    IcyTestServer station({{"One", 40}, {"Two", 120}, {"Three", 40}}, 16384, 15);
    radio->StartRip(station.Url(), folder.string() + "/", "");
    ASSERT_TRUE(Pump([&] {
        return songs.size() == 3 && fs::exists(folder / "Three.mp3") &&
               fs::file_size(folder / "Three.mp3") == station.Song(2).size();
    })) << songs.size() << " songs";
    radio->StopAll();
    ASSERT_TRUE(Pump([&] { return !ended.empty(); }));
    EXPECT_EQ(ReadFile(folder / "Two.mp3"), station.Song(1));
    EXPECT_EQ(ReadFile(folder / "Incomplete/Three.mp3"), station.Song(2));
}

std::string Encode(const fs::path& folder, const std::string& name, int seconds, const std::string& codec) {
    const std::string path = (folder / name).string();
    const std::string make = "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i anoisesrc=d=" +
                             std::to_string(seconds) + ":color=pink " + codec + " " + path;
    if (std::system(make.c_str()) != 0) return {};
    std::string bytes = ReadFile(path);
    fs::remove(path);
    return bytes;
}

TEST_F(RipFixture, AStationThatSwitchesFromMp3ToAacGoesOnIntoAacFiles) {
    fs::create_directories(folder);
    const std::string mp3 = Encode(folder, "a.mp3", 4, "-c:a libmp3lame -b:a 128k -write_xing 0 -id3v2_version 0 -f mp3");
    const std::string aac = Encode(folder, "b.aac", 8, "-c:a aac -b:a 64k -f adts");
    if (mp3.empty() || aac.empty()) GTEST_SKIP() << "ffmpeg cannot make MP3 and AAC here";
    const std::size_t metaInt = 8192;
    const std::string audio = mp3 + aac;
    const std::size_t blocks = audio.size() / metaInt;
    // Song A starts in the MP3 part (64 KB) and goes on into the AAC part (64 KB); Song B and
    // C are AAC. The cuts are where the titles come, so that the files are known exactly.
    SongRules rules;
    rules.boundarySeconds = 0;
    rules.writeTags = false;  // the files are compared with the bare stream
    radio->SetSongRules(rules);
    LoopbackHttpServer station;
    ScriptedResponse response;
    response.statusLine = "ICY 200 OK";
    response.headers = {{"Content-Type", "audio/mpeg"}, {"icy-metaint", std::to_string(metaInt)}};
    response.body = IcyBody(audio, metaInt, {{1, "Song A"}, {blocks - 5, "Song B"}, {blocks - 2, "Song C"}});
    response.announceLength = false;
    response.stallAfter = response.body.size();
    station.Route("/", response);
    radio->StartRip(station.Url("/"), folder.string() + "/", "");
    ASSERT_TRUE(Pump([&] { return songs.size() == 3 && fs::exists(folder / "Song B.aac"); }))
        << songs.size() << " songs";
    radio->StopAll();
    ASSERT_TRUE(Pump([&] { return !ended.empty(); }));
    station.ReleaseStalls();

    // The MP3 part of Song A ends where the station switched; its AAC part is a file of its own.
    const std::string a1 = ReadFile(folder / "Incomplete/Song A.mp3");
    const std::string a2 = ReadFile(folder / "Incomplete/Song A.aac");
    ASSERT_GE(a1.size(), 1000u);
    ASSERT_GE(a2.size(), 1000u);
    EXPECT_EQ(a1, mp3.substr(mp3.size() - a1.size())) << "the .mp3 holds MP3 only, to the switch";
    EXPECT_EQ(a2 + ReadFile(folder / "Song B.aac"), aac.substr(0, a2.size() + fs::file_size(folder / "Song B.aac")));
    for (const auto& file : {folder / "Incomplete/Song A.mp3", folder / "Incomplete/Song A.aac", folder / "Song B.aac"}) {
        if (auto errors = test::FfmpegDecodeErrors(file.string())) {
            EXPECT_EQ(*errors, "") << file;
        }
    }
}

// A port that refuses connections until Listen() is called: a server that is away, then back.
class ReturningServer {
public:
    ReturningServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            ADD_FAILURE() << "cannot bind a loopback port";
        port_ = ntohs(address.sin_port);
    }
    ~ReturningServer() { ::close(fd_); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/stream"; }
    void Listen() { ::listen(fd_, 8); }
    // True once a connection that sends a request has come (connections that send nothing,
    // as a probe of the port, are let go).
    bool RequestArrived() {
        pollfd wait{fd_, POLLIN, 0};
        if (::poll(&wait, 1, 50) <= 0) return false;
        const int client = ::accept(fd_, nullptr, nullptr);
        if (client < 0) return false;
        pollfd data{client, POLLIN, 0};
        char byte = 0;
        const bool request = ::poll(&data, 1, 200) > 0 && ::recv(client, &byte, 1, 0) == 1;
        ::close(client);
        return request;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

TEST_F(RipFixture, AServerThatComesBackIsTriedAgainAtOnceNotAfterTheWholePause) {
    RipOptions options = FastRetries();
    options.firstPauseMs = 120000;  // the pause alone would keep the rip away for two minutes
    options.probeMs = 200;
    radio = std::make_unique<TNetRadio>(dispatcher, options);
    SetUp();
    std::vector<std::string> lost;
    radio->OnConnectionLost = [&](TNetRadioChannel*, const std::string& reason) { lost.push_back(reason); };
    ReturningServer server;
    radio->StartRip(server.Url(), folder.string() + "/", "");
    ASSERT_TRUE(Pump([&] { return !lost.empty(); }));
    server.Listen();
    EXPECT_TRUE(Pump([&] { return server.RequestArrived(); }));
    radio->StopAll();
    ASSERT_TRUE(Pump([&] { return !ended.empty(); })) << "a pause ends when the rip is stopped";
}

}  // namespace
}  // namespace wt
