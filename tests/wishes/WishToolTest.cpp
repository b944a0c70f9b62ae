// SPDX-License-Identifier: GPL-3.0-or-later
// The headless wish mode against a real Icecast server: the wished title on one of two mounts
// is found on the server's status page, ripped into "Wish List/", and the rip ends at the next,
// unwished title; a watched station's wished song is recorded whole, from its first second.
#include "IcecastServer.h"
#include "ToneListening.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <mutex>
#include <vector>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Polls every 50 ms. It returns true as soon as done holds, even on the first check, and false
// once the deadline has passed.
bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// A missing file counts as size 0, so polling can start before the tool creates the file.
std::uintmax_t SizeOf(const fs::path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

TEST(WishTool, RecordsAWishedSongFromAnIcecastStatusPageAndEndsAtTheNextTitle) {
    if (!wt::test::IcecastServer::Available()) GTEST_SKIP() << "icecast2 or ffmpeg not installed";
    wt::test::IcecastServer server(2);
    ASSERT_TRUE(server.Start()) << server.Error();
    ASSERT_TRUE(server.SetTitle("Morning - Show", 0));
    ASSERT_TRUE(server.SetTitle("Traffic - News", 1));
    // The process id in the name keeps runs that happen at the same time out of each other's
    // folders.
    const fs::path out = fs::temp_directory_path() / ("wt-wish-tool-" + std::to_string(::getpid()));
    fs::remove_all(out);
    // Status requests made before the tool starts are counted here, so the wait below sees only
    // the tool's own requests.
    const int before = server.Requests("/status-json.xsl");

    const fs::path data = out.string() + "-data";  // its history
    // XDG_DATA_HOME sends the tool's history to the scratch folder. --seconds 14 makes the tool
    // exit by itself, and 2>&1 puts its errors into the output checked below.
    const std::string command = "XDG_DATA_HOME='" + data.string() + "' " + WAVETRAP_RIP_TOOL + " --wish Beatles --status " +
                                server.StreamUrl(0) +
                                " --status " + server.StreamUrl(1) + " --status-every 1 --out " + out.string() +
                                " --seconds 14 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    // The pipe is drained until EOF, so the tool never blocks on a full pipe. output is read only
    // after the join.
    std::thread reader([&] {
        std::array<char, 4096> buffer;
        while (std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    });

    const fs::path wished = out / "Wish List" / "The Beatles - Help.mp3";
    const fs::path unwished = out / "Wish List" / "Someone Else - Other Song.mp3";
    bool looked = WaitFor([&] { return server.Requests("/status-json.xsl") > before; }, 10000);
    EXPECT_TRUE(looked) << "the tool asks the server's status page";
    bool recorded = false;
    if (looked) {
        // A jingle plays for a second before it: the server's burst to a new listener holds its
        // end, under its title, before the wished song begins.
        EXPECT_TRUE(server.SetTitle("Station - Jingle", 1));
        std::this_thread::sleep_for(std::chrono::seconds(1));
        EXPECT_TRUE(server.SetTitle("The Beatles - Help", 1));
        // 32 KiB on disk shows the rip of the wished title is under way.
        recorded = WaitFor([&] { return SizeOf(wished) >= 32 * 1024; }, 15000);
        EXPECT_TRUE(recorded) << "the wished song is recorded";
        // The next title is not wished, so it must end the rip and leave no file of its own.
        EXPECT_TRUE(server.SetTitle("Someone Else - Other Song", 1));
    }
    // The join returns at EOF, that is, once the tool has exited after its 14 seconds.
    reader.join();
    const int status = WEXITSTATUS(::pclose(pipe));
    EXPECT_EQ(status, 0) << output;
    // The hit line gives the wish, the mount URL twice and the title, followed by where it was
    // found.
    EXPECT_NE(output.find("hit Beatles | " + server.StreamUrl(1) + " | " + server.StreamUrl(1) +
                          " | The Beatles - Help (status pages)"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("kept " + server.StreamUrl(1) + " | The Beatles - Help"), std::string::npos) << output;
    EXPECT_NE(output.find("unwished " + server.StreamUrl(1) + " | Someone Else - Other Song"), std::string::npos)
        << output;
    EXPECT_NE(output.find("ended " + server.StreamUrl(1)), std::string::npos) << output;
    // Mount 0 never plays a wished title, so its titles must not appear anywhere in the output.
    EXPECT_EQ(output.find("Morning"), std::string::npos) << "the other mount is not ripped\n" << output;
    EXPECT_GE(SizeOf(wished), 32u * 1024);
    EXPECT_FALSE(fs::exists(unwished)) << "no file is left for the unwished title";
    fs::remove_all(out);
    fs::remove_all(data);
}

TEST(WishTool, AWatchedStationsWishedSongIsRecordedWholeAndNothingAroundIt) {
    if (!wt::test::IcecastServer::Available()) GTEST_SKIP() << "icecast2 or ffmpeg not installed";
    wt::test::IcecastServer server;
    ASSERT_TRUE(server.Start()) << server.Error();
    // A tone mount plays songs whose exact length is known, so that a whole song can be checked.
    ASSERT_TRUE(server.AddToneMount("/tones.mp3")) << server.Error();
    const fs::path out = fs::temp_directory_path() / ("wt-watch-tool-" + std::to_string(::getpid()));
    const fs::path home = out.string() + "-home";  // its history and its spool
    fs::remove_all(out);
    fs::remove_all(home);
    const std::string url = server.MountUrl("/tones.mp3");
    // The shell's pid is the tool's (exec), for the stop at the end.
    const std::string command = "echo $$; XDG_DATA_HOME='" + home.string() + "/data' XDG_CACHE_HOME='" +
                                home.string() + "/cache' exec " + WAVETRAP_RIP_TOOL +
                                " --wish 'song 3' --watch " + url + " --boundary 4 --no-tags --out " +
                                out.string() + " --seconds 120 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 4096> line;
    // The first line is the pid from echo. It is read before the reader thread takes over the
    // pipe.
    ASSERT_TRUE(std::fgets(line.data(), line.size(), pipe));
    const pid_t tool = static_cast<pid_t>(std::stol(line.data()));
    std::string output;
    // Cleared at EOF, so the song loop stops waiting if the tool exits early.
    std::atomic<bool> reading{true};
    // Guards output, which the reader appends to while heard reads it.
    std::mutex lock;
    std::thread reader([&] {
        std::array<char, 4096> buffer;
        while (std::fgets(buffer.data(), buffer.size(), pipe)) {
            std::lock_guard<std::mutex> guard(lock);
            output += buffer.data();
        }
        reading = false;
    });
    auto heard = [&](const std::string& text) {
        std::lock_guard<std::mutex> guard(lock);
        return output.find(text) != std::string::npos;
    };
    ASSERT_TRUE(WaitFor([&] { return heard("status " + url + " | Watching"); }, 30000)) << output;
    // The station's titles come a song's length apart, at whatever moment of the songs; the
    // wished song is whole once the title after it has started the next song.
    auto next = std::chrono::steady_clock::now();
    // At most eight titles are sent. The loop stops once the tool reports Song 4, the title after
    // the wished one.
    for (int song = 1; song <= 8 && !heard("| Song 4\n"); ++song) {
        EXPECT_TRUE(server.SetTitle("Song " + std::to_string(song), "/tones.mp3"));
        next += std::chrono::milliseconds(static_cast<int>(wt::test::IcecastServer::kToneSongSeconds * 1000));
        // The result is ignored. This only waits until the next title is due, or until the tool
        // has exited.
        WaitFor([&] { return std::chrono::steady_clock::now() >= next || !reading; }, 10000);
    }
    ::kill(tool, SIGTERM);
    reader.join();
    const int status = WEXITSTATUS(::pclose(pipe));
    // The tool must exit with status 0 after SIGTERM.
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("kept " + url + " | Song 3"), std::string::npos) << output;
    EXPECT_NE(output.find("heard " + url + " | Song 4"), std::string::npos) << output;
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(out))
        if (entry.is_regular_file()) files.push_back(entry.path().string());
    // Exactly one regular file may exist: the wished song. No file is left for the songs around
    // it.
    ASSERT_EQ(files, std::vector<std::string>{(out / "Wish List" / "Song 3.mp3").string()}) << output;
    wt::test::ExpectOneWholeSong(files.front());
    EXPECT_TRUE(fs::is_empty(home / "cache" / "wavetrap" / "spool")) << "nothing left in the spool";
    // On failure the folders are kept so they can be looked at.
    if (!::testing::Test::HasFailure()) {
        fs::remove_all(out);
        fs::remove_all(home);
    }
}

}  // namespace
