// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping the file in IndexFields order: placing posted records, MoveRecord, sorting and the
// bookmarks that follow their records.
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "catalogue/StationCatalogue.h"
#include "catalogue/zDataset.h"

namespace wt {
namespace {

using testing::TempFolder;

// Each Ordered object starts unordered over "o.db" in the given folder. The tests make it ordered
// later with SetIndexFields.
struct Ordered {
    explicit Ordered(const TempFolder& dir) {
        ds.SetFileName(dir.File("o.db"));
        f = DeclareStationFields(ds);
        ds.Open();
    }
    // Each station gets genre "G", bit rate 0 and URL "u". An empty title becomes "t" plus the ID,
    // so Append(20) stores "t20".
    void Append(int id, const std::string& title = "") {
        ds.Append();
        WriteStation(f, {id, "G", title.empty() ? "t" + std::to_string(id) : title, 0, "u"});
        ds.Post();
    }
    // Titles walks from the first record to the end, so it leaves the cursor at Eof.
    std::vector<std::string> Titles() {
        std::vector<std::string> out;
        for (ds.First(); !ds.Eof(); ds.Next()) out.push_back(f.Title->AsString());
        return out;
    }
    TzDataset ds;
    StationFields f;
};

// Each case uses a new folder and file with keys 10, 20, 20 and 30, which SetIndexFields then
// sorts by ID.
TEST(DatasetOrder, PostedRecordsTakeTheirPlaceByKey) {
    struct Case {
        int id;
        std::vector<std::string> expected;
    } cases[] = {
        {40, {"t10", "t20", "t20b", "t30", "new"}},  // largest: last
        {20, {"t10", "t20", "t20b", "new", "t30"}},  // equal: after the equal ones
        {5, {"new", "t10", "t20", "t20b", "t30"}},   // smallest: first
        {25, {"t10", "t20", "t20b", "new", "t30"}},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        Ordered o(dir);
        o.Append(10);
        o.Append(20);
        o.Append(20, "t20b");
        o.Append(30);
        o.ds.SetIndexFields("ID");
        // The cursor is put on record 2 first. The expected orders show that the new record's
        // place depends only on its key, never on the cursor.
        o.ds.SetRecNo(2);
        o.ds.AddRecord();  // Insert, as the data set is ordered
        WriteStation(o.f, {c.id, "G", "new", 0, "u"});
        o.ds.Post();
        EXPECT_EQ(o.f.Title->AsString(), "new") << c.id;  // the posted record is current
        EXPECT_EQ(o.Titles(), c.expected) << c.id;
    }
}

// Record 1's key is raised to 9, so it moves to the end and the cursor follows it to RecNo 4.
// Lowered to 0, it moves back to the front. The final titles show that the other records kept
// their order.
TEST(DatasetOrder, EditedKeyMovesTheRecordForwardOrBackward) {
    TempFolder dir;
    Ordered o(dir);
    for (int id : {1, 2, 3, 4}) o.Append(id);
    o.ds.SetIndexFields("ID");
    o.ds.SetRecNo(1);
    o.ds.Edit();
    o.f.ID->SetAsInteger(9);
    o.ds.Post();
    EXPECT_EQ(o.ds.RecNo(), 4);
    o.ds.Edit();
    o.f.ID->SetAsInteger(0);
    o.ds.Post();
    EXPECT_EQ(o.ds.RecNo(), 1);
    EXPECT_EQ(o.Titles(), (std::vector<std::string>{"t1", "t2", "t3", "t4"}));
}

// The bookmarks are taken while the file is unordered. They go on finding the same record through
// MoveRecord, Delete and a sort.
TEST(DatasetOrder, BookmarksFollowTheirRecords) {
    TempFolder dir;
    Ordered o(dir);
    for (int id : {1, 2, 3, 4, 5}) o.Append(id);
    o.ds.SetRecNo(2);
    BookmarkHandle two = o.ds.GetBookmark();
    o.ds.SetRecNo(4);
    BookmarkHandle four = o.ds.GetBookmark();
    o.ds.SetRecNo(5);
    BookmarkHandle five = o.ds.GetBookmark();

    // MoveRecord(5, 1) takes the record at position 5 to position 1 and makes it current.
    o.ds.MoveRecord(5, 1);  // 5 1 2 3 4
    EXPECT_EQ(o.ds.RecNo(), 1);
    o.ds.GotoBookmark(two);
    EXPECT_EQ(o.f.ID->AsInteger(), 2);
    o.ds.MoveRecord(1, 3);  // 1 2 5 3 4
    o.ds.GotoBookmark(five);
    EXPECT_EQ(o.f.ID->AsInteger(), 5);
    o.ds.SetRecNo(1);
    o.ds.Delete();  // 2 5 3 4
    o.ds.GotoBookmark(four);
    EXPECT_EQ(o.f.ID->AsInteger(), 4);
    // SetIndexFields sorts the existing records at once, after which ID 5 sits at position 4.
    o.ds.SetIndexFields("ID");  // sorts: 2 3 4 5
    o.ds.GotoBookmark(five);
    EXPECT_EQ(o.ds.RecNo(), 4);
    o.ds.GotoBookmark(two);
    // Once its record is deleted, a bookmark leads nowhere. Going to it throws the same text a
    // null bookmark gives.
    o.ds.Delete();
    try {
        o.ds.GotoBookmark(two);
        FAIL();
    } catch (const EzDatasetError& e) {
        EXPECT_STREQ(e.what(), "Bookmark -1 not found");
    }
    // Every bookmark is freed by hand, including the one whose record is gone.
    o.ds.FreeBookmark(two);
    o.ds.FreeBookmark(four);
    o.ds.FreeBookmark(five);
}

// The inner block closes the data set. The check therefore reads the sorted file back from disk
// with no declared fields, so its fields come from the file. With 70000 records, positions go past
// 65535.
TEST(DatasetOrder, SortingHandlesMoreThan65535RecordsAndRewritesTheFile) {
    TempFolder dir;
    {
        Ordered o(dir);
        const int n = 70000;
        for (int i = 0; i < n; ++i) o.Append((i * 7919) % n);  // a permutation of 0..n-1
        o.ds.SetIndexFields("ID");
        // After sorting, the cursor is on the first record.
        EXPECT_EQ(o.ds.RecNo(), 1);
    }
    TzDataset check;
    check.SetFileName(dir.File("o.db"));
    check.Open();
    int expected = 0;
    // The assert stops at the first ID out of place, and expected ends as the count of records
    // read.
    for (check.First(); !check.Eof(); check.Next()) ASSERT_EQ(check.FieldByName("ID").AsInteger(), expected++);
    EXPECT_EQ(expected, 70000);
}

// By default text keys ignore case, yet "A" and "a" still never tie: capitals come before their
// lower-case forms. Made case-sensitive, byte order puts all capitals first.
TEST(DatasetOrder, TextKeysIgnoreCaseButNeverTieDifferentTexts) {
    TempFolder dir;
    Ordered o(dir);
    for (const char* t : {"b", "B", "a", "C", "A"}) o.Append(1, t);
    o.ds.SetIndexFields("Title");
    EXPECT_EQ(o.Titles(), (std::vector<std::string>{"A", "a", "B", "b", "C"}));
    o.ds.SetIndexCaseSensitive(true);
    EXPECT_EQ(o.Titles(), (std::vector<std::string>{"A", "B", "C", "a", "b"}));
    // The comparer returns y.compare(x), which reverses the order. Every genre is "G", so the
    // Genre;Title keys give the titles in reverse byte order.
    o.ds.OnCompareRecords = [](DatasetField&, const std::string& x, const std::string& y, int& r) { r = y.compare(x); };
    o.ds.SetIndexFields("Genre;Title");
    EXPECT_EQ(o.Titles(), (std::vector<std::string>{"b", "a", "C", "B", "A"}));
}

TEST(DatasetOrder, UnknownIndexFieldIsRefusedWhenSetAndDroppedWhenOpening) {
    TempFolder dir;
    {
        Ordered o(dir);
        o.Append(2);
        o.Append(1);
        try {
            // SetIndexFields on an open data set refuses a name it cannot find and names it in the
            // error.
            o.ds.SetIndexFields("ID;Nope");
            FAIL();
        } catch (const EzDatasetError& e) {
            EXPECT_STREQ(e.what(), "ERROR Index field name: Nope");
        }
    }
    TzDataset ds;
    ds.SetFileName(dir.File("o.db"));
    // An unknown name set before Open is dropped without an error when the file opens, leaving
    // IndexFields empty.
    ds.SetIndexFields("Nope");
    ds.Open();
    EXPECT_EQ(ds.IndexFields(), "");
    ds.AddRecord();  // unordered now: Append
    ds.FieldByName("ID").SetAsInteger(0);
    ds.Post();
    // With no order left, AddRecord appends. The new record is third even though its ID 0 is the
    // smallest.
    EXPECT_EQ(ds.RecNo(), 3);
}

}  // namespace
}  // namespace wt
