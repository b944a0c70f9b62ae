// SPDX-License-Identifier: GPL-3.0-or-later
// Counters of songs ripped reach the store in batches: one commit for many songs, added to
// whatever the store holds by then, and nothing lost when a batch cannot be written.
#include <gtest/gtest.h>

#include "StoreFiles.h"
#include "TestFiles.h"
#include "settings/PendingCounts.h"
#include "settings/zIniData.h"

namespace wt {
namespace {

TEST(PendingCounts, ManySongsAreOneCommitAddedToWhatTheStoreHoldsThen) {
    test::TempDir dir;
    const std::string path = dir / "cfg.dat";
    TzIniData window(path, false);
    window.WriteInteger("RippedSongs", 7);
    const auto commitsBefore = test::ParseStore(path).counter;

    PendingCounts counts;
    for (int i = 1; i <= 50; ++i) EXPECT_EQ(counts.Add(window, "RippedSongs"), 7 + i);
    EXPECT_EQ(counts.Add(window, "RippedWishedSongs"), 1);
    EXPECT_EQ(test::ParseStore(path).counter, commitsBefore) << "nothing written per song";
    EXPECT_EQ(TzIniData(path, true).ReadInteger("RippedSongs", 0), 7);

    // Another program counts songs into the same file meanwhile: both counts stay.
    TzIniData other(path, false);
    other.WriteInteger("RippedSongs", other.ReadInteger("RippedSongs", 0) + 2);
    counts.Flush(window);
    EXPECT_FALSE(counts.Pending());
    TzIniData reader(path, true);
    EXPECT_EQ(reader.ReadInteger("RippedSongs", 0), 59);
    EXPECT_EQ(reader.ReadInteger("RippedWishedSongs", 0), 1);
    EXPECT_EQ(test::ParseStore(path).counter, commitsBefore + 3) << "one commit per counter, one by the other program";
}

TEST(PendingCounts, ABatchThatCannotBeWrittenStaysPendingForTheNextFlush) {
    test::TempDir dir;
    const std::string path = dir / "cfg.dat";
    TzIniData(path, false).WriteInteger("RippedSongs", 1);
    TzIniData readOnly(path, true);
    PendingCounts counts;
    counts.Add(readOnly, "RippedSongs");
    EXPECT_FALSE(counts.Flush(readOnly));
    EXPECT_TRUE(counts.Pending());
    TzIniData writable(path, false);
    EXPECT_TRUE(counts.Flush(writable));
    EXPECT_EQ(TzIniData(path, true).ReadInteger("RippedSongs", 0), 2);
}

}  // namespace
}  // namespace wt
