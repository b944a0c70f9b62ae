// SPDX-License-Identifier: GPL-3.0-or-later
// The headless ripper: every URL into a folder named after its station, every notification a
// line.
#include "AudioFileChecks.h"
#include "IcyTestServer.h"
#include "LoopbackHttpServer.h"
#include "OggTestStream.h"
#include "RunCommand.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The user's data folder of the tool's runs (its history), a temporary one.
const fs::path& DataFolder() {
    static const fs::path folder = fs::temp_directory_path() / ("wt-rip-tool-data-" + std::to_string(::getpid()));
    return folder;
}

// Runs the tool; returns its output and sets its exit status.
std::string RunTool(const std::string& arguments, int& status) {
    return wt::test::RunCommand("XDG_DATA_HOME='" + DataFolder().string() + "' " + WAVETRAP_RIP_TOOL + " " + arguments,
                                status);
}

TEST(RipTool, RipsEveryUrlIntoItsStationsFolderAndPrintsNotifications) {
    wt::test::IcyTestServer one({{"Alpha", 2}, {"Beta", 1}});
    wt::test::IcyTestServer two({{"Gamma", 1}});
    one.SetStationName("Rock FM");
    two.SetStationName("Jazz FM");
    fs::path out = fs::temp_directory_path() / ("wt-rip-tool-" + std::to_string(::getpid()));
    fs::remove_all(out);
    int status = -1;
    std::string output = RunTool("--seconds 1 --out " + out.string() + " " + one.Url() + " " + two.Url(), status);
    EXPECT_EQ(status, 0) << output;

    EXPECT_NE(output.find("1 status Connecting..."), std::string::npos) << output;
    EXPECT_NE(output.find("1 song Alpha"), std::string::npos) << output;
    EXPECT_NE(output.find("2 song Gamma"), std::string::npos) << output;
    EXPECT_NE(output.find("2 progress 1 KB"), std::string::npos) << output;
    EXPECT_NE(output.find("1 status Stopped"), std::string::npos) << output;
    // Both joined mid-song: partial songs, set apart.
    // Tagged, the tag in front of the audio received.
    std::ifstream alpha(out / "Rock FM" / "Incomplete" / "Alpha.mp3", std::ios::binary);
    const std::string alphaBytes(std::istreambuf_iterator<char>(alpha), {});
    EXPECT_EQ(alphaBytes.substr(0, 3), "ID3");
    EXPECT_EQ(wt::test::AfterId3v2(alphaBytes), one.Song(0));
    EXPECT_TRUE(fs::exists(out / "Jazz FM" / "Incomplete" / "Gamma.mp3"));
    fs::remove_all(out);

    // The flags of the window's Recording Options: partial songs kept with the others.
    wt::test::IcyTestServer three({{"Gamma", 1}});
    output = RunTool("--seconds 1 --partial keep --boundary 0 --out " + out.string() + " " + three.Url(), status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_TRUE(fs::exists(out / "Test" / "Gamma.mp3")) << output;
    fs::remove_all(out);
    for (const char* bad : {"--partial sideways", "--min-length -3", "--boundary 99", "--repeated"}) {
        output = RunTool(std::string(bad) + " --out " + out.string() + " " + two.Url() + " 2>&1", status);
        EXPECT_EQ(status, 2) << bad;
        EXPECT_NE(output.find("--min-length SECONDS"), std::string::npos) << bad << ": the usage names the flags";
    }
}

TEST(RipTool, AStationsFolderIsItsSanitisedNameOrItsHostUnlessAPatternPlacesTheSongs) {
    fs::path out = fs::temp_directory_path() / ("wt-rip-tool-folders-" + std::to_string(::getpid()));
    struct Case {
        const char* stationName;  // "" sends no icy-name
        const char* names;        // --names, or none
        const char* title;
        fs::path file;            // where the partial song lands, below out
    } cases[] = {
        {"../Up: One/Two", nullptr, "Alpha", fs::path("_._Up_ One_Two") / "Incomplete" / "Alpha.mp3"},
        {"..", nullptr, "Alpha", fs::path("__") / "Incomplete" / "Alpha.mp3"},
        {"", nullptr, "Alpha", fs::path("127.0.0.1") / "Incomplete" / "Alpha.mp3"},
        {"Rock FM", "%title%", "Alpha", fs::path("Incomplete") / "Alpha.mp3"},
        {"Rock FM", "%station%/%artist%/", "Band - Alpha", fs::path("Rock FM") / "Band" / "Incomplete" / "Band - Alpha.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stationName + std::string(" ") + (c.names ? c.names : "-"));
        fs::remove_all(out);
        wt::test::IcyTestServer station({{c.title, 2}});
        station.SetStationName(c.stationName);
        int status = -1;
        const std::string names = c.names ? std::string("--names '") + c.names + "' " : "";
        const std::string output = RunTool("--seconds 1 " + names + "--out " + out.string() + " " + station.Url(), status);
        EXPECT_EQ(status, 0) << output;
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(out))
            if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), out));
        EXPECT_EQ(files, std::vector<fs::path>{c.file}) << output;
    }
    fs::remove_all(out);
}

TEST(RipTool, ShowsLostConnectionsAndFailsWhenAStationNeverDeliveredAudio) {
    // Connections end after two blocks; the title tries to colour the terminal red.
    wt::test::IcyTestServer dropping({{"\x1b[31mRed\x7f", 6}}, 2048, 0, 2);
    fs::path out = fs::temp_directory_path() / ("wt-rip-tool-fail-" + std::to_string(::getpid()));
    fs::remove_all(out);
    int status = -1;
    std::string output = RunTool("--seconds 2 --out " + out.string() + " " + dropping.Url() + " http://127.0.0.1:9/", status);
    EXPECT_EQ(status, 1) << output;
    EXPECT_NE(output.find("1 song ?[31mRed?\n"), std::string::npos) << output;
    EXPECT_NE(output.find("1 lost "), std::string::npos) << output;
    EXPECT_NE(output.find("2 failed http://127.0.0.1:9/"), std::string::npos) << output;
    EXPECT_EQ(output.find("1 failed"), std::string::npos) << output;
    EXPECT_EQ(output.find('\x1b'), std::string::npos);
    fs::remove_all(out);
}

TEST(RipTool, FailsForARipThatEndedOnAFailureAfterAudioArrived) {
    wt::test::IcyTestServer station({{"Alpha", 2}, {"Beta", 1}});
    wt::test::LoopbackHttpServer noise;  // audio bytes without a single frame
    noise.Route("/", wt::test::ScriptedResponse::Ok(std::string(70000, '\0'), "audio/mpeg"));
    const fs::path base = fs::temp_directory_path() / ("wt-rip-tool-failure-" + std::to_string(::getpid()));
    fs::remove_all(base);
    fs::create_directories(base);
    std::ofstream(base / "a-file");  // an output "folder" that is a file: no song can be written
    struct Case {
        const char* name;
        std::string arguments;
        std::string failedLine;
    };
    const Case cases[] = {
        {"unwritable folder", "--seconds 1 --out " + (base / "a-file").string() + " " + station.Url(),
         "1 failed " + station.Url() + " (Cannot write to " + (base / "a-file").string() + ")\n"},
        {"stream refused after its first bytes", "--seconds 20 --out " + (base / "out").string() + " " + noise.Url("/"),
         "1 failed " + noise.Url("/") + " (No MP3, AAC, Vorbis or Opus audio in this stream. Stopped)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int status = -1;
        const std::string output = RunTool(c.arguments, status);
        EXPECT_EQ(status, 1) << output;
        EXPECT_NE(output.find(c.failedLine), std::string::npos) << output;
    }
    fs::remove_all(base);
}

TEST(RipTool, RipsAnOggStationWithItsInBandTitlesPrintable) {
    using wt::AudioKind;
    // The second song's title tries to colour the terminal and to break the line.
    const auto one = wt::test::MakeOggLink({AudioKind::Vorbis, {"ARTIST=Band", "TITLE=Opening"}}, 1);
    const auto two = wt::test::MakeOggLink({AudioKind::Opus, {"TITLE=\x1b[31mRed\nLine\xc2\x9b"}}, 2);
    wt::test::LoopbackHttpServer station;
    auto response = wt::test::ScriptedResponse::Ok(one.bytes + two.bytes, "application/ogg");
    response.chunkSize = 1000;
    station.Route("/", response);
    fs::path out = fs::temp_directory_path() / ("wt-rip-tool-ogg-" + std::to_string(::getpid()));
    fs::remove_all(out);
    int status = -1;
    // Untagged: each file is the bare stream.
    std::string output = RunTool("--seconds 1 --no-tags --out " + out.string() + " " + station.Url("/"), status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("1 song Band - Opening\n"), std::string::npos) << output;
    EXPECT_NE(output.find("1 song [31mRed Line?\n"), std::string::npos) << output;
    EXPECT_EQ(output.find('\x1b'), std::string::npos);
    // The first song was joined at its start only by luck of the script: it is the first of the
    // connection, hence partial; the second was cut by the stop.
    std::ifstream opening(out / "127.0.0.1" / "Incomplete" / "Band - Opening.ogg", std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(opening), {}) == one.bytes);
    EXPECT_EQ(std::distance(fs::directory_iterator(out / "127.0.0.1" / "Incomplete"), fs::directory_iterator()), 2);
    fs::remove_all(out);
}

TEST(RipTool, RecordsEverySongInTheHistoryAndPrintsTheLatestRows) {
    fs::remove_all(DataFolder());
    int status = -1;
    // Before any rip: nothing recorded yet, which is no failure, and no file made by asking.
    std::string none = RunTool("--history 2>&1", status);
    EXPECT_EQ(status, 0) << none;
    EXPECT_EQ(none, "No recordings yet.\n");
    EXPECT_FALSE(fs::exists(DataFolder() / "wavetrap" / "history.db"));

    wt::test::IcyTestServer station({{"Artist - Alpha", 2}, {"Beta", 2}, {"Gamma", 2}});
    fs::path out = fs::temp_directory_path() / ("wt-rip-tool-history-" + std::to_string(::getpid()));
    fs::remove_all(out);
    const std::string rip = RunTool("--seconds 1 --out " + out.string() + " " + station.Url(), status);
    ASSERT_EQ(status, 0) << rip;
    // Every file the rip left has its row, with its kind.
    const std::string all = RunTool("--history", status);
    EXPECT_EQ(status, 0) << all;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const bool apart = entry.path().parent_path().filename() == "Incomplete";
        const std::string row = (apart ? "\tpartial\tset apart\t" : "\twhole\tkept\t");
        const auto at = all.find(entry.path().string());
        ASSERT_NE(at, std::string::npos) << entry.path() << "\n" << all;
        const auto lineStart = all.rfind('\n', at) == std::string::npos ? 0 : all.rfind('\n', at) + 1;
        EXPECT_NE(all.substr(lineStart, at - lineStart).find(row), std::string::npos) << all;
    }
    EXPECT_GE(files, 2);
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), files) << all;
    EXPECT_NE(all.find("\tArtist - Alpha\t"), std::string::npos) << all;
    // The latest row first; N rows at most.
    const std::string latest = RunTool("--history 1", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(std::count(latest.begin(), latest.end(), '\n'), 1) << latest;
    EXPECT_EQ(all.substr(0, latest.size()), latest);

    // A history that is not a database is set aside, and a new one started.
    const fs::path history = DataFolder() / "wavetrap" / "history.db";
    fs::remove(fs::path(history.string() + "-wal"));
    fs::remove(fs::path(history.string() + "-shm"));
    std::ofstream(history, std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
    std::string output = RunTool("--history 2>&1", status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("was damaged; it was set aside as"), std::string::npos) << output;
    EXPECT_NE(output.find("No recordings yet."), std::string::npos) << "the new one is empty: " << output;
    EXPECT_EQ(RunTool("--history 0 2>&1", status).find("usage"), 0u);
    EXPECT_EQ(status, 2);
    fs::remove_all(out);
    fs::remove_all(DataFolder());
}

}  // namespace
