// SPDX-License-Identifier: GPL-3.0-or-later
// What a song is tagged with, from what the station sent: the title split into artist and
// title, and text from the network cleaned before it reaches a tag.
#include "tags/SongTags.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace wt {
namespace {

TEST(SongTags, TheStreamTitleIsSplitAtItsFirstSeparatorAndCleaned) {
    struct Case {
        std::string streamTitle, artist, title;
    } cases[] = {
        {"Artist - Title", "Artist", "Title"},
        {"AC - DC - Back - In Black", "AC", "DC - Back - In Black"},
        {"Only a title", "", "Only a title"},
        {"Hyphenated-Name", "", "Hyphenated-Name"},
        {" - Title", "", "- Title"},         // nothing before the separator: no artist
        {"Artist - ", "", "Artist -"},       // nothing after it: the whole text is the title
        {"  Artist  -  Title  ", "Artist", "Title"},
        {"Art\x01ist\r\n - Ti\x7Ftle\t", "Art ist", "Ti tle"},     // C0 controls and DEL
        {"Caf\xE9 - D\xE9j\xE0 vu", "Caf\xC3\xA9", "D\xC3\xA9j\xC3\xA0 vu"},  // not UTF-8: Windows-1252
        {"A\xC2\x85\xC2\x9B" "B - T", "A B", "T"},                 // a run of C1 controls is one blank
        {"\x01\x02\x03", "", ""},
    };
    for (const auto& c : cases) {
        const SongTags tags = MakeSongTags({c.streamTitle, "", "", "", 0, 0});
        EXPECT_EQ(tags.artist, c.artist) << c.streamTitle;
        EXPECT_EQ(tags.title, c.title) << c.streamTitle;
    }
}

TEST(SongTags, StationGenreDateCommentAndTrackComeFromTheRip) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // 2026-12-13 23:30 UTC.
    const SongTags tags = MakeSongTags({"A - B", "Rock\x01 FM", "http://127.0.0.1:8000/rock", "Rock", 1797204600, 7});
    EXPECT_EQ(tags.album, "Rock FM");
    EXPECT_EQ(tags.genre, "Rock");
    EXPECT_EQ(tags.date, "2026-12-13");
    EXPECT_EQ(tags.comment, "Rock FM (http://127.0.0.1:8000/rock)");
    EXPECT_EQ(tags.track, 7);
    // Another zone gives that zone's date.
    ::setenv("TZ", "JST-9", 1);  // nine hours ahead
    ::tzset();
    EXPECT_EQ(MakeSongTags({"", "", "", "", 1797204600, 0}).date, "2026-12-14");
    ::unsetenv("TZ");
    ::tzset();

    const SongTags unnamed = MakeSongTags({"T", "", "http://127.0.0.1/x", "", 0, 0});
    EXPECT_EQ(unnamed.comment, "http://127.0.0.1/x");
    EXPECT_EQ(unnamed.track, 0);
}

TEST(SongTags, LongTextIsCutOnACharacterBoundary) {
    std::string title;
    for (int i = 0; i < 700; ++i) title += "\xC3\xA9";  // 1,400 bytes of two-byte characters
    const std::string clean = CleanTagText(title);
    EXPECT_EQ(clean.size(), kMaxTagTextBytes);
    EXPECT_EQ(clean, title.substr(0, kMaxTagTextBytes));
    EXPECT_EQ(CleanTagText(std::string(1000, 'x') + "\xC3\xA9" + std::string(100, 'y')).size(), kMaxTagTextBytes);
    EXPECT_EQ(CleanTagText(std::string(1023, 'x') + "\xC3\xA9"), std::string(1023, 'x'));
}

}  // namespace
}  // namespace wt
