// SPDX-License-Identifier: GPL-3.0-or-later
// A rip with tags on: every file it keeps, whole or set apart, starts with a tag naming the
// song, the station and the rip, and holds after it exactly the audio the station sent.
#include "AudioFileChecks.h"
#include "FaultyFileSystem.h"
#include "RipFixture.h"

#include <ctime>

namespace wt {
namespace {

using test::IcyTestServer;

// Formats a time as a local year-month-day date, the form the date tag is expected to take;
// localtime_r uses the process's own time zone.
std::string LocalDate(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

TEST(TaggedRip, EveryKeptFileIsTaggedInFrontOfTheAudioReceived) {
    const fs::path folder = fs::temp_directory_path() / ("wt-tagged-rip-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    // Three songs of three blocks each; "Three" has no " - ", so its artist tag is expected to be
    // empty.
    IcyTestServer station({{"First Artist - One", 3}, {"Second Artist - Two", 3}, {"Three", 3}});
    QueueDispatcher dispatcher;
    bool ended = false;
    std::vector<std::string> songs;
    // The clock is read before and after the rip, so a rip that runs past midnight may carry
    // either day's date and still pass.
    const std::time_t startedAt = std::time(nullptr);
    {
        RipOptions options = FastRetries();
        options.songs.writeTags = true;
        // The radio lives only in this block, so it is destroyed before any kept file is read.
        TNetRadio radio(dispatcher, options);
        radio.OnNewSong = [&](TNetRadioChannel*, const std::string& title) { songs.push_back(title); };
        radio.OnChannelTerminating = [&](TNetRadioChannel*) { ended = true; };
        // The station name carries a control byte, which must not reach the tag: the album is
        // expected as plain "Rock FM".
        radio.StartRip(station.Url(), folder.string() + "/", "", "Rock\x01 FM", "Rock");
        ASSERT_TRUE(dispatcher.PumpUntil([&] { return songs.size() == 3; }, 15000));
        radio.StopAll();
        ASSERT_TRUE(dispatcher.PumpUntil([&] { return ended; }, 15000));
        dispatcher.Close();
    }
    const std::time_t endedAt = std::time(nullptr);

    struct Expected {
        const char* file;
        std::size_t song;
        const char* artist;
        const char* title;
        const char* track;
    } files[] = {
        {"Incomplete/First Artist - One.mp3", 0, "First Artist", "One", "1"},
        {"Second Artist - Two.mp3", 1, "Second Artist", "Two", "2"},
        {"Incomplete/Three.mp3", 2, "", "Three", "3"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        const std::string bytes = ReadFile(folder / f.file);
        // Every kept file, whole or set apart, must begin with an ID3v2 header.
        ASSERT_EQ(bytes.substr(0, 3), "ID3");
        // With the tag stripped, the rest must equal the song's audio byte for byte, so tagging
        // adds nothing behind the tag and drops nothing.
        EXPECT_TRUE(test::AfterId3v2(bytes) == station.Song(f.song)) << "the audio after the tag is the song's";
        auto tags = test::ProbedTags((folder / f.file).string());
        // GTEST_SKIP returns from the test, so the files after this one and the folder removal are
        // skipped too.
        if (!tags) GTEST_SKIP() << "ffprobe not installed";
        EXPECT_EQ((*tags)["artist"], f.artist);
        EXPECT_EQ((*tags)["title"], f.title);
        EXPECT_EQ((*tags)["track"], f.track);
        EXPECT_EQ((*tags)["album"], "Rock FM") << "the station's name, cleaned";
        EXPECT_EQ((*tags)["genre"], "Rock");
        EXPECT_EQ((*tags)["comment"], "Rock FM (" + station.Url() + ")");
        const std::string date = (*tags)["date"];
        EXPECT_TRUE(date == LocalDate(startedAt) || date == LocalDate(endedAt)) << date;
        // Runs only when the checker is available; any text it reports fails the check.
        if (auto problems = test::Mp3valProblems((folder / f.file).string())) {
            EXPECT_EQ(*problems, "");
        }
    }
    // After a failure the folder is left in place so its files can be looked at.
    if (!::testing::Test::HasFailure()) fs::remove_all(folder);
}

TEST(TaggedRip, ATagThatCannotBeWrittenIsReportedAndTheSongKeptAsReceived) {
    const fs::path folder = fs::temp_directory_path() / ("wt-untagged-rip-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    IcyTestServer station({{"One", 3}, {"Two", 3}});
    QueueDispatcher dispatcher;
    bool ended = false;
    std::vector<std::string> warnings;
    // The tagged copy is flushed before it replaces the file; the song's own writes are not.
    test::FaultyFileSystem disk;
    // Every sync fails, so writing the tagged copy fails while the song's own writes go through.
    disk.FailSyncs();
    {
        RipOptions options = FastRetries();
        options.songs.writeTags = true;
        options.files = &disk;
        TNetRadio radio(dispatcher, options);
        radio.OnTagFailed = [&](TNetRadioChannel*, const std::string& text) { warnings.push_back(text); };
        radio.OnChannelTerminating = [&](TNetRadioChannel*) { ended = true; };
        radio.StartRip(station.Url(), folder.string() + "/", "", "Rock FM", "Rock");
        ASSERT_TRUE(dispatcher.PumpUntil([&] { return !warnings.empty(); }, 15000));
        radio.StopAll();
        ASSERT_TRUE(dispatcher.PumpUntil([&] { return ended; }, 15000));
        dispatcher.Close();
    }
    // The warning names the file by its plain name and gives the system's error text.
    EXPECT_EQ(warnings[0], "No tags in \"One.mp3\": the tagged file cannot be written (Input/output error). "
                           "The song is kept as received.");
    // The song is still in place, holding exactly the bytes sent, with no tag in front.
    EXPECT_EQ(ReadFile(folder / "Incomplete/One.mp3"), station.Song(0)) << "untagged, whole";
    fs::remove_all(folder);
}

}  // namespace
}  // namespace wt
