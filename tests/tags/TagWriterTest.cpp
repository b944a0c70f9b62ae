// SPDX-License-Identifier: GPL-3.0-or-later
// Tags written into closed song files, read back by an independent reader (ffprobe): the
// fields are there, the audio after the tag is the bytes that were there before, and the
// file still decodes.
#include "AudioFileChecks.h"
#include "FaultyFileSystem.h"
#include "TestFiles.h"
#include "tags/TagWriter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace wt {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;
using test::WriteFile;

const SongTags kTags{"Title \xC3\xA9", "Artist", "Rock FM", "Rock", "2026-12-13", "Rock FM (http://127.0.0.1/rock)", 3};

// The fields of kTags that a stream never brings along, as ffprobe read them.
void ExpectStationFields(std::map<std::string, std::string> probed) {
    EXPECT_EQ(probed["album"], "Rock FM");
    EXPECT_EQ(probed["genre"], "Rock");
    EXPECT_EQ(probed["date"], "2026-12-13");
    EXPECT_EQ(probed["track"], "3");
    EXPECT_EQ(probed["comment"], "Rock FM (http://127.0.0.1/rock)");
}

struct TagWriter : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("wt-tags-" + std::to_string(::getpid()) + "-" +
                                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // An Ogg file made by ffmpeg with the stream's own comments; "" when ffmpeg is missing.
    fs::path EncodeOgg(const std::string& codec, const std::string& name) {
        const fs::path path = folder / name;
        const std::string command = "ffmpeg -v error -f lavfi -i sine=frequency=440:duration=2 -c:a " + codec +
                                    " -metadata ARTIST='Stream Artist' -metadata TITLE='Stream Title' '" +
                                    path.string() + "' 2>/dev/null";
        if (std::system(command.c_str()) != 0 || !fs::exists(path)) return {};
        return path;
    }
};

TEST_F(TagWriter, Id3v2GoesInFrontOfMp3AndAacWithTheAudioUnchanged) {
    for (const char* name : {"tone-gap-tone.mp3", "tone-gap-tone.aac"}) {
        SCOPED_TRACE(name);
        const std::string audio = ReadFile(fs::path(WAVETRAP_ENGINE_FIXTURES) / name);
        ASSERT_FALSE(audio.empty());
        const fs::path path = folder / name;
        WriteFile(path, audio);
        ASSERT_TRUE(WriteSongTags(RealFileSystem(), path.string(), kTags));

        const std::string tagged = ReadFile(path);
        EXPECT_EQ(tagged.substr(0, 4), std::string("ID3\x04", 4)) << "an ID3v2.4 tag at the start";
        EXPECT_TRUE(test::AfterId3v2(tagged) == audio) << "the audio after the tag is what was received";
        auto probed = test::ProbedTags(path.string());
        if (!probed) GTEST_SKIP() << "ffprobe not installed";
        EXPECT_EQ((*probed)["title"], "Title \xC3\xA9");
        EXPECT_EQ((*probed)["artist"], "Artist");
        ExpectStationFields(*probed);
        if (auto errors = test::FfmpegDecodeErrors(path.string())) {
            EXPECT_EQ(*errors, "");
        }
    }
}

TEST_F(TagWriter, OggCommentsGainOurFieldsAndKeepTheStreamsOwn) {
    for (const auto& [codec, name] : {std::pair{"libvorbis", "song.ogg"}, std::pair{"libopus", "song.opus"}}) {
        SCOPED_TRACE(name);
        const fs::path path = EncodeOgg(codec, name);
        if (path.empty()) GTEST_SKIP() << "ffmpeg cannot encode " << codec << " here";
        const std::string before = ReadFile(path);
        ASSERT_TRUE(WriteSongTags(RealFileSystem(), path.string(), kTags));

        const std::string after = ReadFile(path);
        EXPECT_FALSE(test::OggAudioPages(before).empty());
        EXPECT_TRUE(test::OggAudioPages(after) == test::OggAudioPages(before)) << "the audio pages are untouched";
        auto probed = test::ProbedTags(path.string());
        if (!probed) GTEST_SKIP() << "ffprobe not installed";
        // The stream named its song: that stays.
        EXPECT_EQ((*probed)["artist"], "Stream Artist");
        EXPECT_EQ((*probed)["title"], "Stream Title");
        ExpectStationFields(*probed);
        if (auto errors = test::FfmpegDecodeErrors(path.string())) {
            EXPECT_EQ(*errors, "");
        }
    }
}

TEST_F(TagWriter, AFileThatCannotBeTaggedStaysAsItWas) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;  // what the user is told
    } cases[] = {
        {"not-ogg.ogg", std::string(5000, 'x'), "its Ogg stream cannot be read"},  // no Ogg pages under an Ogg name
        {"song.wav", "RIFF....", "it is no MP3, AAC, Ogg Vorbis or Opus file"},      // a kind we do not tag
        {"empty.mp3", "", "the file is empty"},
    };
    for (const auto& c : cases) {
        const fs::path path = folder / c.name;
        WriteFile(path, c.bytes);
        std::string why;
        EXPECT_FALSE(WriteSongTags(RealFileSystem(), path.string(), kTags, &why)) << c.name;
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(ReadFile(path), c.bytes) << c.name;
    }
    std::string why;
    EXPECT_FALSE(WriteSongTags(RealFileSystem(), (folder / "missing.mp3").string(), kTags, &why));
    EXPECT_EQ(why, "the file cannot be read (No such file or directory)");

    // A full disk while the tagged copy is written: the received file is kept whole.
    const std::string audio = ReadFile(fs::path(WAVETRAP_ENGINE_FIXTURES) / "tone-gap-tone.mp3");
    const fs::path path = folder / "full.mp3";
    WriteFile(path, audio);
    test::FaultyFileSystem full;
    full.FillAfter(1000);
    EXPECT_FALSE(WriteSongTags(full, path.string(), kTags));
    EXPECT_TRUE(ReadFile(path) == audio);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 4) << "no copy left beside it";
}

}  // namespace
}  // namespace wt
