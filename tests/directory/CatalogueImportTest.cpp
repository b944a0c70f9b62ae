// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "DirectoryFixtures.h"
#include "FaultyFileSystem.h"
#include "TempFolder.h"
#include "catalogue/StationCatalogue.h"
#include "directory/CatalogueImport.h"
#include "directory/StationJson.h"
#include "directory/StationListImport.h"

namespace wt {
namespace {

// The stations come in the order ForEachStation visits them. The expectations below follow IDs 1
// to 8 in that order.
std::vector<StationRecord> AllStations(StationCatalogue& catalogue) {
    std::vector<StationRecord> all;
    catalogue.ForEachStation([&](const StationRecord& s) { all.push_back(s); });
    return all;
}

class CatalogueImport : public ::testing::Test {
protected:
    // Each test gets its own folder with an open, empty catalogue.
    CatalogueImport() : catalogue(folder.Path()) { catalogue.Open(); }
    testing::TempFolder folder;
    StationCatalogue catalogue;
};

TEST_F(CatalogueImport, ExportOfOddStationsAddsWhatCanBeRecordedAndCountsEveryRefusal) {
    // This URL also occurs in the list, so the import counts it as known rather than adding it.
    catalogue.AddStation({0, "Old", "Already here", 128, "http://127.0.0.1:8000/acao"});
    const ImportSummary s =
        ImportStationListFile(catalogue, testing::FixturePath("stations.json"), "", {});
    // The 11 offered entries split into 7 added, 2 known and 2 refused. bitRateUnknown counts
    // added stations, not refusals.
    EXPECT_EQ(s.offered, 11);
    EXPECT_EQ(s.added, 7);
    EXPECT_EQ(s.known, 2);  // the mirror of Jazz Lounge and the station already in the catalogue
    EXPECT_EQ(s.blacklisted, 0);
    EXPECT_EQ(s.refused, 2);
    EXPECT_EQ(s.urlTooLong, 1);
    EXPECT_EQ(s.notStream, 1);
    EXPECT_EQ(s.bitRateUnknown, 2);
    ASSERT_EQ(s.refusals.size(), 2u);
    EXPECT_EQ(s.refusals[0], "\"Long Address\": its stream address has 254 characters; the catalogue holds at most 200.");
    EXPECT_EQ(s.refusals[1], "\"Playlist Only\": without a stream address (its address is a playlist).");

    struct Expected {
        std::int32_t id;
        const char* genre;
        const char* title;
        std::int16_t bitRate;
        const char* url;
    };
    // With an empty genre argument the genres come from the list entries, and added stations take
    // IDs 2 to 8 after the existing station.
    const Expected expected[] = {
        {1, "Old", "Already here", 128, "http://127.0.0.1:8000/acao"},
        {2, "jazz", "Jazz Lounge", 128, "http://127.0.0.1:8000/jazz"},  // url_resolved, not the .pls
        {3, "rock", "Bogus Rate", 0, "http://127.0.0.1:8000/bogus"},
        {4, "news", "HLS News", 0, "http://127.0.0.1:8000/news/master.m3u8"},  // HLS is recorded too
        {5, "Imported", "Bare Minimum", 0, "http://127.0.0.1:8000/bare"},
        {6, "Imported", "Minus Rate", 0, "http://127.0.0.1:8000/minus"},
        {7, "ambient", "Rate As Text", 192, "http://127.0.0.1:8000/text"},
        {8, "electronic", "Secure AAC+", 48, "https://127.0.0.1:8443/aacp"},
    };
    const auto stations = AllStations(catalogue);
    ASSERT_EQ(stations.size(), std::size(expected));
    for (std::size_t i = 0; i < stations.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stations[i].ID, expected[i].id);
        EXPECT_EQ(stations[i].Genre, expected[i].genre);
        EXPECT_EQ(stations[i].Title, expected[i].title);
        EXPECT_EQ(stations[i].BitRate, expected[i].bitRate);
        EXPECT_EQ(stations[i].URL, expected[i].url);
    }
    // The summary gives the counts first, then one line per refusal, each starting with "Refused
    // ".
    EXPECT_EQ(FormatImportSummary(s),
              "Added 7 of 11 stations.\n"
              "Skipped 2 stations already in the catalogue.\n"
              "Refused 2 stations: 1 with an address over 200 characters, 1 without a stream address.\n"
              "2 stations added with bit rate 0 (unknown): the list's figure was outside 0 to 32767.\n"
              "Refused \"Long Address\": its stream address has 254 characters; the catalogue holds at most 200.\n"
              "Refused \"Playlist Only\": without a stream address (its address is a playlist).");

    // Importing again adds nothing: every URL is known now.
    const ImportSummary again = ImportStationListFile(catalogue, testing::FixturePath("stations.json"), "", {});
    EXPECT_EQ(again.added, 0);
    // The 9 known URLs are the 7 added on the first run plus the 2 that were known then.
    EXPECT_EQ(again.known, 9);
}

// A given genre replaces every station's own genre.
TEST_F(CatalogueImport, GivenGenreAndBlacklistApplyAsInAnUpdate) {
    const auto stations = ParseStationJson(testing::FixtureText("stations.json"));
    // The entry "Jazz" occurs in both Jazz Lounge titles; the title "Minus Rate" occurs in the
    // entry "Minus Rate here". "bogus" blocks nothing: the test is case-sensitive.
    const ImportSummary s =
        AddStationsToCatalogue(catalogue, stations, "My Finds", {"Jazz", "Minus Rate here", "bogus"});
    EXPECT_EQ(s.blacklisted, 3);
    // The catalogue starts empty, so 11 offered minus 3 blacklisted minus 2 refused leaves 6
    // added.
    EXPECT_EQ(s.added, 6);
    for (const auto& station : AllStations(catalogue)) EXPECT_EQ(station.Genre, "My Finds");
}

// The cases show several rules. Only http and https addresses pass, and relative paths fail. A
// .pls or .m3u ending counts as a playlist in any case and despite a query or fragment. A resolved
// address, when given, is judged instead of the listed one. 200 characters fit and 201 do not.
TEST(CatalogueImportChecks, RefusalsAndBitRates) {
    struct Case {
        DirectoryStation station;
        StationRefusal refusal;
    };
    const std::string longUrl = "http://127.0.0.1/" + std::string(184, 'a');  // 201 characters
    const auto station = [](const char* name, std::string url, const char* resolved = "", bool hls = false) {
        DirectoryStation s;
        s.name = name;
        s.url = std::move(url);
        s.urlResolved = resolved;
        s.hls = hls;
        return s;
    };
    const Case cases[] = {
        {station("none", ""), StationRefusal::NoAddress},
        {station("file", "file:///etc/passwd"), StationRefusal::NotHttp},
        {station("rel", "music/song.mp3"), StationRefusal::NotHttp},
        // HLS stations are recorded like any other.
        {station("flag", "http://h/live", "", true), StationRefusal::None},
        {station("m3u8", "http://h/x.pls", "http://h/Index.M3U8?token=1"), StationRefusal::None},
        {station("pls", "http://h/list.PLS"), StationRefusal::Playlist},
        {station("m3u", "http://h/list.m3u#x"), StationRefusal::Playlist},
        {station("long", longUrl), StationRefusal::UrlTooLong},
        {station("just fits", longUrl.substr(0, 200)), StationRefusal::None},
        {station("resolved", "http://h/list.pls", "http://h/stream"), StationRefusal::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station.name);
        EXPECT_EQ(CheckStation(c.station), c.refusal);
    }
    // CatalogueBitRate keeps 0 to 32767 and turns anything outside that range into 0.
    EXPECT_EQ(CatalogueBitRate(32767), 32767);
    EXPECT_EQ(CatalogueBitRate(32768), 0);
    EXPECT_EQ(CatalogueBitRate(34400400), 0);
    EXPECT_EQ(CatalogueBitRate(-1), 0);
    EXPECT_EQ(CatalogueBitRate(0), 0);
}

// A cut-off JSON list, plain text, a missing file and a folder path each throw DirectoryError, and
// the catalogue stays empty.
TEST_F(CatalogueImport, BrokenOrMissingFilesChangeNothing) {
    const std::string cut = folder.File("cut.json");
    std::ofstream(cut) << "[{\"name\": \"A\", \"url\": \"http://127.0.0.1/a\"},";
    const std::string words = folder.File("notes.txt");
    std::ofstream(words) << "hello";
    for (const std::string& path : {cut, words, folder.File("missing.m3u"), folder.Path()}) {
        SCOPED_TRACE(path);
        EXPECT_THROW(ImportStationListFile(catalogue, path, "", {}), DirectoryError);
    }
    EXPECT_EQ(catalogue.StationCount(), 0);
}

TEST_F(CatalogueImport, AListThatCannotBeWrittenWholeAddsNothing) {
    catalogue.AddStation({0, "Old", "Already here", 128, "http://127.0.0.1:8000/acao"});
    // The catalogue is closed so each pass below reopens the same file, first through the faulty
    // disk.
    catalogue.Close();
    // The disk fills up before the first new station, half-way through the list, or just
    // before the last one would be written.
    for (const std::int64_t room : {std::int64_t{0}, std::int64_t{3 * 443}, std::int64_t{5 * 443 + 100}}) {
        SCOPED_TRACE(room);
        test::FaultyFileSystem disk;
        {
            StationCatalogue full(folder.Path());
            // The file system is set before Open, so every write to the file goes through the
            // faulty disk.
            full.Dataset().SetFileSystem(disk);
            full.Open();
            // FillAfter is called only after Open, so the room counts only the import's writes.
            disk.FillAfter(room);
            EXPECT_ANY_THROW(ImportStationListFile(full, testing::FixturePath("stations.json"), "", {}));
            // Heal runs before the catalogue goes out of scope.
            disk.Heal();
        }
        // The reopened catalogue uses the normal file system. It still holds only the old station,
        // so a failed import leaves nothing of the list behind.
        StationCatalogue reopened(folder.Path());
        reopened.Open();
        const auto stations = AllStations(reopened);
        ASSERT_EQ(stations.size(), 1u);
        EXPECT_EQ(stations[0].Title, "Already here");
    }
}

TEST_F(CatalogueImport, EachPlaylistKindImports) {
    struct Case {
        const char* name;
        const char* content;
    };
    const Case cases[] = {
        {"a.m3u", "#EXTM3U\n#EXTINF:-1,One\nhttp://127.0.0.1/one\n#EXTINF:-1,Two\nhttp://127.0.0.1/two.pls\n"},
        {"b.pls", "[playlist]\nFile1=http://127.0.0.1/three\nTitle1=Three\nFile2=ftp://127.0.0.1/x\n"},
        {"c.xspf", "<playlist><trackList><track><location>http://127.0.0.1/four</location>"
                   "<title>Four</title></track></trackList></playlist>"},
    };
    // Each list adds one station under the genre "Lists" and refuses the rest. The second m3u
    // entry is a .pls playlist and the second pls entry is an ftp address. The titles come from
    // the EXTINF line, the Title1 key and the title element.
    for (const Case& c : cases) {
        std::ofstream(folder.File(c.name)) << c.content;
        const ImportSummary s = ImportStationListFile(catalogue, folder.File(c.name), "Lists", {});
        EXPECT_EQ(s.added, 1) << c.name;
        EXPECT_EQ(s.refused, s.offered - 1) << c.name;
    }
    std::vector<std::string> titles;
    for (const auto& station : AllStations(catalogue)) titles.push_back(station.Title);
    EXPECT_EQ(titles, (std::vector<std::string>{"One", "Three", "Four"}));
}

}  // namespace
}  // namespace wt
