// SPDX-License-Identifier: GPL-3.0-or-later
// Rips that write the history: after rips of several stations every file on disk has its row,
// with its place, size and kind, and a song skipped as recorded before has a row that says so.
#include "RipFixture.h"
#include "history/History.h"
#include "history/HistoryWriter.h"

#include <set>

namespace wt {
namespace {

using test::IcyTestServer;

struct HistoryRip : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("wt-history-rip-" + std::to_string(::getpid()));
    void SetUp() override { fs::remove_all(folder); fs::create_directories(folder); }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(folder);
    }

    // Rips the stations at once (each into its own folder, named "Station n" of genre "Genre",
    // the folders numbered from firstFolder) until each has announced that many titles, then
    // stops them.
    void Rip(HistoryWriter& writer, const std::vector<IcyTestServer*>& stations, const SongRules& rules,
             std::size_t titles, int firstFolder = 1) {
        QueueDispatcher dispatcher;
        RipOptions options = FastRetries();
        options.songs = rules;
        options.history = &writer;
        std::map<int, std::vector<std::string>> songs;
        int ended = 0;
        {
            TNetRadio radio(dispatcher, options);
            radio.OnNewSong = [&](TNetRadioChannel* c, const std::string& t) { songs[c->ID].push_back(t); };
            radio.OnChannelTerminating = [&](TNetRadioChannel*) { ++ended; };
            for (std::size_t i = 0; i < stations.size(); ++i)
                radio.StartRip(stations[i]->Url(), (folder / std::to_string(firstFolder + i)).string() + "/", "",
                               "Station " + std::to_string(i + 1), "Genre");
            ASSERT_TRUE(dispatcher.PumpUntil([&] {
                for (std::size_t i = 0; i < stations.size(); ++i)
                    if (songs[static_cast<int>(i + 1)].size() < titles) return false;
                return true;
            }, 15000));
            radio.StopAll();
            ASSERT_TRUE(dispatcher.PumpUntil([&] { return ended == static_cast<int>(stations.size()); }, 15000));
            dispatcher.Close();
        }
        writer.Flush();
    }
};

TEST_F(HistoryRip, EveryFileOfSeveralRipsHasItsRowAndASkippedSongSaysWhy) {
    HistoryDb db((folder / kHistoryFileName).string());
    HistoryWriter writer(db);
    IcyTestServer one({{"Artist - One", 3}, {"Two", 3}, {"Three", 3}});
    IcyTestServer two({{"Other - Four", 3}, {"Five", 3}, {"Six", 3}});
    SongRules rules;
    rules.writeTags = false;
    Rip(writer, {&one, &two}, rules, 3);

    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".mp3") files.insert(entry.path().string());
    const auto rows = db.Latest(100);
    std::set<std::string> paths;
    for (const Recording& row : rows) {
        SCOPED_TRACE(row.path);
        paths.insert(row.path);
        ASSERT_TRUE(fs::exists(row.path));
        EXPECT_EQ(row.bytes, static_cast<std::int64_t>(fs::file_size(row.path)));
        const bool apart = row.path.find("/Incomplete/") != std::string::npos;
        EXPECT_EQ(row.kind, apart ? kKindPartial : kKindWhole);
        EXPECT_EQ(row.outcome, apart ? kOutcomeSetApart : kOutcomeKept);
        EXPECT_EQ(row.genre, "Genre");
        EXPECT_EQ(row.station, row.path.find(folder.string() + "/1/") == 0 ? "Station 1" : "Station 2");
        EXPECT_GT(row.seconds, 0);
        EXPECT_GT(row.started, 0);
    }
    EXPECT_EQ(paths, files);
    EXPECT_EQ(rows.size(), 6u);
    for (const Recording& row : rows)
        if (row.path.find("Artist - One") != std::string::npos) {
            EXPECT_EQ(row.artist, "Artist");
            EXPECT_EQ(row.title, "One");
        }

    // A later rip of the first station under "skip": its whole "Two" is recorded already.
    IcyTestServer again({{"Lead", 3}, {"Two", 3}, {"After", 3}});
    rules.repeated = RepeatedSongs::Skip;
    Rip(writer, {&again}, rules, 2);
    bool skipped = false;
    for (const Recording& row : db.Latest(100))
        if (row.outcome == kOutcomeSkipped) {
            skipped = true;
            EXPECT_EQ(row.title, "Two");
            EXPECT_EQ(row.reason, kReasonRecordedBefore);
            EXPECT_EQ(row.path, (folder / "1" / "Two.mp3").string());
            EXPECT_EQ(row.bytes, 0);
        }
    EXPECT_TRUE(skipped);
}

TEST_F(HistoryRip, ASongRecordedInAnotherFolderByAnEarlierRunIsSkippedOrTheLongerKept) {
    // Run one keeps "Band - Two" (3 blocks) in folder 1; run two, a new start of the program
    // with the same history, hears it again into folder 2.
    struct Case {
        const char* name;
        RepeatedSongs rule;
        int blocks;             // of "Band - Two" in run two
        bool secondKept;        // run two's copy is the one that stays (in folder 1)
        const char* outcome;    // run two's row
    } cases[] = {
        {"skip", RepeatedSongs::Skip, 5, false, kOutcomeSkipped},
        {"keep the longer, longer", RepeatedSongs::KeepLonger, 5, true, kOutcomeKept},
        {"keep the longer, shorter", RepeatedSongs::KeepLonger, 2, false, kOutcomeDeleted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        const std::string path = (folder / kHistoryFileName).string();
        SongRules rules;
        rules.writeTags = false;
        IcyTestServer first({{"Lead", 2}, {"Band - Two", 3}, {"After", 2}});
        {
            HistoryDb db(path);
            HistoryWriter writer(db);
            Rip(writer, {&first}, rules, 3);
        }
        const fs::path kept = folder / "1" / "Band - Two.mp3";
        ASSERT_EQ(ReadFile(kept), first.Song(1));

        IcyTestServer second({{"Other Lead", 2}, {"Band - Two", c.blocks}, {"Other After", 2}});
        rules.repeated = c.rule;
        HistoryDb db(path);
        HistoryWriter writer(db);
        // A skipped song is not announced: its end is the next title.
        Rip(writer, {&second}, rules, c.rule == RepeatedSongs::Skip ? 2 : 3, 2);
        EXPECT_EQ(ReadFile(kept), c.secondKept ? second.Song(1) : first.Song(1));
        EXPECT_FALSE(fs::exists(folder / "2" / "Band - Two.mp3")) << "one copy, in the folder it was first kept in";
        std::vector<Recording> rows;
        for (const Recording& row : db.Latest(100))
            if (row.title == "Two") rows.push_back(row);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].outcome, c.outcome);
        EXPECT_EQ(rows[1].outcome, kOutcomeKept);
        if (c.rule == RepeatedSongs::Skip) {
            EXPECT_EQ(rows[0].path, kept.string());
        }
    }
}

}  // namespace
}  // namespace wt
