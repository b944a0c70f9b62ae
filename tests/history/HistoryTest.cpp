// SPDX-License-Identifier: GPL-3.0-or-later
// The history database: rows from many rips written by one writer and read back newest first,
// a file that is not a database set aside for a new one, and a writer killed mid-way leaving
// a database that opens with every row it had committed.
#include "TestFiles.h"
#include "history/History.h"
#include "history/HistoryWriter.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace wt {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;

// Builds the same recording for the same rip and song numbers, so a stored row can be compared
// with a fresh one. Song 0 is a partial set apart and every other song is whole and kept. For
// example, Row(3, 7) has station "Station 3", started 1797204607 and bytes 4000007.
Recording Row(int rip, int song) {
    Recording row;
    row.path = "/music/Rock/Song " + std::to_string(rip) + "-" + std::to_string(song) + ".mp3";
    row.station = "Station " + std::to_string(rip);
    row.url = "http://127.0.0.1:8000/" + std::to_string(rip);
    row.genre = "Rock";
    row.artist = "Artist \xC3\xA9";
    row.title = "Song '" + std::to_string(song) + "\"";  // quotes go in as text
    row.started = 1797204600 + song;
    row.seconds = 180.5;
    row.bytes = 4000000 + song;
    row.kind = song == 0 ? "partial" : "whole";
    row.outcome = song == 0 ? "set apart" : "kept";
    return row;
}

struct History : ::testing::Test {
    // The process id and the test's name keep each test's database apart, so no run or test reads
    // rows left by another.
    fs::path folder = fs::temp_directory_path() / ("wt-history-" + std::to_string(::getpid()) + "-" +
                                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string path = (folder / kHistoryFileName).string();
    void SetUp() override {
        // Clears whatever a crashed earlier run left in the folder before the test starts.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
};

TEST_F(History, RowsFromManyRipsAreWrittenOnceAndReadBackNewestFirst) {
    {
        HistoryDb db(path);
        std::vector<std::string> errors;
        HistoryWriter writer(db, [&](const std::string& e) { errors.push_back(e); });
        std::vector<std::thread> rips;
        // Eight threads add 50 rows each through the one writer at the same time. After Flush all
        // 400 must be stored, with no error reported.
        for (int rip = 0; rip < 8; ++rip)
            rips.emplace_back([&, rip] {
                for (int song = 0; song < 50; ++song) writer.Add(Row(rip, song));
            });
        for (auto& t : rips) t.join();
        writer.Flush();
        EXPECT_TRUE(errors.empty());
        // Added after the flush, this row is the newest, so Latest(3) must start with it.
        writer.Add(Row(99, 7));
        writer.Flush();
        const auto latest = db.Latest(3);
        ASSERT_EQ(latest.size(), 3u);
        EXPECT_EQ(latest[0], Row(99, 7));
        // 401 rows are the 8 × 50 from the threads plus Row(99, 7).
        EXPECT_EQ(db.Latest(1000).size(), 401u);
        // Every rip's songs are there, each once and in the order the rip added them.
        for (int rip = 0; rip < 8; ++rip) {
            // Latest is newest first, so a rip's rows must come as songs 49 down to 0. next
            // reaches -1 only if all 50 were seen, each once.
            int next = 49;
            for (const auto& row : db.Latest(1000)) {
                if (row.station == "Station " + std::to_string(rip)) {
                    EXPECT_EQ(row, Row(rip, next--));
                }
            }
            EXPECT_EQ(next, -1) << rip;
        }
    }
    // The file is in WAL mode (its header's read and write versions are 2), and opens again.
    const std::string header = ReadFile(path).substr(0, 20);
    EXPECT_EQ(header.substr(0, 16), std::string("SQLite format 3\0", 16));
    EXPECT_EQ(header[18], 2);
    EXPECT_EQ(header[19], 2);
    // Reopened after the block has destroyed the writer and the first connection.
    HistoryDb again(path);
    EXPECT_EQ(again.Latest(1000).size(), 401u);
}

TEST_F(History, AReaderOfItsOwnPagesThroughTheRowsAndSeesNewOnesAsTheyCome) {
    HistoryDb writer(path);
    for (int song = 0; song < 25; ++song) writer.Add({Row(1, song)});
    // A second connection, as the window's list has: pages of 10, newest first, meet every row once.
    HistoryDb reader(path);
    std::vector<StoredRecording> seen;
    // Each page's last id becomes the next bound, and the test expects every row once, so that row
    // does not come again. For 25 rows the pages are 10, 10 and 5, then an empty page ends the
    // loop.
    for (std::int64_t before = HistoryDb::kNewest;;) {
        const auto page = reader.OlderThan(before, 10);
        if (page.empty()) break;
        EXPECT_LE(page.size(), 10u);
        seen.insert(seen.end(), page.begin(), page.end());
        before = page.back().id;
    }
    ASSERT_EQ(seen.size(), 25u);
    // The newest is first, so seen[0] is song 24 and seen[24] is song 0.
    for (int i = 0; i < 25; ++i) EXPECT_EQ(seen[i].row, Row(1, 24 - i));
    // Rows written after the reading are the ones newer than the newest seen, oldest first.
    writer.Add({Row(2, 1), Row(2, 2)});
    // seen.front() is the newest row read. NewerThan gives what came after it, oldest first.
    const auto newer = reader.NewerThan(seen.front().id, 10);
    ASSERT_EQ(newer.size(), 2u);
    EXPECT_EQ(newer[0].row, Row(2, 1));
    EXPECT_EQ(newer[1].row, Row(2, 2));
    EXPECT_TRUE(reader.NewerThan(newer[1].id, 10).empty());
}

TEST_F(History, AFileTheUserDeletedIsMarkedSoAndStillCountsAsRecorded) {
    HistoryDb db(path);
    std::vector<Recording> rows{Row(1, 0), Row(1, 1), Row(1, 2), Row(1, 3)};
    // rows[3] is the newest. Read newest first, the rows are skipped, then rows[2] (stored[1],
    // marked deleted), then kept, then song 0 set apart.
    rows[3].outcome = kOutcomeSkipped;
    db.Add(rows);
    const auto stored = db.OlderThan(HistoryDb::kNewest, 10);
    db.MarkDeleted(stored[1].id);
    std::vector<std::string> outcomes;
    int recorded = 0;
    for (const StoredRecording& row : db.OlderThan(HistoryDb::kNewest, 10)) {
        outcomes.push_back(row.row.outcome);
        recorded += IsRecordedWholeSong(row.row);
    }
    EXPECT_EQ(outcomes, (std::vector<std::string>{kOutcomeSkipped, kOutcomeDeleted, kOutcomeKept, kOutcomeSetApart}));
    EXPECT_EQ(recorded, 2) << "the kept and the deleted whole song; not the skipped one nor the partial";
}

TEST_F(History, ADamagedFileIsSetAsideAndANewOneStarted) {
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"junk", std::string(5000, 'x')},
        {"truncated header", std::string("SQLite format 3\0\x10\x00\x02\x02", 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, so the previous case's new database and set-aside
        // file are gone.
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(path, std::ios::binary) << c.bytes;
        std::string setAside;
        auto db = OpenHistory(path, &setAside);
        ASSERT_TRUE(db);
        ASSERT_FALSE(setAside.empty());
        EXPECT_EQ(ReadFile(setAside), c.bytes) << "the damaged file is kept as it was";
        EXPECT_NE(setAside, path);
        db->Add({Row(1, 1)});
        EXPECT_EQ(db->Latest(5), std::vector<Recording>{Row(1, 1)});
    }
    // A sound file is opened as it is.
    std::string setAside;
    // The last case left a fresh database at path, so it is opened without being set aside.
    OpenHistory(path, &setAside);
    EXPECT_EQ(setAside, "");
}

TEST_F(History, AWriterKilledMidWayLeavesADatabaseWithEveryCommittedRow) {
    // The child writes one byte after each Add returns, so each byte the parent reads stands for
    // one committed pair of rows.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        HistoryDb db(path);
        for (int song = 0;; ++song) {
            db.Add({Row(1, song), Row(2, song)});
            const char done = 1;
            // When the byte cannot be written, the child leaves with _exit instead of looping on.
            if (::write(pipeFds[1], &done, 1) != 1) ::_exit(1);
        }
    }
    ::close(pipeFds[1]);
    int committed = 0;
    char done;
    while (committed < 200 && ::read(pipeFds[0], &done, 1) == 1) ++committed;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(pipeFds[0]);
    ASSERT_EQ(committed, 200);

    std::string setAside;
    auto db = OpenHistory(path, &setAside);
    EXPECT_EQ(setAside, "") << "not damaged";
    const auto rows = db->Latest(1000000);
    // At least 2 × 200 rows. There may be more, because the child can commit further pairs before
    // the kill arrives.
    EXPECT_GE(rows.size(), 2u * committed);
    EXPECT_EQ(rows.size() % 2, 0u) << "a transaction is there whole or not at all";
}

}  // namespace
}  // namespace wt
