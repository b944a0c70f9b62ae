// SPDX-License-Identifier: GPL-3.0-or-later
// Song files placed by the user's name pattern: tokens filled from the song and the station,
// and whatever a station sends, every folder and name stays a plain name inside the rip's
// folder.
#include "engine/SongFileWriter.h"
#include "engine/SongNamePattern.h"
#include "platform/FileNames.h"
#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace wt {
namespace {

// Every part of the place is a plain name: not empty, not "." or "..", no control character,
// no more than the file system allows, and only the separators the pattern asked for.
::testing::AssertionResult StaysInside(const SongPlace& place) {
    std::string path = place.folders + SongFileName(place.name, ".mp3");
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == ".." || part.front() == '.')
            return ::testing::AssertionFailure() << "part \"" << part << "\" of " << path;
        if (part.size() > kMaxFileNameBytes) return ::testing::AssertionFailure() << part.size() << " bytes: " << path;
        if (!IsValidUtf8(part)) return ::testing::AssertionFailure() << "not UTF-8: " << path;
        for (std::size_t i = 0; i < part.size(); ++i) {
            const auto byte = static_cast<unsigned char>(part[i]);
            if (byte < 0x20 || byte == 0x7F || IsC1ControlAt(part, i))
                return ::testing::AssertionFailure() << "control at " << i << ": " << path;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return ::testing::AssertionSuccess();
}

struct SongNamePattern : ::testing::Test {
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    void TearDown() override {
        ::unsetenv("TZ");
        ::tzset();
    }
    // 2026-12-13 23:30:05 UTC, the station's seventh song.
    SongNameFields Fields(const std::string& title) const { return {title, "Rock FM", "Rock", 1797204605, 7}; }
};

TEST_F(SongNamePattern, TokensAndFoldersComeFromTheSongAndTheStation) {
    struct Case {
        const char* pattern;
        const char* title;
        const char* folders;
        const char* name;
    } cases[] = {
        {"", "Artist - Song", "", "Artist - Song"},
        {"%title%", "Artist - Song", "", "Song"},
        {"%artist% - %title%", "Artist - Song", "", "Artist - Song"},
        {"%station%/%artist%/%n% %title%", "Artist - Song", "Rock FM/Artist/", "7 Song"},
        {"%genre%/%date% %time% %title%", "Song", "Rock/", "2026-12-13 23-30-05 Song"},
        // No artist in the title: its folder is left out, the title is the whole text.
        {"%artist%/%title%", "Just a title", "", "Just a title"},
        // A pattern without a name of its own files the song under its title.
        {"%station%/", "A - B", "Rock FM/", "A - B"},
        {"/", "A - B", "", "A - B"},
        {"%unknown%/100% %title%", "A - B", "%unknown%/", "100% B"},
        {"%title", "A - B", "", "%title"},
        {"//%station%//%title%", "A - B", "Rock FM/", "B"},
    };
    for (const auto& c : cases) {
        const SongPlace place = PlaceOfSong(c.pattern, Fields(c.title));
        EXPECT_EQ(place.folders, c.folders) << c.pattern;
        EXPECT_EQ(place.name, c.name) << c.pattern;
        EXPECT_TRUE(StaysInside(place)) << c.pattern;
    }
}

TEST_F(SongNamePattern, HostileTitlesAndPatternsNeverLeaveTheFolder) {
    const std::string longTitle(1000, 'x');
    std::string longUtf8;
    for (int i = 0; i < 400; ++i) longUtf8 += "\xE2\x82\xAC";  // 1,200 bytes of euro signs
    const std::string titles[] = {
        "../../../etc/passwd",
        "..",
        ".",
        ".hidden - ..",
        "a/b\\c - d/e",
        "/absolute - /path",
        longTitle,
        longTitle + " - " + longTitle,
        longUtf8 + " - " + longUtf8,
        std::string("ctl\x01\x1f\x7f - bell\x07"),
        "c1\xC2\x85\xC2\x9F - x",
        "\xFF\xFE invalid - \xC3",
        " - ",
        "",
    };
    const char* patterns[] = {
        "%title%",
        "%artist%/%title%",
        "../%title%",
        "../../%artist%/../%title%",
        "%station%/%genre%/%artist%/%title%",
        "/etc/%title%",
        "a/b/c/d/e/f/g/h/i/j/k/%title%",
        "..",
        "%artist%",
    };
    for (const char* pattern : patterns) {
        for (const std::string& title : titles) {
            SongNameFields fields = Fields(title);
            fields.station = title;  // the station's name comes from the network too
            fields.genre = "../" + title;
            const SongPlace place = PlaceOfSong(pattern, fields);
            EXPECT_TRUE(StaysInside(place)) << pattern << " with " << title;
            int depth = 0;
            for (char c : place.folders) depth += c == '/';
            EXPECT_LE(depth, kMaxPatternFolders) << pattern;
        }
    }
}

}  // namespace
}  // namespace wt
