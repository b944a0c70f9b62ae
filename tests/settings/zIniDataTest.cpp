// SPDX-License-Identifier: GPL-3.0-or-later
// The store's operations: typed reads, removal, read-only mode, messages, the change counter
// and the values of damaged or old files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstring>

#include "StoreFiles.h"
#include "TestFiles.h"
#include "platform/ByteOrder.h"
#include "settings/DateTime.h"
#include "settings/LHARoutines.h"
#include "settings/zIniData.h"

namespace wt {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::ParseStore;

// Gives the exact bytes the store writes for a compressed text, for building files by hand.
Bytes Compressed(const std::string& text) {
    return CompressBytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// Any other exception type passes through and fails the test; the fallback text makes a missing
// throw show up in the comparison.
template <class F>
std::string MessageOf(F&& f) {
    try {
        f();
    } catch (const EzIniDataError& e) {
        return e.what();
    }
    return "(no EzIniDataError)";
}

// dir must come before path for the same reason as in StoreLayout: members are built in
// declaration order.
class Store : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string path = dir / "cfg.dat";
};

// 256 has a lowest byte of 0, so ReadBool gives false; WriteBool(true) stores 1, which ReadInteger
// then returns.
TEST_F(Store, TypedReadsFollowTheRecordsThirdField) {
    TzIniData store(path, false);
    store.WriteInteger("Minus", -5);
    store.WriteInteger("Big", 256);
    store.WriteBool("Flag", true);
    // An integer record read as text comes back in decimal, sign included.
    EXPECT_EQ(store.ReadString("Minus", ""), "-5");
    EXPECT_FALSE(store.ReadBool("Big", true));  // only the lowest byte counts
    EXPECT_TRUE(store.ReadBool("Flag", false));
    EXPECT_EQ(store.ReadInteger("Flag", 0), 1);
    store.WriteBool("Flag", false);
    EXPECT_FALSE(store.ReadBool("Flag", true));
    // Missing names give the defaults.
    EXPECT_EQ(store.ReadString("Nope", "dflt"), "dflt");
    EXPECT_EQ(store.ReadInteger("Nope", 9), 9);
    EXPECT_TRUE(store.ReadBool("Nope", true));
}

TEST_F(Store, EmptyTextOrListRemovesTheSetting) {
    TzIniData store(path, false);
    store.WriteStrings("Favorites", {"Rock", "Jazz"});
    EXPECT_EQ(store.ReadString("Favorites", ""), "Rock\r\nJazz\r\n");
    // An empty list removes the record and still returns false.
    EXPECT_FALSE(store.WriteStrings("Favorites", {}));
    EXPECT_EQ(store.ReadString("Favorites", "gone"), "gone");

    store.WriteString("WorkingPath", "/music/");
    EXPECT_FALSE(store.WriteString("WorkingPath", ""));
    // Both records were removed by empty writes, so the table is empty.
    EXPECT_EQ(ParseStore(path).recordCount, 0);

    // On a missing name nothing is written at all.
    const Bytes before = test::ReadFileBytes(path);
    // Nothing is saved when the name is absent: not even the counter or the change time moves, so
    // the file bytes stay equal.
    EXPECT_FALSE(store.WriteString("Missing", ""));
    EXPECT_EQ(test::ReadFileBytes(path), before);
}

// Three changes give 3 in both the file and ChangeCounter.
TEST_F(Store, EveryChangeIncrementsTheCounterWhichWrapsAfter0x7FFFFFF5) {
    {
        TzIniData store(path, false);
        store.WriteInteger("A", 1);
        store.WriteString("B", "x");
        store.DeleteValue("B");
        EXPECT_EQ(ParseStore(path).counter, 3);
        EXPECT_EQ(store.ChangeCounter(), 3);
    }
    // The first store is closed first, so its close can't overwrite the patched counter.
    Bytes bytes = test::ReadFileBytes(path);
    WriteLE32(bytes.data() + 32, 0x7FFFFFF5u);
    test::WriteFileBytes(path, bytes);
    TzIniData store(path, false);
    // Incrementing from 0x7FFFFFF5 wraps the counter to 0 rather than going higher.
    store.WriteInteger("A", 2);
    EXPECT_EQ(ParseStore(path).counter, 0);
}

// Two stores on one file. Before each operation a store notices another writer's changes and
// reloads, calling AfterRefresh once however many changes it missed.
TEST_F(Store, AChangeByAnotherWriterIsTakenInAtTheNextOperation) {
    TzIniData mine(path, false);
    TzIniData theirs(path, false);
    int refreshed = 0;
    mine.AfterRefresh = [&](TzIniData&) { ++refreshed; };
    mine.WriteString("Wishes", "one\r\n");
    EXPECT_EQ(refreshed, 0);  // its own change is no news
    theirs.WriteString("Wishes", "two\r\n");
    theirs.WriteInteger("RippedSongs", 5);
    EXPECT_EQ(mine.ReadString("Wishes", ""), "two\r\n");
    EXPECT_EQ(refreshed, 1);
    // The file's counter now counts one change by mine and two by theirs.
    EXPECT_EQ(mine.ChangeCounter(), 3);
    EXPECT_EQ(mine.ReadInteger("RippedSongs", 0), 5);
    mine.WriteInteger("RippedSongs", 6);
    // theirs reloads too, and the differently cased name still finds the record.
    EXPECT_EQ(theirs.ReadInteger("ripPEDsongs", 0), 6);

    // The current record follows its key when another writer shifts the table: "Favorites"
    // sorts before "Wishes".
    EXPECT_EQ(mine.ReadString("Wishes", ""), "two\r\n");
    theirs.WriteString("Favorites", "Rock\r\n");
    // An empty name means the current record; after theirs inserts "Favorites" ahead of it, mine
    // still finds "Wishes" by key although its table position moved.
    EXPECT_EQ(mine.ReadString("", ""), "two\r\n");
}

TEST_F(Store, ReadOnlyStoreRefusesWritesAndLeavesTheFileAlone) {
    {
        TzIniData store(path, false);
        store.WriteString("WorkingPath", "/music/");
    }
    const Bytes before = test::ReadFileBytes(path);
    // Write calls return false, while DeleteValue and SetReadOnly(false) throw; the file bytes
    // must stay exactly the same.
    TzIniData store(path, true);
    EXPECT_FALSE(store.WriteString("WorkingPath", "/other/"));
    EXPECT_FALSE(store.WriteStrings("BlackList", {"a"}));
    EXPECT_FALSE(store.WriteInteger("RippedSongs", 1));
    EXPECT_FALSE(store.WriteBool("AutoUpdate", true));
    EXPECT_FALSE(store.WriteString("WorkingPath", ""));
    EXPECT_EQ(MessageOf([&] { store.DeleteValue("WorkingPath"); }),
              "Can't write ReadOnly mode opened file:\r" + path);
    EXPECT_EQ(MessageOf([&] { store.SetReadOnly(false); }),
              "Can't change ReadOnly property for opened file:\r" + path);
    EXPECT_EQ(store.ReadString("WorkingPath", ""), "/music/");
    EXPECT_EQ(test::ReadFileBytes(path), before);
}

TEST_F(Store, MessagesOfRefusals) {
    // Built with only a folder, the store is not open; the message then ends with an empty path.
    TzIniData closed(dir.Path().string());
    EXPECT_EQ(MessageOf([&] { closed.ReadString("A", ""); }), "Table not in Open mode - ");
    // Changing read-only mode is refused only on an open store.
    closed.SetReadOnly(true);  // allowed while closed

    TzIniData store(path, false);
    EXPECT_EQ(MessageOf([&] { store.ReadInteger("", 0); }), "Invalide record name: ''");
    EXPECT_EQ(MessageOf([&] { store.WriteString("", "x"); }), "Invalide record name: ''");
    // DeleteValue returns false on an empty name instead of throwing.
    EXPECT_FALSE(store.DeleteValue(""));
    // Closing makes every access throw, with the path in the message; reopening restores access.
    store.SetActive(false);
    EXPECT_EQ(MessageOf([&] { store.WriteInteger("A", 1); }), "Table not in Open mode - " + path);
    store.SetActive(true);
    store.WriteInteger("A", 1);
    // "A" is the only record and the last one touched, so an empty name reads it.
    EXPECT_EQ(store.ReadInteger("", 0), 1);  // with records, an empty name is the current record

    // One byte shorter than the 40-byte header.
    test::WriteFileBytes(dir / "short.dat", Bytes(39, 0));
    EXPECT_EQ(MessageOf([&] { TzIniData s(dir / "short.dat", false); }),
              "zIniData Open: File is corrapted - " + (dir / "short.dat"));
    Bytes wrong(40, 0);
    // Only the fifth signature byte differs.
    std::memcpy(wrong.data(), "TzID\x1B", 5);
    test::WriteFileBytes(dir / "wrong.dat", wrong);
    EXPECT_EQ(MessageOf([&] { TzIniData s(dir / "wrong.dat", false); }),
              "zIniData Open: Wrong file format - " + (dir / "wrong.dat"));
    // A table that does not fit the file is refused rather than edited.
    test::MakeStoreFile(dir / "table.dat", NowDateTime(), {{1, {}, 1}});
    Bytes table = test::ReadFileBytes(dir / "table.dat");
    // A count of 1000 needs 12,000 table bytes, far beyond the file, so opening fails instead of
    // editing past its end.
    WriteLE32(table.data() + 20, 1000);
    test::WriteFileBytes(dir / "table.dat", table);
    EXPECT_EQ(MessageOf([&] { TzIniData s(dir / "table.dat", false); }),
              "zIniData Open: File is corrapted - " + (dir / "table.dat"));
}

TEST_F(Store, DamagedValuesReadAsDefaultOrAsFarAsTheyDecode) {
    const Bytes invalidTable = {5, 0, 0, 0, 0x00, 0x01, 0xA0};  // 1 item; code-length count 20
    const Bytes hugeLength = {0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0};
    const Bytes outside = {'a', 'b'};
    std::vector<test::RawRecord> records = {
        {TzIniData::KeyOf("Outside"), outside, 2},
        {TzIniData::KeyOf("BadTable"), invalidTable, -static_cast<std::int32_t>(invalidTable.size())},
        {TzIniData::KeyOf("Huge"), hugeLength, -static_cast<std::int32_t>(hugeLength.size())},
        {TzIniData::KeyOf("Fine"), {'o', 'k'}, 2},
    };
    // MakeStoreFile keeps the given order, and the store expects its table sorted by signed key.
    std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    test::MakeStoreFile(path, NowDateTime(), records);
    // Point "Outside" past the end of the file.
    Bytes bytes = test::ReadFileBytes(path);
    const auto s = ParseStore(path);
    for (int i = 0; i < s.recordCount; ++i) {
        if (s.entries[i].key == TzIniData::KeyOf("Outside"))
            WriteLE32(bytes.data() + s.tableOffset + 12 * i + 4, 100000);
    }
    test::WriteFileBytes(path, bytes);

    TzIniData store(path, false);
    EXPECT_EQ(store.ReadString("Outside", "default"), "default");
    // Compressed data that does not decode gives an empty string, not the default; a record whose
    // offset lies outside the file gives the default.
    EXPECT_EQ(store.ReadString("BadTable", "default"), "");
    EXPECT_EQ(store.ReadString("Huge", "default"), "");
    EXPECT_EQ(store.ReadString("Fine", ""), "ok");
    // Removing the record that points outside leaves the others' bytes alone.
    EXPECT_TRUE(store.DeleteValue("Outside"));
    EXPECT_EQ(store.ReadString("Fine", ""), "ok");
    // Only the 12-byte entry goes; "Outside" points past the end, so no data is removed, and its
    // two bytes remain.
    EXPECT_EQ(ParseStore(path).bytes.size(), bytes.size() - 12);
}

// A positive size field is taken as compressed only when the file's creation time is before the
// cutoff; text holding CR LF reads back raw in both files.
TEST_F(Store, FilesFromBefore2003KeepCompressedValuesWithAPositiveSize) {
    const std::string text = "Radio One\r\nRadio Two\r\nRadio One\r\nRadio Two\r\n";
    const Bytes packed = Compressed(text);
    ASSERT_LT(packed[4], 0x20);  // the item count's high byte
    const Bytes crText = {'a', 'b', 'c', 'd', '\r', '\n', 'x'};
    const auto size = [](const Bytes& b) { return static_cast<std::int32_t>(b.size()); };
    // The two times lie one day apart, the first before the cutoff and the second on it.
    for (double created : {EncodeDate(2003, 4, 30), EncodeDate(2003, 5, 1)}) {
        test::MakeStoreFile(path, created, {{1, packed, size(packed)}, {2, crText, size(crText)}});
        TzIniData store(path, true);
        const auto entries = store.Records();
        const bool old = created < EncodeDate(2003, 5, 1);
        // In the newer file the packed bytes are read as raw text, so they do not equal the
        // original.
        EXPECT_EQ(store.RecordText(entries[0]) == text, old);
        EXPECT_EQ(store.RecordText(entries[1]), "abcd\r\nx");
    }
}

// A stored date-time is a double: read back, every second of a day must be that second, not
// the one before (a fraction such as 0.4999999 of a second is rounded, never cut).
TEST(StoredDateTime, EverySecondOfADayComesBackExactly) {
    // tm_isdst = -1 lets mktime decide on daylight saving for local midnight.
    std::tm midnight{};
    midnight.tm_year = 2026 - 1900;
    midnight.tm_mon = 5;
    midnight.tm_mday = 15;
    midnight.tm_isdst = -1;
    const std::time_t start = std::mktime(&midnight);
    int wrong = 0;
    std::time_t firstWrong = 0;
    // Every second is checked, counting misses and keeping the first one for the message.
    for (std::time_t t = start; t < start + 86400; ++t) {
        if (TimeTFromDateTime(DateTimeFromTimeT(t)) == t) continue;
        if (wrong++ == 0) firstWrong = t;
    }
    EXPECT_EQ(wrong, 0) << "first at second " << firstWrong - start << " of the day";
}

TEST_F(Store, ClosingSetsTheFileTimeToTheLastChange) {
    {
        TzIniData store(path, false);
        store.WriteInteger("A", 1);
    }
    const auto s = ParseStore(path);
    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The file time must be a whole, even second within 2 seconds of lastChange.
    EXPECT_EQ(st.st_mtim.tv_sec % 2, 0);
    EXPECT_EQ(st.st_mtim.tv_nsec, 0);
    EXPECT_NEAR(static_cast<double>(st.st_mtim.tv_sec), static_cast<double>(TimeTFromDateTime(s.lastChange)), 2.0);

    // A last change time that is no date leaves the file time alone.
    Bytes bytes = test::ReadFileBytes(path);
    // Eight 0xFF bytes form a NaN as a double, which is no date.
    std::fill(bytes.begin() + 24, bytes.begin() + 32, 0xFF);
    test::WriteFileBytes(path, bytes);
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    const auto mtime = st.st_mtim.tv_sec;
    { TzIniData store(path, false); EXPECT_EQ(store.ReadInteger("A", 0), 1); }
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, mtime);
}

// Every change writes a new file and renames it over the old one, so the inode changes while the
// user's mode bits are kept.
TEST_F(Store, EveryChangeReplacesTheFileWholeAndLeavesNoCopy) {
    TzIniData store(path, false);
    store.WriteString("Wishes", "one\r\n");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    struct stat before{}, after{};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    store.WriteInteger("RippedSongs", 1);  // in place in the table, yet a new file on disk
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 0777, 0640u);  // the user's permissions stay
    store.WriteInteger("RippedSongs", 2);
    store.DeleteValue("Wishes");
    // A write that changes nothing creates no temporary file either.
    EXPECT_FALSE(store.WriteString("Nothing", ""));  // no change: no copy either
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"cfg.dat"});
    EXPECT_EQ(store.ReadInteger("RippedSongs", 0), 2);
}

TEST_F(Store, CopiesLeftByACrashAreRemovedOnceTheyAreOld) {
    namespace fs = std::filesystem;
    { TzIniData store(path, false); }
    const struct {
        const char* name;
        int ageMinutes;
        bool stays;
    } cases[] = {
        {"cfg.dat.new-AbC123", 5, false},
        {"cfg.dat.new-XyZ789", 0, true},   // may be another writer's change under way
        {"cfg.dat.new-toolong", 5, true},  // not a name the store makes
        {"other.dat.new-AbC123", 5, true},
    };
    for (const auto& c : cases) {
        test::WriteFileBytes(dir / c.name, {1, 2, 3});
        // Backdates each copy's file time by its age in minutes.
        fs::last_write_time(dir / c.name, fs::file_time_type::clock::now() - std::chrono::minutes(c.ageMinutes));
    }
    { TzIniData store(path, false); }
    for (const auto& c : cases) EXPECT_EQ(fs::exists(dir / c.name), c.stays) << c.name;
}

}  // namespace
}  // namespace wt
