// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the gap between two songs from the frames' own fields, and the rules that decide
// what a rip keeps of a song.
#include "engine/FrameLevel.h"
#include "engine/QuietestStretch.h"
#include "engine/SongFiling.h"
#include "engine/SongRules.h"
#include "engine/SongRulesStore.h"
#include "settings/SettingNames.h"
#include "settings/zIniData.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace wt {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes; a file that cannot be opened yields an empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The frames of a file with their levels and the time each starts at.
struct LevelledFrames {
    // Parallel to starts: entry i here and starts[i] describe the same frame, because Levels
    // appends to both together.
    std::vector<FrameLevelEntry> frames;
    std::vector<double> starts;
};

// Walks the bytes one at a time until a frame header parses, then takes the whole frame at once.
// The running time adds only parsed frames' durations, so skipped tag bytes add no time. The scan
// stops once fewer than eight bytes remain.
LevelledFrames Levels(const std::string& bytes, AudioKind kind) {
    LevelledFrames out;
    double time = 0;
    for (std::size_t at = 0; at + 7 < bytes.size();) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data()) + at;
        // The remaining byte count is passed so the header parser is told where the file ends.
        auto header = ParseFrameHeader(kind, p, bytes.size() - at);
        if (!header) {
            ++at;  // a tag or a cut frame in front
            continue;
        }
        // The level is measured from the frame's own bytes over the header's length; it is
        // optional, as the entries built at 485 show.
        out.frames.push_back({FrameSeconds(*header), FrameLevel(kind, p, header->length)});
        out.starts.push_back(time);
        time += FrameSeconds(*header);
        at += header->length;
    }
    return out;
}

TEST(SongBoundary, TheSilenceBetweenTwoTonesIsFoundInMp3AndAacWithoutDecoding) {
    // 1 s of 440 Hz, 0.5 s of silence, 1 s of 660 Hz, encoded by ffmpeg (LAME and its own AAC).
    for (auto [file, kind] : {std::pair{"tone-gap-tone.mp3", AudioKind::Mp3}, {"tone-gap-tone.aac", AudioKind::Aac}}) {
        const auto levels = Levels(ReadAll(fs::path(WAVETRAP_ENGINE_FIXTURES) / file), kind);
        // More than 40 frames shows the file was read as frames, not skipped byte by byte as tags.
        ASSERT_GT(levels.frames.size(), 40u) << file;
        // Whichever frame the title named, the gap's start is found.
        for (std::size_t near : {std::size_t{0}, levels.frames.size() / 2, levels.frames.size() - 1}) {
            // near stands for the frame where the title arrived; from the first, middle and last
            // frame the same gap must be found.
            auto gap = QuietestStretch(levels.frames, near);
            ASSERT_TRUE(gap) << file;
            // The encoders smear the edge by a frame or two.
            EXPECT_NEAR(levels.starts[*gap], 1.0, 0.15) << file;
        }
    }
}

TEST(SongBoundary, OnlyAClearGapMovesTheCut) {
    // Each level becomes a 0.026 s frame; a negative level stands for an unknown one (no value).
    auto frames = [](std::vector<int> levels) {
        std::vector<FrameLevelEntry> out;
        for (int level : levels) out.push_back({0.026, level < 0 ? std::nullopt : std::optional<int>(level)});
        return out;
    };
    const std::vector<int> music(20, 200);
    // Inserts the gap levels before index at. For example, with(5, music, ten zeros) gives 30
    // levels: music at 0 to 4, silence at 5 to 14 and music at 15 to 29, so near 15 expects a cut
    // at 5.
    auto with = [](std::size_t at, std::vector<int> levels, std::vector<int> gap) {
        levels.insert(levels.begin() + static_cast<std::ptrdiff_t>(at), gap.begin(), gap.end());
        return levels;
    };
    struct Case {
        const char* what;
        std::vector<int> levels;
        std::size_t near;
        std::optional<std::size_t> cut;
    };
    // In the two-gap cases, zeros go in at 2 to 10, then nine levels of 120 at 22 to 30; the title
    // at 25 sits in the soft stretch, yet the cut is 2. With zeros at 3 to 11 and 21 to 29, near
    // 26 picks 21.
    const std::vector<Case> cases = {
        {"music only", music, 10, std::nullopt},
        {"a gap", with(5, music, std::vector<int>(10, 0)), 15, 5},
        {"too short to be a gap (a pause in a song)", with(5, music, {0, 0, 0}), 5, std::nullopt},
        {"softer, not quiet", with(5, music, std::vector<int>(10, 185)), 5, std::nullopt},
        // A silent gap away from the title beats a merely soft stretch right at it.
        {"the quieter of two gaps", with(22, with(2, music, std::vector<int>(9, 0)), std::vector<int>(9, 120)), 25, 2},
        {"of two equal gaps the nearer", with(21, with(3, music, std::vector<int>(9, 0)), std::vector<int>(9, 0)), 26, 21},
        {"no music around", std::vector<int>(30, 0), 10, std::nullopt},
        {"levels unknown", std::vector<int>(30, -1), 10, std::nullopt},
    };
    // No value means no gap qualified, as for music only, a three-frame pause, soft music, all
    // silence or unknown levels.
    for (const auto& c : cases) EXPECT_EQ(QuietestStretch(frames(c.levels), c.near), c.cut) << c.what;
}

// The third argument is the station's name: a title equal to it, or an empty title, counts as
// ignored. Patterns must match the whole title, so "Station IDs" and "An Advert" do not match.
TEST(SongRules, IgnoredTitlesMatchWholeTitlesWithWildcardsIgnoringCase) {
    SongRules rules;
    rules.ignoredTitles = {"advert*", "*jingle*", "Station ID"};
    struct Case {
        const char* title;
        bool ignored;
    };
    for (const Case& c : std::vector<Case>{{"Advertisement", true},
                                           {"ADVERT break", true},
                                           {"The Jingle Song", true},
                                           {"station id", true},
                                           {"Station IDs", false},
                                           {"An Advert", false},
                                           {"", true},
                                           {"Radio Test", true},
                                           {"Radio Test - Hits", false},
                                           {"Artist - Title", false}})
        EXPECT_EQ(IsIgnoredTitle(rules, c.title, "Radio Test"), c.ignored) << c.title;

    rules.ignoreStationTitles = false;
    EXPECT_FALSE(IsIgnoredTitle(rules, "Radio Test", "Radio Test"));
    // Patterns that could make a naive matcher take exponential time or read out of bounds.
    EXPECT_FALSE(WildcardMatch("*a*a*a*a*a*a*a*a*a*b", std::string(5000, 'a')));
    // Stars may match nothing, so "**" matches an empty title, while an empty pattern does not
    // match "x".
    EXPECT_TRUE(WildcardMatch("**", ""));
    EXPECT_FALSE(WildcardMatch("", "x"));
}

TEST(SongRules, DamagedStoredValuesReadAsTheirDefaultsAndGoodOnesRoundTrip) {
    const fs::path folder = fs::temp_directory_path() / ("wt-song-rules-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
        TzIniData settings("cfg.dat", false, folder.string() + "/");
        // Values outside their ranges, which must read back as the defaults.
        settings.WriteInteger(setting::kPartialSongs, 7);
        settings.WriteInteger(setting::kRepeatedSongs, -1);
        settings.WriteInteger(setting::kMinimumSongSeconds, -45);
        settings.WriteInteger(setting::kSongBoundarySeconds, 2000000000);
        settings.WriteStrings(setting::kIgnoredTitles, {"", "  ", std::string(5000, '*'), "  jingle*  ", "\x01\x02"});
        const SongRules rules = ReadSongRules(settings);
        const SongRules defaults;
        EXPECT_EQ(rules.partial, defaults.partial);
        EXPECT_EQ(rules.repeated, defaults.repeated);
        EXPECT_EQ(rules.minimumSeconds, defaults.minimumSeconds);
        EXPECT_EQ(rules.boundarySeconds, defaults.boundarySeconds);
        EXPECT_EQ(rules.ignoredTitles, (std::vector<std::string>{"jingle*", "\x01\x02"}));
        EXPECT_TRUE(rules.ignoreStationTitles);

        SongRules chosen;
        chosen.partial = PartialSongs::Delete;
        chosen.repeated = RepeatedSongs::KeepLonger;
        chosen.minimumSeconds = 45;
        chosen.boundarySeconds = 0;
        chosen.ignoredTitles = {"advert*", "Station ID"};
        chosen.ignoreStationTitles = false;
        WriteSongRules(settings, chosen);
    }
    // The first settings object went out of scope with its block, so these values are read back
    // through a second object over the same file.
    TzIniData reopened("cfg.dat", true, folder.string() + "/");
    const SongRules back = ReadSongRules(reopened);
    EXPECT_EQ(back.partial, PartialSongs::Delete);
    EXPECT_EQ(back.repeated, RepeatedSongs::KeepLonger);
    EXPECT_EQ(back.minimumSeconds, 45);
    EXPECT_EQ(back.boundarySeconds, 0);
    EXPECT_EQ(back.ignoredTitles, (std::vector<std::string>{"advert*", "Station ID"}));
    EXPECT_FALSE(back.ignoreStationTitles);
    fs::remove_all(folder);
}

// The folder is named after the process id and emptied before and after each test.
struct SongFilingTest : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("wt-filing-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    // Makes parent folders and a file of the given size filled with 'x', and returns its full
    // path.
    std::string Make(const std::string& name, std::size_t bytes) {
        fs::create_directories((folder / name).parent_path());
        std::ofstream(folder / name, std::ios::binary) << std::string(bytes, 'x');
        return (folder / name).string();
    }
    // The song's base name is always "Song" with ".mp3", whatever the file is called; 100 s is
    // above the 45 s minimum used below.
    EndedSong Song(const std::string& path, bool whole, double seconds = 100) {
        return {path, folder.string() + "/", "Song", ".mp3", whole, seconds, ""};
    }
};

TEST_F(SongFilingTest, PartialAndShortSongsGoWhereTheRulesSay) {
    SongRules rules;
    rules.minimumSeconds = 45;
    std::string path;

    // A whole song of 100 s meets the 45 s minimum and is kept under its base name.
    EXPECT_EQ(FileEndedSong(RealFileSystem(), rules, Song(Make("Song.mp3", 10), true), &path), SongFiled::Kept);
    EXPECT_EQ(path, (folder / "Song.mp3").string());

    // Set apart under the next free name, never over a partial song already there.
    Make("Incomplete/Song.mp3", 1);
    // Incomplete/Song.mp3 is taken, so the partial song becomes Song (2); the sizes show the
    // 1-byte file is untouched and the 20-byte one moved.
    EXPECT_EQ(FileEndedSong(RealFileSystem(), rules, Song(Make("Song (2).mp3", 20), false), &path), SongFiled::SetApart);
    EXPECT_EQ(path, (folder / "Incomplete/Song (2).mp3").string());
    EXPECT_EQ(fs::file_size(folder / "Incomplete/Song.mp3"), 1u);
    EXPECT_EQ(fs::file_size(path), 20u);

    // A whole song shorter than the minimum is no song: set apart too.
    EXPECT_EQ(FileEndedSong(RealFileSystem(), rules, Song(Make("Jingle.mp3", 5), true, 12), &path), SongFiled::SetApart);
    // The name comes from the base "Song", not from Jingle.mp3, so the next free name is Song (3).
    EXPECT_TRUE(fs::exists(folder / "Incomplete/Song (3).mp3"));

    rules.partial = PartialSongs::KeepWithOthers;
    EXPECT_EQ(FileEndedSong(RealFileSystem(), rules, Song(Make("Part.mp3", 5), false), &path), SongFiled::KeptWithOthers);
    EXPECT_TRUE(fs::exists(folder / "Part.mp3"));
    // A whole song of 3 s, below the minimum, is deleted here rather than kept with the others.
    EXPECT_EQ(FileEndedSong(RealFileSystem(), rules, Song(Make("Short.mp3", 5), true, 3), &path), SongFiled::Deleted);
    EXPECT_FALSE(fs::exists(folder / "Short.mp3"));

    rules.partial = PartialSongs::Delete;
    EXPECT_EQ(FileEndedSong(RealFileSystem(), rules, Song(Make("Gone.mp3", 5), false), &path), SongFiled::Deleted);
    EXPECT_FALSE(fs::exists(folder / "Gone.mp3"));
    // The output path is emptied when the song is deleted.
    EXPECT_EQ(path, "");
}

TEST_F(SongFilingTest, KeepTheLongerLeavesOneCopyUnderTheFirstName) {
    SongRules rules;
    rules.repeated = RepeatedSongs::KeepLonger;
    std::string path;
    const std::string earlier = Make("Song.mp3", 100);

    EndedSong longer = Song(Make("Song (2).mp3", 150), true);
    longer.earlierCopy = earlier;
    // 150 bytes beats the earlier 100, so the new audio replaces the earlier copy under the first
    // name and the second file goes.
    EXPECT_EQ(FileEndedSong(RealFileSystem(), rules, longer, &path), SongFiled::Kept);
    EXPECT_EQ(path, earlier);
    EXPECT_EQ(fs::file_size(earlier), 150u);
    EXPECT_FALSE(fs::exists(folder / "Song (2).mp3"));

    EndedSong shorter = Song(Make("Song (2).mp3", 50), true);
    shorter.earlierCopy = earlier;
    // 50 bytes loses to 150: the new copy is deleted and the earlier file stays unchanged.
    EXPECT_EQ(FileEndedSong(RealFileSystem(), rules, shorter, &path), SongFiled::Deleted);
    EXPECT_EQ(fs::file_size(earlier), 150u);
    EXPECT_FALSE(fs::exists(folder / "Song (2).mp3"));
}

}  // namespace
}  // namespace wt
